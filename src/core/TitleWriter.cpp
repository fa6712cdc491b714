/*
 * Turns title records into the bytes of a plain text or SubRip file and collects the text of a
 * log. Both writers take each title through titleLines, build one QString and encode it as UTF-8
 * at the end. The log methods append finished entries to sText, which keeps them in the order of
 * the calls.
 */
#include "TitleWriter.h"

namespace {

const QString kEnd = QStringLiteral("\r\n");

// A cell holds one file line; a line break in it (an edit can carry one) would cut the title apart
// when the file is read again.
QString oneLine(const QString& s) {
    if (!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'))) return s;
    QString sOut;
    sOut.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Only the LF of a CR LF pair becomes a space: "a\r\nb" gives "a b", not two spaces.
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) continue;
        sOut += c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QChar(QLatin1Char(' ')) : c;
    }
    return sOut;
}

// The four lines of a title after the exchange of an empty line 1 with line 2.
QStringList titleLines(const TitleRecord& pTitle, bool pSecoText) {
    QStringList l;
    for (int i = 0; i < 4; ++i)
        l << oneLine(pTitle.lines.value(i));
    if (pSecoText && l.at(0).isEmpty()) {
        l[0] = l.at(1);
        l[1].clear();
    }
    return l;
}

} // namespace

QByteArray plainTextBytes(const QList<TitleRecord>& pTitles, int pDisplayLines, bool pSecoText) {
    QString s;
    for (const TitleRecord& t : pTitles) {
        const QStringList l = titleLines(t, pSecoText);
        s += l.at(0);
        for (int i = 1; i < 4; ++i) {
            if (pDisplayLines > i && !l.at(i).isEmpty()) s += QLatin1Char('\\') + l.at(i);
        }
        s += kEnd;
    }
    return s.toUtf8();
}

QByteArray subRipBytes(const QList<TitleRecord>& pTitles, bool pSecoText) {
    QString s;
    int iNumb = 0;
    for (const TitleRecord& t : pTitles) {
        s += QString::number(++iNumb) + kEnd;
        s += oneLine(t.timeIn) + QStringLiteral(" --> ") + oneLine(t.timeOut) + kEnd;
        for (const QString& sLine : titleLines(t, pSecoText)) {
            // An empty line ends a SubRip block, so one inside a title must be left out.
            if (!sLine.isEmpty()) s += sLine + kEnd;
        }
        s += kEnd;
    }
    return s.toUtf8();
}

void TitleLog::addRepairs(int pRepairs, int pSkipped) {
    sText += QStringLiteral("[Repair] File read with repairs: %1, titles skipped: %2")
                 .arg(pRepairs)
                 .arg(pSkipped) +
             kEnd;
}

void TitleLog::addProblems(const QString& pProblems) {
    const QStringList lPart = pProblems.split(QLatin1Char('|'));
    // Part 0 is the text before the first "|"; a list without "|" adds nothing.
    for (qsizetype i = 1; i < lPart.size(); ++i)
        sText += QStringLiteral("[Error] Row ") + lPart.at(i) + kEnd;
}

void TitleLog::addFlag(int pRow, const QString& pLine1) {
    sText += QStringLiteral("[Flag] Row %1 Col 1 : ").arg(pRow) + QStringLiteral("Text [") + pLine1 +
             QStringLiteral("...]") + kEnd;
}

void TitleLog::addEdit(int pRow, int pColumn, const QString& pOld, const QString& pNew) {
    const int iCol = bSrt ? pColumn : pColumn - 2;
    // The cell texts are joined after arg() has run, so a "%1" typed in a title stays as it is.
    sText += QStringLiteral("[Edit] Row %1 Col %2 : ").arg(pRow).arg(iCol) + QLatin1Char('[') + pOld +
             QLatin1Char(']') + QStringLiteral("? [") + pNew + QLatin1Char(']') + kEnd;
}

void TitleLog::addLine(const QString& pLine) {
    sText += oneLine(pLine) + kEnd;
}
