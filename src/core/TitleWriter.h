#pragma once

#include "TitleReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Title file writers: the titles of the table, in table order, out as a plain text (.txt) or a
// SubRip (.srt) file. Both give UTF-8 without a byte order mark and end every line with CR LF;
// the cells are written as they stand (the readers left their tags balanced per line).

// One file line per title: line 1, then "\" and each further line that is not empty, up to the
// pDisplayLines lines the display shows. pSecoText: an empty line 1 takes line 2's text (the
// display's option of putting a lone line on the bottom line).
QByteArray plainTextBytes(const QList<TitleRecord>& pTitles, int pDisplayLines, bool pSecoText);

// One block per title, numbered 1, 2, 3 ... in table order: the number, "time in --> time out",
// every line that is not empty (after the same pSecoText exchange), an empty line.
QByteArray subRipBytes(const QList<TitleRecord>& pTitles, bool pSecoText);

// The log of a title file, for preparing the next performance: the problems found while reading
// it, the flagged rows and the edits, in the order they are added. Empty until something is added.
class TitleLog {
public:
    // pSrt: edits name the table column (1 time in ... 6 line 4); else the line number (1 to 4).
    explicit TitleLog(bool pSrt) : bSrt(pSrt) {}

    // That the file was read with repairs (how many, and how many titles were skipped).
    void addRepairs(int pRepairs, int pSkipped);
    // Every problem of a problem list (each introduced by "|").
    void addProblems(const QString& pProblems);
    void addFlag(int pRow, const QString& pLine1);
    void addEdit(int pRow, int pColumn, const QString& pOld, const QString& pNew);
    // An entry made elsewhere (the playback clock's re-syncs), one line without its line end.
    void addLine(const QString& pLine);

    bool isEmpty() const { return sText.isEmpty(); }
    QByteArray bytes() const { return sText.toUtf8(); }

private:
    bool bSrt;
    QString sText;
};
