#pragma once

#include "TitleReader.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

// A rehearsal stepped by hand, recorded as the times each title was on the screen, for a SubRip
// file the next performance can play by its clock. The recorder is told every change of the
// display with the time of a clock of the caller's (milliseconds, any origin); its own clock
// starts at the first step after start().
class RehearsalRecorder {
public:
    struct Span {
        qint64 in = -1; // -1: never shown
        qint64 out = -1;
    };

    // Titles 1 to pTitles can be recorded; pRowUp is the title on the display now (anything
    // else: none). It was put up before the recording and gets no time.
    void start(int pTitles, int pRowUp);
    // The display now shows title pRow (anything outside 1 to the titles: no title). The title
    // it showed before gets its time out, pRow its time in. A redraw of the same title is no step.
    void step(int pRow, qint64 pNow);
    // A step by hand that leaves the display as it is (the first step of a SubRip file shows
    // the empty line) starts the recording's clock too.
    void begin(qint64 pNow);
    // The title still up gets its time out.
    void stop(qint64 pNow);

    bool recording() const { return bRecording; }
    // The recording's clock at pNow: 0 until the first step.
    qint64 elapsed(qint64 pNow) const { return bBegun ? qMax<qint64>(0, pNow - iZero) : 0; }
    // The time title pRow was last on the screen, from the first step on: a title shown again
    // after stepping back keeps its latest showing, the one the operator settled on.
    Span span(int pRow) const;

    // The titles as they will be written: each title shown, with its times as SubRip times, in
    // the order they were on the screen (a title shown again after a later one comes after it).
    // Titles without any text are gaps in SubRip and left out. pUnshown receives the titles
    // with text that were never shown (their rows).
    QList<TitleRecord> timedTitles(const QList<TitleRecord>& pTitles, QList<int>* pUnshown) const;

private:
    bool valid(int pRow) const { return pRow >= 1 && pRow < lSpan.size(); }

    QVector<Span> lSpan; // index: row
    int iUp = 0;
    bool bRecording = false;
    bool bBegun = false;
    qint64 iZero = 0;
};

// A time of the recording as SubRip writes it, "hh:mm:ss,zzz", within one day.
QString subRipTimeText(qint64 pMsec);

// Where the recording of the rehearsal of pTitleFile goes: NAME.rehearsal-N.srt in its folder,
// NAME its name without the suffix, N the first number no file has taken yet.
QString rehearsalPath(const QString& pTitleFile);
