#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// One screen as the window system names it, its rectangle in desktop coordinates.
struct ScreenInfo {
    QString name;
    QRect geometry;
    bool primary = false;
};

// Which screen carries the projection and which the operator's frames: indexes into the list the
// roles were chosen from, both -1 for an empty list, the same screen where there is only one.
struct ScreenRoles {
    int operatorScreen = -1;
    int projectorScreen = -1;
};

// Choosing the screens and keeping frames on them; nothing here asks the window system.
class ScreenChoice {
public:
    // The operator's screen is the primary one (the first screen when none is; the screen at its
    // top left corner when the primary is a whole-desktop monitor). The projection
    // goes to the screen named pChosen when it is there, else to the first screen that is not the
    // operator's, else to the operator's own. A screen whose area holds another screen's (a
    // whole-desktop monitor) is never the projector.
    static ScreenRoles roles(const QList<ScreenInfo>& pList, const QString& pChosen);
    // Whether screen pIndex holds the whole area of another screen of the list.
    static bool coversOthers(const QList<ScreenInfo>& pList, int pIndex);
    // Whether pName can be chosen as the projection screen: listed and covering no other.
    static bool canProject(const QList<ScreenInfo>& pList, const QString& pName);

    // "NAME WxH+X+Y", and " primary" for the primary screen: one line of `velto --screens`.
    static QString describe(const ScreenInfo& pScreen);

    // pFrame moved, never resized, so that it lies wholly within pArea: a frame ending on the
    // area's last pixel row or column is within it. A frame larger than the area keeps its left
    // or top edge on the area's.
    static QRect keepWithin(const QRect& pFrame, const QRect& pArea);
    // The place of a frame at pPos on screen pFrom carried to screen pTo at the same offset from
    // its top left corner, then kept within it.
    static QPoint carry(const QPoint& pPos, const QSize& pSize, const QRect& pFrom, const QRect& pTo);

    // The small file beside the general settings that keeps the chosen projection screen by name:
    // one settings line "ScreProj=NAME"; an empty name, a missing key or an unreadable file mean
    // automatic.
    static QString fileName();
    static QString readChoice(const QByteArray& pBytes);
    static QByteArray choiceBytes(const QString& pName);
};
