/*
 * Splits the bytes of a settings file into keys and values, builds such bytes again, and holds the
 * rules for reading and writing single values. Reading runs from parse() through parseLine() for
 * each line; writing runs from line(), which ends in a bare line feed, to fileBytes(), which adds
 * the carriage returns. An unreadable number becomes 0 instead of an error, and its range is a
 * separate step through SettingsRange. Nothing is kept between calls.
 */
#include "SettingsFile.h"

#include "LineForm.h"

#include <cmath>

QList<SettingsEntry> SettingsFile::parse(const QByteArray& pBytes) {
    QString sText = QString::fromUtf8(pBytes);
    if (sText.startsWith(QChar(0xFEFF))) sText.remove(0, 1);
    QList<SettingsEntry> lEntr;
    // The view points into sText, so the byte order mark has to be removed before it is made.
    const QStringView sView(sText);
    qsizetype iFrom = 0;
    const qsizetype n = sView.size();
    while (iFrom < n) {
        qsizetype iEnd = iFrom;
        while (iEnd < n && sView[iEnd] != QLatin1Char('\n') && sView[iEnd] != QLatin1Char('\r'))
            ++iEnd;
        SettingsEntry oEntr;
        if (parseLine(sView.mid(iFrom, iEnd - iFrom), oEntr)) lEntr.append(oEntr);
        // CR LF is one line end; a lone CR or LF is one too.
        if (iEnd < n && sView[iEnd] == QLatin1Char('\r') && iEnd + 1 < n &&
            sView[iEnd + 1] == QLatin1Char('\n'))
            ++iEnd;
        // Without a final line end iFrom becomes n + 1, which ends the loop after the last line
        // was taken.
        iFrom = iEnd + 1;
    }
    return lEntr;
}

// pEntry is written only when the result is true.
bool SettingsFile::parseLine(QStringView pLine, SettingsEntry& pEntry) {
    const QString sLine = tidyLine(pLine);
    if (sLine.isEmpty()) return false;
    const qsizetype iEqu1 = sLine.indexOf(QLatin1Char('='));
    if (iEqu1 < 0) return false;
    qsizetype iEqu2 = sLine.indexOf(QLatin1Char('='), iEqu1 + 1);
    if (iEqu2 < 0) iEqu2 = sLine.size();
    QStringView sValu = QStringView(sLine).mid(iEqu1 + 1, iEqu2 - iEqu1 - 1);
    // Cutting after the second "=" was sought keeps a comment with "=" harmless: "k=1 ' a=b" gives
    // "1 ' a" first, then "1".
    const qsizetype iComm = sValu.indexOf(QLatin1Char('\''));
    if (iComm >= 0) sValu = sValu.left(iComm);
    pEntry.key = QStringView(sLine).left(iEqu1).trimmed().toString();
    pEntry.value = sValu.trimmed().toString();
    return true;
}

QString SettingsFile::line(const QString& pText, const QString& pComm) {
    QString s = pText;
    // 15 characters get 24 blanks. A text of exactly 39 takes the other branch, which puts its
    // marker one column further right.
    if (s.size() < kTextWidth)
        s += QString(kTextWidth - s.size(), QLatin1Char(' '));
    else
        s += QLatin1Char(' ');
    return s + QLatin1String("' ") + pComm + QLatin1Char('\n');
}

QByteArray SettingsFile::fileBytes(const QString& pText) {
    QString s = pText;
    // pText must hold bare line feeds; a CR LF already in it would become CR CR LF.
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s.toUtf8();
}

int SettingsFile::toInt(const QString& pValu) {
    bool bOk = false;
    const int i = pValu.toInt(&bOk, 10);
    return bOk ? i : 0;
}

bool SettingsFile::toBool(const QString& pValu) {
    return pValu == QLatin1String("true");
}

double SettingsFile::toDecimal(const QString& pValu) {
    bool bOk = false;
    const double d = pValu.toDouble(&bOk);
    return bOk && std::isfinite(d) ? d : 0.0;
}

int SettingsFile::inRange(int pValu, int pMini, int pMaxi, int pBase) {
    return pValu < pMini || pValu > pMaxi ? pBase : pValu;
}

// For a range of 0 to 100, a value of 150 becomes 100 when Fixed but pBase when Within.
int SettingsRange::clamp(int pValu, const QSize& pDesk, int pBase) const {
    switch (kind) {
    case Fixed:
        return qBound(mini, pValu, maxi);
    case Within:
        return SettingsFile::inRange(pValu, mini, maxi, pBase);
    case DeskWidth:
        // A default QSize has width -1; qMax keeps the upper bound from falling below the lower
        // one, which qBound does not allow.
        return qBound(0, pValu, qMax(0, pDesk.width()));
    case DeskHeight:
        return qBound(0, pValu, qMax(0, pDesk.height()));
    case None:
    case Decimal:
        break;
    }
    return pValu;
}

double SettingsRange::clamp(double pValu) const {
    return kind == Decimal ? qBound(low, pValu, high) : pValu;
}

QColor SettingsFile::toColour(const QString& pValu, const QString& pFall) {
    if (pValu.size() == 7 && pValu.startsWith(QLatin1Char('#'))) return QColor(pValu);
    return QColor(pFall);
}

QString SettingsFile::toScreenColour(const QString& pValu) {
    // Only the length and the first character are tested; the digits pass as they stand.
    if (pValu.size() != 7 || !pValu.startsWith(QLatin1Char('#'))) return QStringLiteral("#000000");
    return pValu;
}

QString SettingsFile::colourText(const QColor& pColo) {
    return pColo.isValid() ? pColo.name(QColor::HexRgb) : QStringLiteral("#000000");
}

QString SettingsFile::boolText(bool pFlag) {
    return pFlag ? QStringLiteral("true") : QStringLiteral("false");
}

QString SettingsFile::rotationText(double pRota) {
    // Negative zero equals 0.0 too, so it is not written as "-0".
    return pRota == 0.0 ? QStringLiteral("0") : QString::number(pRota, 'g', 6);
}

QString SettingsFile::jumpText(double pJump) {
    return QString::number(pJump, 'f', 1);
}
