/*
 * Picks the operator's and the projector's screen from a plain list and does the rectangle
 * arithmetic that keeps frames on a screen. roles() and canProject() both rest on coversOthers(),
 * so a screen picked by name meets the same test as one picked automatically. Roles are indexes,
 * good only for the list they were made from. No state is kept, and the chosen name passes through
 * as settings bytes that the caller stores.
 */
#include "ScreenChoice.h"

#include "SettingsFile.h"

namespace {

// Shared by readChoice() and choiceBytes(): with a new key here, a choice saved under the old one
// reads as automatic.
const char* const kKey = "ScreProj";

} // namespace

bool ScreenChoice::coversOthers(const QList<ScreenInfo>& pList, int pIndex) {
    if (pIndex < 0 || pIndex >= pList.size()) return false;
    const QRect& r = pList.at(pIndex).geometry;
    for (int i = 0; i < pList.size(); ++i) {
        if (i == pIndex || pList.at(i).geometry.isEmpty()) continue;
        // Two screens of the same area: only the later one is said to cover the earlier.
        if (pList.at(i).geometry == r && i > pIndex) continue;
        // Touching edges count as inside. With equal screens at 0 and 1, index 0 has skipped its
        // twin and stays usable, while index 1 gets here and covers 0.
        if (r.contains(pList.at(i).geometry)) return true;
    }
    return false;
}

// The operator's screen is settled first because the automatic projector pick has to pass it over.
ScreenRoles ScreenChoice::roles(const QList<ScreenInfo>& pList, const QString& pChosen) {
    ScreenRoles oRole;
    if (pList.isEmpty()) return oRole;
    oRole.operatorScreen = 0;
    for (int i = 0; i < pList.size(); ++i)
        if (pList.at(i).primary) {
            oRole.operatorScreen = i;
            break;
        }
    auto usable = [&](int i) { return !pList.at(i).geometry.isEmpty() && !coversOthers(pList, i); };
    // A whole-desktop monitor named primary: the operator has the real screen at its top left
    // corner, whatever the order of the list (else the first one within it).
    if (coversOthers(pList, oRole.operatorScreen)) {
        // With a primary 3840x1080 desktop at index 0, the right half at 1 and the left half at 2,
        // iFirs is 1 and iCorn is 2: the operator gets 2 and the projector falls to 1.
        const QRect oWhol = pList.at(oRole.operatorScreen).geometry;
        int iFirs = -1;
        int iCorn = -1;
        for (int i = 0; i < pList.size(); ++i) {
            if (i == oRole.operatorScreen || !usable(i) || !oWhol.contains(pList.at(i).geometry)) continue;
            if (iFirs < 0) iFirs = i;
            if (iCorn < 0 && pList.at(i).geometry.contains(oWhol.topLeft())) iCorn = i;
        }
        if (iCorn >= 0 || iFirs >= 0) oRole.operatorScreen = iCorn >= 0 ? iCorn : iFirs;
    }
    if (!pChosen.isEmpty())
        for (int i = 0; i < pList.size(); ++i)
            if (pList.at(i).name == pChosen && usable(i)) {
                // A chosen name wins even when it is the operator's own screen.
                oRole.projectorScreen = i;
                return oRole;
            }
    for (int i = 0; i < pList.size(); ++i)
        if (i != oRole.operatorScreen && usable(i)) {
            oRole.projectorScreen = i;
            return oRole;
        }
    oRole.projectorScreen = oRole.operatorScreen;
    return oRole;
}

bool ScreenChoice::canProject(const QList<ScreenInfo>& pList, const QString& pName) {
    for (int i = 0; i < pList.size(); ++i)
        if (pList.at(i).name == pName) return !pList.at(i).geometry.isEmpty() && !coversOthers(pList, i);
    return false;
}

// A screen left of the origin shows its sign after the plus, as in "+-1920+0".
QString ScreenChoice::describe(const ScreenInfo& pScreen) {
    const QRect& r = pScreen.geometry;
    QString s = QStringLiteral("%1 %2x%3+%4+%5")
                    .arg(pScreen.name)
                    .arg(r.width())
                    .arg(r.height())
                    .arg(r.x())
                    .arg(r.y());
    if (pScreen.primary) s += QStringLiteral(" primary");
    return s;
}

QRect ScreenChoice::keepWithin(const QRect& pFrame, const QRect& pArea) {
    QRect r = pFrame;
    if (pArea.isEmpty()) return r;
    // The far edge goes before the near one, so the left edge wins when the frame is too wide. In
    // an area 1920 wide at 0, a frame 400 wide at 1800 ends at 2199 and is moved to 1520.
    if (r.right() > pArea.right()) r.moveRight(pArea.right());
    if (r.left() < pArea.left()) r.moveLeft(pArea.left());
    if (r.bottom() > pArea.bottom()) r.moveBottom(pArea.bottom());
    if (r.top() < pArea.top()) r.moveTop(pArea.top());
    return r;
}

QPoint ScreenChoice::carry(const QPoint& pPos, const QSize& pSize, const QRect& pFrom, const QRect& pTo) {
    // From a screen at 1920,0 to one at 0,0, a frame at 2000,100 lands on 80,100.
    const QPoint oMoved = pPos - pFrom.topLeft() + pTo.topLeft();
    return keepWithin(QRect(oMoved, pSize), pTo).topLeft();
}

QString ScreenChoice::fileName() {
    return QStringLiteral("screen.cfg");
}

QString ScreenChoice::readChoice(const QByteArray& pBytes) {
    QString sName;
    for (const SettingsEntry& e : SettingsFile::parse(pBytes))
        if (e.key == QLatin1String(kKey)) sName = e.value;
    return sName;
}

QByteArray ScreenChoice::choiceBytes(const QString& pName) {
    return SettingsFile::fileBytes(SettingsFile::line(
        QLatin1String(kKey) + "=" + pName, QStringLiteral("projection screen (empty: automatic)")));
}
