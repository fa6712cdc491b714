#pragma once

// Loads titles into a main window the way the readers do, before the readers are wired to
// file opening: the title table through the grid's insertion functions, then the state a
// reader leaves behind, then the stepping start state of the file's kind.

#include "Velto_diaGrid.h"
#include "Velto_winMain.h"

#include <QStringList>
#include <QTableWidget>

namespace titles {

struct Title {
    QString tin;
    QString tout;
    QStringList lines;
};

inline void load(winMain& w, const QList<Title>& pTitles, bool pSrt) {
    w.gSrtx = pSrt;
    w.fGridZero();
    int cols = 1;
    int r = 0;
    for (const Title& t : pTitles) {
        ++r;
        w.griText->insertRow(r);
        w.fGridItemSetx("", r, 0);
        w.fGridItemSetx(pSrt ? t.tin : QString(), r, 1);
        w.fGridItemSetx(pSrt ? t.tout : QString(), r, 2);
        for (int c = 0; c < 4; ++c)
            w.fGridItemSetx(c < t.lines.size() ? t.lines.at(c) : QString(), r, 3 + c);
        cols = qMax(cols, int(t.lines.size()));
    }
    w.gRowsMaxi = w.griText->rowCount() - 1;
    w.gGridCols = cols;
    w.objRowsNumb.valu = cols;
    w.gGridNext = 0;
    w.gWork = true;
    w.fGridInit();
    w.fGridShow(true);
    // The statistics that size the line columns are not fed here: give them room to click.
    for (int c = 3; c < 3 + cols; ++c)
        w.griText->setColumnWidth(c, 150);
    if (pSrt) {
        // The timed mode's start state.
        w.gAuto = true;
        w.gManu = false;
        w.gShow = false;
        w.gShowButt = true;
        w.gPlay = false;
        w.gInit = false;
        w.gRows = 0;
        w.griText->setFocus();
        w.griText->setCurrentCell(0, 1);
    } else {
        w.gAuto = false;
        w.fManuInit();
    }
}

// Three titles of up to two lines; the second has no second line.
inline QList<Title> three() {
    return {{"00:00:01,000", "00:00:02,000", {"One", "one b"}},
            {"00:00:03,000", "00:00:04,000", {"Two"}},
            {"00:00:05,000", "00:00:06,500", {"Three", "three b"}}};
}

} // namespace titles
