#pragma once

#include "LineForm.h"
#include "LineJudge.h"
#include "TitleReader.h"
#include "WidestLines.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstring>
#include <memory>

// The steps both title readers take alike: keeping a line's text, telling the progress, measuring
// a stored line, and the problems they name in the same words.
namespace titleread {

inline const QString kInvalidUtf8 = QStringLiteral("invalid UTF-8");
inline const QString kLineCut = QStringLiteral("line cut at %1 characters").arg(kTitleLineChars);
inline const QString kMarkupBound =
    QStringLiteral("more than %1 styles open or %2 style tags, the rest shown as text")
        .arg(kMarkupDepth)
        .arg(kMarkupTags);

// Empties a string, keeping its buffer when it is its own.
inline void empty(QString& s) {
    if (s.isDetached())
        s.truncate(0);
    else
        s = QString();
}

// Makes pOut a copy of sText, in pOut's own buffer when it has one.
inline void assign(QString& pOut, QStringView sText) {
    if (sText.isEmpty()) return empty(pOut);
    memcpy(writableText(pOut, sText.size()), sText.utf16(), size_t(sText.size()) * sizeof(char16_t));
}

inline void report(const TitleReadOptions& pOpts, int iDone, int iTotal) {
    if (pOpts.progress) pOpts.progress(iDone, iTotal);
}

inline void pause(const TitleReadOptions& pOpts) {
    if (pOpts.pause) pOpts.pause();
}

// Measures one stored line into pWidest and records a too wide line in its place among the
// problems; the measurer is made at the first line with text.
inline void measure(const TitleReadOptions& pOpts, std::unique_ptr<LineJudge>& pMeasurer,
                    const QString& sText, const QString& sBare, int iRow, int iLine, int iColumn,
                    WidestLines& pWidest, QString& sProblems, QList<int>& pProbRows, bool& bWarn) {
    if (!pOpts.measurer || (sText.isEmpty() && sBare.isEmpty())) return;
    if (!pMeasurer) pMeasurer = pOpts.measurer();
    // a file only checked keeps no ranking
    if (pMeasurer->measure(sText, sBare, iRow, iLine, iColumn, pOpts.keepTitles ? &pWidest : nullptr)) {
        sProblems += linerule::tooWideProblem(iLine);
        pProbRows << iRow;
        bWarn = true;
    }
}

} // namespace titleread
