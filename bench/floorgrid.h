// Shared by the loading floors: the least a sound Qt program does to load a title file and show its
// titles in a table of seven columns (mark, time in, time out, four lines) with a start and an end
// row, as the grid has them. Each floor is a program of its own; it reads the file, checks and fills
// its table and shows it, and prints "RESULT <ms from the read to the table shown> <peak memory MB>
// <titles>" and "CHECKS <problems> <too wide lines> <utf-8|latin-1>".
//
// The titles are found in the file's bytes: .srt, a number, a timecode line and text lines up to a
// blank line; .txt, one line a title, its parts between "\". Every title is checked once while the
// file loads (TitleChecks): the number is the next one, the timecode line is "HH:MM:SS,mmm -->
// HH:MM:SS,mmm" with minutes and seconds below 60, read into milliseconds, its time in before its
// time out and not before the last title's time out; a title has one to four text lines, each of at
// most 99 characters, printable, and not too wide for the screen (floorfit.h). The text is UTF-8
// (a byte order mark skipped), each line validated as it is decoded; when a line is not valid UTF-8
// the file is read again from the start as Latin-1.
#pragma once

#include "benchfloor.h"
#include "floorfit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QStringDecoder>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>

namespace bench {

// Where one title's cells are in the bytes: time in, time out, up to four lines (empty: offset 0, 0).
struct TitleSpans {
    qsizetype start = 0; // the title's first line
    qsizetype from[6] = {};
    qsizetype size[6] = {};
    qsizetype number = 0, numberSize = 0;     // .srt: the number line
    qsizetype timecode = 0, timecodeSize = 0; // .srt: the timecode line
    int lines = 0;                            // text lines (or .txt parts), the fifth on not in the spans
};

// A title's times, in milliseconds.
struct Timing {
    qint32 in = 0, out = 0;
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
            ++pSpans.lines;
            p = t + 1;
        }
        return l - b + 1;
    }
    const char* n = detail::lineEnd(p, e); // the number
    put(0, p, n);
    pSpans.number = pSpans.from[0];
    pSpans.numberSize = pSpans.size[0];
    pSpans.from[0] = pSpans.size[0] = 0;
    p = n + 1;
    if (p < e) {
        const char* l = detail::lineEnd(p, e);
        put(1, p, l);
        pSpans.timecode = pSpans.from[1];
        pSpans.timecodeSize = pSpans.size[1];
        pSpans.from[1] = pSpans.size[1] = 0;
        if (l - p >= 12) put(0, p, p + 12);
        if (l - p >= 29) put(1, p + 17, l);
        p = l + 1;
    }
    for (int i = 2; p < e; ++i) {
        const char* l = detail::lineEnd(p, e);
        if (detail::isBlank(p, l)) break;
        if (i < 6) put(i, p, l);
        ++pSpans.lines;
        p = l + 1;
    }
    return qMin(p - b, pBytes.size());
}

// The checks of a title file's titles, made once while it loads, and the problems they found.
class TitleChecks {
public:
    explicit TitleChecks(int pUsable) : oFit(pUsable) {}

    long problems = 0, tooWide = 0;
    bool latin1 = false; // the file is not UTF-8: every byte is a Latin-1 character

    // Decodes pSize bytes from pText in the file's encoding into pOut; false when they are not
    // valid UTF-8.
    bool decode(const char* pText, qsizetype pSize, QString& pOut) {
        if (pSize == 0) {
            pOut = QString(); // the decoder would allocate for an empty cell too
            return true;
        }
        // an ASCII line reads the same in both; the decoder is slower than QString's own ASCII path
        if (latin1 || isAscii(pText, pSize)) {
            pOut = QString::fromLatin1(pText, pSize);
            return true;
        }
        pOut = oUtf8(QByteArrayView(pText, pSize));
        if (!oUtf8.hasError()) return true;
        oUtf8.resetState();
        return false;
    }

    // Checks the title pNumber of pBytes found at pSpans and reads its times into pTiming. With
    // pCells (six strings) its cells are decoded into them; without, only the lines that are not
    // ASCII are decoded to be judged. False when a line is not valid UTF-8.
    bool check(const QByteArray& pBytes, const TitleSpans& pSpans, bool pSrt, int pNumber, Timing& pTiming,
               QString* pCells) {
        const char* b = pBytes.constData();
        if (pSrt) {
            if (!isNumber(b + pSpans.number, pSpans.numberSize, pNumber)) ++problems;
            if (!timecode(b + pSpans.timecode, pSpans.timecodeSize, pTiming)) ++problems;
            if (pCells)
                for (int c = 0; c < 2; ++c)
                    pCells[c] = QString::fromLatin1(b + pSpans.from[c], pSpans.size[c]);
        }
        if ((pSrt && pSpans.lines == 0) || pSpans.lines > 4) ++problems;
        for (int c = 2; c < 6; ++c) {
            const char* p = b + pSpans.from[c];
            const qsizetype n = pSpans.size[c];
            if (pCells) {
                if (!decode(p, n, pCells[c])) return false;
                line(pCells[c].utf16(), pCells[c].size());
            } else if (latin1 || isAscii(p, n)) {
                line(p, n);
            } else {
                if (!decode(p, n, sLine)) return false;
                line(sLine.utf16(), sLine.size());
            }
        }
        return true;
    }

