#pragma once

// Loads titles into a main window the way opening a file does, without the file: the titles are
// written as a title file's text, read by the program's own reader, and taken by the window as a
// read file is (table, statistics, display and grid set-up, the stepping start state of the file's
// kind, fAutoInit or fManuInit).

#include "Velto_diaGrid.h"
#include "Velto_winMain.h"

#include "LineWidth.h"
#include "TitleReader.h"

#include <QStringList>
#include <QTableWidget>
#include <QTest>

namespace titles {

struct Title {
    QString tin;
    QString tout;
    QStringList lines;
};

// The titles as a .srt text (numbered from 1, blank line after each) or as a .txt text (one
// title per line, its lines separated by "\").
inline QByteArray fileText(const QList<Title>& pTitles, bool pSrt) {
    QString sText;
    int iNumb = 0;
    for (const Title& t : pTitles) {
        if (pSrt)
            sText += QString::number(++iNumb) + "\n" + t.tin + " --> " + t.tout + "\n" + t.lines.join('\n') +
                     "\n\n";
        else
            sText += t.lines.join('\\') + "\n";
    }
    return sText.toUtf8();
}

inline void load(winMain& w, const QList<Title>& pTitles, bool pSrt) {
    w.gSrtx = pSrt;
    w.startTitles(pSrt);
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([&w] { return w.titleMetrics(); });
    TitleFileResult oRead = readTitleBytes(fileText(pTitles, pSrt), pSrt, w.gReadState, oOpts);
    QVERIFY2(oRead.problems.isEmpty(), qPrintable(oRead.problems)); // the titles of a test are clean
    w.takeTitles(oRead);
}

// Three titles of up to two lines; the second has no second line.
inline QList<Title> three() {
    return {{"00:00:01,000", "00:00:02,000", {"One", "one b"}},
            {"00:00:03,000", "00:00:04,000", {"Two"}},
            {"00:00:05,000", "00:00:06,500", {"Three", "three b"}}};
}

// pCount one-line titles "T1", "T2", ..., a minute apart.
inline QList<Title> numbered(int pCount) {
    QList<Title> l;
    for (int i = 1; i <= pCount; ++i)
        l.append({QString("00:%1:00,000").arg(i, 2, 10, QChar('0')),
                  QString("00:%1:30,000").arg(i, 2, 10, QChar('0')),
                  {QString("T%1").arg(i)}});
    return l;
}

} // namespace titles
