// Shared by the benchmarks that step the program's window from outside (the remote controls): a
// file of many two-line titles read into the window, and a probe that notes when a widget has
// painted.
#pragma once

#include "Velto_winMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <functional>

namespace bench {

// pCount titles of two lines, written into pFolder and read by the window as a text file, so that
// stepping never reaches the end; false (said on standard output) when that failed.
inline bool readSteppingTitles(winMain& w, const QString& pFolder, int pCount) {
    const QString sPath = QDir(pFolder).filePath("stepping.txt");
    {
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly)) return false;
        for (int t = 1; t <= pCount; ++t)
            f.write("Title number " + QByteArray::number(t) + " of the night\\<i>and its second line</i>\n");
    }
    w.gFile = sPath;
    w.fClearAll(false);
    w.gSrtx = false;
    w.fFileRead();
    if (w.gRowsMaxi == pCount + 1) return true;
    std::printf("unexpected read: %d rows\n", w.gRowsMaxi);
    return false;
}

// Notes when the watched widget has painted: the paint runs here, then the time is taken.
class PaintProbe : public QObject {
public:
    QElapsedTimer clock;
    double paintedAt = -1;
    bool lost = false; // a step painted nothing within its bound

    // Milliseconds from pStart to the first paint of a watched widget, running the event loop
    // meanwhile for two seconds at most (-1 then).
    double measure(const std::function<void()>& pStart) {
        paintedAt = -1;
        clock.start();
        pStart();
        while (paintedAt < 0 && clock.elapsed() < 2000)
            QCoreApplication::processEvents();
        if (paintedAt < 0) lost = true;
        return paintedAt;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        o->removeEventFilter(this);
        o->event(e);
        paintedAt = clock.nsecsElapsed() / 1e6;
        o->installEventFilter(this);
        return true;
    }
};

} // namespace bench