    // Starts the checks again, for a file read again as Latin-1.
    void restart() {
        problems = tooWide = 0;
        iLastOut = 0;
        latin1 = true;
    }

private:
    static bool isAscii(const char* p, qsizetype n) {
        uchar uAll = 0;
        for (qsizetype i = 0; i < n; ++i)
            uAll |= uchar(p[i]);
        return uAll < 0x80;
    }

    static bool isNumber(const char* p, qsizetype n, int pExpected) {
        if (n < 1 || n > 9) return false;
        int iValue = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            iValue = iValue * 10 + (p[i] - '0');
        }
        return iValue == pExpected;
    }

    bool timecode(const char* p, qsizetype n, Timing& pTiming) {
        if (n != 29 || std::memcmp(p + 12, " --> ", 5) != 0) return false;
        bool bOk = true;
        auto field = [&](qsizetype i, int iDigits) {
            int iValue = 0;
            for (int k = 0; k < iDigits; ++k) {
                const char c = p[i + k];
                if (c < '0' || c > '9') bOk = false;
                iValue = iValue * 10 + (c - '0');
            }
            return iValue;
        };
        auto time = [&](qsizetype i) {
            if (p[i + 2] != ':' || p[i + 5] != ':' || p[i + 8] != ',') bOk = false;
            const int iM = field(i + 3, 2), iS = field(i + 6, 2);
            if (iM > 59 || iS > 59) bOk = false;
            return qint32(((field(i, 2) * 60 + iM) * 60 + iS) * 1000 + field(i + 9, 3));
        };
        pTiming.in = time(0);
        pTiming.out = time(17);
        if (!bOk) return false;
        const bool bOrdered = pTiming.in < pTiming.out && pTiming.in >= iLastOut;
        iLastOut = pTiming.out;
        return bOrdered;
    }

    template <class C> void line(const C* p, qsizetype n) {
        if (n == 0) return;
        if (n > 99) ++problems;
        const floorfit::LineVerdict o = oFit.judge(p, n);
        if (o.unprintable) ++problems;
        if (o.tooWide) {
            ++problems;
            ++tooWide;
        }
    }

    floorfit::LineFit oFit;
    QStringDecoder oUtf8{QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QString sLine;
    qint32 iLastOut = 0;
};

// Reads and checks every title of pBytes: pTitle(spans, timing, cells) for each, cells being the
// title's six decoded cells with pDecode, else null. When a line is not valid UTF-8, pRestart()
// and the file is read again from the start as Latin-1. Returns the number of titles.
template <class Restart, class Title>
int readTitles(const QByteArray& pBytes, bool pSrt, bool pDecode, TitleChecks& pChecks, Restart&& pRestart,
               Title&& pTitle) {
    const qsizetype iBom = pBytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        QString lCells[6];
        TitleSpans o;
        int n = 0;
        bool bValid = true;
        for (qsizetype p = iBom; bValid && (p = scanTitle(pBytes, p, pSrt, o)) >= 0;) {
            Timing oTiming;
            bValid = pChecks.check(pBytes, o, pSrt, ++n, oTiming, pDecode ? lCells : nullptr);
            if (bValid) pTitle(o, oTiming, pDecode ? lCells : nullptr);
        }
        if (bValid || pChecks.latin1) return n;
        pChecks.restart();
        pRestart();
    }
}

// Runs one floor: pFill reads pBytes (the whole file) with pChecks into the shown view pView and
// returns the number of titles it holds.
inline int
runGridFloor(int argc, char** argv, QAbstractItemView* (*pMake)(QWidget*),
             const std::function<int(QByteArray&&, bool, TitleChecks&, QAbstractItemView*)>& pFill) {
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
    TitleChecks oChecks(QGuiApplication::primaryScreen()->geometry().width() - 2);
    const int n = pFill(std::move(oBytes), sPath.endsWith(".srt"), oChecks, view);
    view->show();
    QCoreApplication::processEvents();
    const double dMs = t.nsecsElapsed() / 1e6;
    std::printf("RESULT %.3f %.3f %d\n", dMs, peakMemoryMb(), n);
    std::printf("CHECKS %ld %ld %s\n", oChecks.problems, oChecks.tooWide,
                oChecks.latin1 ? "latin-1" : "utf-8");
    return 0;
}

} // namespace bench
