// Shared by the loading floors: the least a Qt program does to show a title file's titles in a table
// of seven columns (mark, time in, time out, four lines) with a start and an end row, as the grid
// has them. Each floor is a program of its own; it reads the file, fills its table and shows it, and
// prints "RESULT <ms from the read to the table shown> <peak memory MB> <titles>".
//
// The titles are found in the file's bytes, decoded as UTF-8: .srt, a number, a timecode line and
// text lines up to a blank line; .txt, one line a title, its parts between "\".
#pragma once

#include "benchfloor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace bench {

// Where one title's cells are in the bytes: time in, time out, up to four lines (empty: offset 0, 0).
struct TitleSpans {
    qsizetype start = 0; // the title's first line
    qsizetype from[6] = {};
    qsizetype size[6] = {};
};

namespace detail {

inline bool isBlank(const char* p, const char* e) {
    for (; p < e; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r') return false;
    return true;
}

inline const char* lineEnd(const char* p, const char* e) {
    const void* n = memchr(p, '\n', size_t(e - p));
    return n ? static_cast<const char*>(n) : e;
}

} // namespace detail

// Reads the title that starts at or after pFrom in pBytes into pSpans; returns where the next one may
// start, or -1 when no title is left.
inline qsizetype scanTitle(const QByteArray& pBytes, qsizetype pFrom, bool pSrt, TitleSpans& pSpans) {
    const char* b = pBytes.constData();
    const char* e = b + pBytes.size();
    const char* p = b + pFrom;
    pSpans = TitleSpans();
    auto put = [&](int i, const char* s, const char* t) {
        while (t > s && (t[-1] == '\r' || t[-1] == ' '))
            --t;
        pSpans.from[i] = s - b;
        pSpans.size[i] = t - s;
    };
    // blank lines before the title
    for (;;) {
        if (p >= e) return -1;
        const char* l = detail::lineEnd(p, e);
        if (!detail::isBlank(p, l)) break;
        p = l + 1;
    }
    pSpans.start = p - b;
    if (!pSrt) {
        const char* l = detail::lineEnd(p, e);
        for (int i = 2; i < 6 && p <= l; ++i) {
            const void* s = memchr(p, '\\', size_t(l - p));
            const char* t = s && i < 5 ? static_cast<const char*>(s) : l;
            put(i, p, t);
            p = t + 1;
        }
        return l - b + 1;
    }
    p = detail::lineEnd(p, e) + 1; // the number
    if (p < e) {
        const char* l = detail::lineEnd(p, e);
        if (l - p >= 12) put(0, p, p + 12);
        if (l - p >= 29) put(1, p + 17, l);
        p = l + 1;
    }
    for (int i = 2; p < e; ++i) {
        const char* l = detail::lineEnd(p, e);
        if (detail::isBlank(p, l)) break;
        if (i < 6) put(i, p, l);
        p = l + 1;
    }
    return qMin(p - b, pBytes.size());
}

// Runs one floor: pFill reads pBytes (the whole file) into the shown view pView and returns the
// number of titles it holds.
inline int runGridFloor(int argc, char** argv, QAbstractItemView* (*pMake)(QWidget*),
                        const std::function<int(QByteArray&&, bool, QAbstractItemView*)>& pFill) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString sPath = QString::fromLocal8Bit(argv[1]);
    QWidget win;
    win.resize(1800, 400);
    QAbstractItemView* view = pMake(&win);
    view->setGeometry(0, 0, 1800, 400);
    view->hide();
    win.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    QByteArray oBytes = f.readAll();
    f.close();
    const int n = pFill(std::move(oBytes), sPath.endsWith(".srt"), view);
    view->show();
    QCoreApplication::processEvents();
    const double dMs = t.nsecsElapsed() / 1e6;
    std::printf("RESULT %.3f %.3f %d\n", dMs, peakMemoryMb(), n);
    return 0;
}

} // namespace bench
