#include "SettingsFile.h"

#include "LineForm.h"

#include <QHash>

#include <cmath>

namespace {

// Comments written after the general keys.
const QHash<QString, QString>& generalComments() {
    static const QHash<QString, QString> kComm = {
        {"Cent-H", "center left"},
        {"Cent-V", "center top"},
        {"Grid-H", "grid frame height"},
        {"Grid-W", "grid frame width"},
        {"Grid-X", "grid frame left"},
        {"Grid-Y", "grid frame top"},
        {"GridFontFami", "grid font"},
        {"GridFontSize", "grid font size"},
        {"JumpBase", "jump base (1/10 sec.)"},
        {"Lang", "0=english,1=other (from Velto_Lang.txt)"},
        {"MenuLink", "menu linked to grid"},
        {"Menu-H", "menu height"},
        {"Menu-W", "menu width"},
        {"Menu-X", "menu left"},
        {"Menu-Y", "menu top"},
        {"RowsHone", "height of one line"},
        {"RowsNumb", "number of lines (min=1,max=4)"},
        {"RowsSpac", "space between lines"},
        {"Rows-H", "display frame height"},
        {"Rows-W", "display frame width"},
        {"Rows-X", "display frame left"},
        {"Rows-Y", "display frame top"},
        {"TextSecoItal", "Second text line in italic"},
        {"TextSecoText", "Single text line displayed on second line"},
        {"WindBack", "screen background color"},
    };
    return kComm;
}

// Comments of the line keys, by suffix, after the five blanks that indent them.
const QHash<QString, QString>& lineComments() {
    static const QHash<QString, QString> kComm = {
        {"FontItal", "font italic"},
        {"FontName", "font"},
        {"FontSize", "font size"},
        {"FontWeig", "font weight"},
        {"Heig", "height"},
        {"Hori", "alignment hori. (left=-1,center=0,right=1)"},
        {"Outl", "outline thickness"},
        {"OutlColo", "outline color"},
        {"Rota", "rotation"},
        {"Show", "shown"},
        {"Spac", "spacing"},
        {"TextColo", "text colour"},
        {"Vert", "alignment vert. (top=1,center=0,bottom=-1)"},
        {"Widt", "width"},
        {"-X", "left (always 0)"},
        {"-Y", "top"},
    };
    return kComm;
}

} // namespace

QList<SettingsEntry> SettingsFile::parse(const QByteArray& pBytes) {
    QString sText = QString::fromUtf8(pBytes);
    if (sText.startsWith(QChar(0xFEFF))) sText.remove(0, 1);
    QList<SettingsEntry> lEntr;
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
        iFrom = iEnd + 1;
    }
    return lEntr;
}

bool SettingsFile::parseLine(QStringView pLine, SettingsEntry& pEntry) {
    const QString sLine = tidyLine(pLine);
    if (sLine.isEmpty()) return false;
    const qsizetype iEqu1 = sLine.indexOf(QLatin1Char('='));
    if (iEqu1 < 0) return false;
    qsizetype iEqu2 = sLine.indexOf(QLatin1Char('='), iEqu1 + 1);
    if (iEqu2 < 0) iEqu2 = sLine.size();
    QStringView sValu = QStringView(sLine).mid(iEqu1 + 1, iEqu2 - iEqu1 - 1);
    const qsizetype iComm = sValu.indexOf(QLatin1Char('\''));
    if (iComm >= 0) sValu = sValu.left(iComm);
    pEntry.key = QStringView(sLine).left(iEqu1).trimmed().toString();
    pEntry.value = sValu.trimmed().toString();
    return true;
}

QString SettingsFile::line(const QString& pText, const QString& pComm) {
    QString s = pText;
    if (s.size() < kTextWidth)
        s += QString(kTextWidth - s.size(), QLatin1Char(' '));
    else
        s += QLatin1Char(' ');
    return s + QLatin1String("' ") + pComm + QLatin1Char('\n');
}

QByteArray SettingsFile::fileBytes(const QString& pText) {
    QString s = pText;
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s.toUtf8();
}

QString SettingsFile::comment(const QString& pKey) {
    const auto it = generalComments().constFind(pKey);
    if (it != generalComments().constEnd()) return *it;
    if (pKey.size() < 5 || !pKey.startsWith(QLatin1String("Row")) || pKey[3] < QLatin1Char('0') ||
        pKey[3] > QLatin1Char('4'))
        return QString();
    const QString sSuff = pKey.mid(4);
    if (sSuff == QLatin1String("BackColo"))
        return QLatin1String("line ") + pKey[3] + QLatin1String(" background color");
    const auto jt = lineComments().constFind(sSuff);
    if (jt == lineComments().constEnd()) return QString();
    return QLatin1String("     ") + *jt;
}

const QStringList& SettingsFile::lineSuffixes() {
    static const QStringList kSuff = {"BackColo", "FontItal", "FontName", "FontSize", "FontWeig", "Heig",
                                      "Hori",     "Outl",     "OutlColo", "Rota",     "Show",     "Spac",
                                      "TextColo", "Vert",     "Widt",     "-X",       "-Y"};
    return kSuff;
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

bool SettingsFile::keyRange(QStringView pKey, const QSize& pDesk, int& pMini, int& pMaxi) {
    const int W = qMax(0, pDesk.width()), H = qMax(0, pDesk.height());
    auto range = [&](int a, int b) {
        pMini = a;
        pMaxi = b;
        return true;
    };
    if (pKey.size() > 4 && pKey.startsWith(QLatin1String("Row")) && pKey[3] >= QLatin1Char('0') &&
        pKey[3] <= QLatin1Char('4')) {
        const QStringView sSuff = pKey.sliced(4);
        if (sSuff == QLatin1String("Hori") || sSuff == QLatin1String("Vert")) return range(-1, 1);
        if (sSuff == QLatin1String("Outl")) return range(0, 30);
        if (sSuff == QLatin1String("FontSize")) return range(8, 512);
        if (sSuff == QLatin1String("-X")) return range(0, W);
        if (sSuff == QLatin1String("-Y")) return range(0, H);
        return false;
    }
    if (pKey == QLatin1String("GridFontSize")) return range(8, 16);
    for (const char* k : {"Grid-W", "Grid-X", "Menu-W", "Menu-X", "Rows-X"})
        if (pKey == QLatin1String(k)) return range(0, W);
    for (const char* k : {"Grid-H", "Grid-Y", "Menu-H", "Menu-Y", "Rows-H", "Rows-Y"})
        if (pKey == QLatin1String(k)) return range(0, H);
    return false;
}

int SettingsFile::clamped(QStringView pKey, int pValu, const QSize& pDesk) {
    int iMini = 0, iMaxi = 0;
    return keyRange(pKey, pDesk, iMini, iMaxi) ? qBound(iMini, pValu, iMaxi) : pValu;
}

double SettingsFile::toRotation(const QString& pValu) {
    return qBound(-5.0, toDecimal(pValu), 5.0);
}

QColor SettingsFile::toColour(const QString& pValu, const QString& pFall) {
    if (pValu.size() == 7 && pValu.startsWith(QLatin1Char('#'))) return QColor(pValu);
    return QColor(pFall);
}

QString SettingsFile::toScreenColour(const QString& pValu) {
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
    return pRota == 0.0 ? QStringLiteral("0") : QString::number(pRota, 'g', 6);
}

QString SettingsFile::jumpText(double pJump) {
    return QString::number(pJump, 'f', 1);
}
