#pragma once

// Real title files written by others live outside the project, beside its folder. A fresh clone
// elsewhere has none: the tests that read them then skip, naming the folder they looked in.

#include <QDir>
#include <QString>
#include <QTest>

namespace corpusdir {

inline QString folder() {
    return QDir::cleanPath(QStringLiteral(VELTO_CORPUS));
}

inline bool present() {
    return QDir(folder()).exists();
}

} // namespace corpusdir

// Skips the running test function (from its _data function too) when the corpus is absent.
#define VELTO_NEED_CORPUS()                                                                                  \
    do {                                                                                                     \
        if (!corpusdir::present())                                                                           \
            QSKIP(qPrintable(QStringLiteral("no corpus folder at ") + corpusdir::folder()));                 \
    } while (false)
