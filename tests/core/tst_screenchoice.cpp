// Choosing the projection and the operator's screen, keeping frames on a screen, and the small
// file that keeps the choice.

#include "ScreenChoice.h"

#include "SettingsFile.h"

#include <QtTest>

// QTest keeps table columns by meta type, so the list type has to be known to it before the first
// addColumn or QFETCH that names it. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(QList<ScreenInfo>)

class tst_screenchoice : public QObject {
    Q_OBJECT
private slots:
    void roles_data();
    void roles();
    void keepWithin_data();
    void keepWithin();
    void carry();
    void describe();
    void choiceFile();
};

namespace {

// The laptop covers x 1920 to 3199, directly right of the projector's 0 to 1919, and is the only
// primary of the four. Its origin away from 0 makes a calculation that forgets a screen's offset
// show up in the tests below.
const ScreenInfo kLaptop{"LAPTOP", QRect(1920, 0, 1280, 1080), true};
const ScreenInfo kProj{"PROJ", QRect(0, 0, 1920, 1080), false};
const ScreenInfo kSide{"SIDE", QRect(3200, 0, 800, 600), false};
// 3200 wide, the projector's 1920 plus the laptop's 1280: one monitor entry that covers both other
// screens.
const ScreenInfo kDesk{"DESK", QRect(0, 0, 3200, 1080), false};

} // namespace

// The two numbers of each row are indexes into that row's list, so moving a screen within a list
// changes the wanted answer.
void tst_screenchoice::roles_data() {
    QTest::addColumn<QList<ScreenInfo>>("list");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("oper");
    QTest::addColumn<int>("proj");
    QTest::newRow("projector first") << QList<ScreenInfo>{kProj, kLaptop} << "" << 1 << 0;
    QTest::newRow("projector second") << QList<ScreenInfo>{kLaptop, kProj} << "" << 0 << 1;
    QTest::newRow("one screen") << QList<ScreenInfo>{kLaptop} << "" << 0 << 0;
    QTest::newRow("no primary: the first is the operator's")
        << QList<ScreenInfo>{{"A", QRect(0, 0, 800, 600), false}, {"B", QRect(800, 0, 800, 600), false}} << ""
        << 0 << 1;
    QTest::newRow("a whole-desktop monitor is passed over")
        << QList<ScreenInfo>{kDesk, kLaptop, kProj} << "" << 1 << 2;
    // A whole-desktop monitor as the primary: the screen at its corner, wherever it is listed.
    QTest::newRow("a whole-desktop primary, its corner's screen second")
        << QList<ScreenInfo>{{"DESK", kDesk.geometry, true},
                             {"SIDE", QRect(1920, 0, 1280, 1080), false},
                             {"MAIN", QRect(0, 0, 1920, 1080), false}}
        << "" << 2 << 1;
    QTest::newRow("a whole-desktop primary listed last")
        << QList<ScreenInfo>{{"SIDE", QRect(1920, 0, 1280, 1080), false},
                             {"MAIN", QRect(0, 0, 1920, 1080), false},
                             {"DESK", kDesk.geometry, true}}
        << "" << 1 << 0;
    // With the covering monitor passed over, the laptop is the one screen left and takes both
    // roles.
    QTest::newRow("only a whole-desktop monitor beside") << QList<ScreenInfo>{kDesk, kLaptop} << "" << 1 << 1;
    QTest::newRow("chosen by name") << QList<ScreenInfo>{kLaptop, kProj, kSide} << "SIDE" << 0 << 2;
    // A choice by name may bring both roles onto one screen, even with another screen free.
    QTest::newRow("the operator's own screen chosen")
        << QList<ScreenInfo>{kLaptop, kProj} << "LAPTOP" << 0 << 0;
    // A name that no listed screen has gives the same roles as no choice at all; the next row
    // shows the same for a name whose monitor covers the others.
    QTest::newRow("chosen screen absent") << QList<ScreenInfo>{kLaptop, kProj} << "HDMI-2" << 0 << 1;
    QTest::newRow("chosen whole-desktop monitor")
        << QList<ScreenInfo>{kLaptop, kProj, kDesk} << "DESK" << 0 << 1;
    // A second screen with exactly the laptop's area shows the same picture, so it does not count
    // as a separate one for projecting.
    QTest::newRow("mirrored: same area")
        << QList<ScreenInfo>{kLaptop, {"CLONE", kLaptop.geometry, false}} << "" << 0 << 0;
    QTest::newRow("no screens") << QList<ScreenInfo>{} << "" << -1 << -1;
}

void tst_screenchoice::roles() {
    QFETCH(QList<ScreenInfo>, list);
    QFETCH(QString, chosen);
    QFETCH(int, oper);
    QFETCH(int, proj);
    const ScreenRoles r = ScreenChoice::roles(list, chosen);
    QCOMPARE(r.operatorScreen, oper);
    QCOMPARE(r.projectorScreen, proj);
    // A projector on a screen of its own must also be accepted by canProject. Without the first
    // condition the empty list's -1 would reach list.at, which takes valid indexes only.
    if (proj >= 0 && proj != oper) QVERIFY(ScreenChoice::canProject(list, list.at(proj).name));
}

void tst_screenchoice::keepWithin_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("inside stays") << QRect(2000, 100, 300, 40) << QRect(2000, 100, 300, 40);
    QTest::newRow("ending on the last row stays") << QRect(2442, 1040, 236, 40) << QRect(2442, 1040, 236, 40);
    QTest::newRow("ending on the last column stays") << QRect(3000, 10, 200, 40) << QRect(3000, 10, 200, 40);
    // The screen's rows are 0 to 1079. A frame 40 high at y 1040 ends on row 1079 and stays; at
    // 1041 it would end on 1080 and moves up by one.
    QTest::newRow("a row too low") << QRect(2442, 1041, 236, 40) << QRect(2442, 1040, 236, 40);
    QTest::newRow("on the screen beside") << QRect(841, 1040, 236, 40) << QRect(1920, 1040, 236, 40);
    // 3100 + 300 reaches 3400, past the right edge at 3200, so the frame moves left to 3200 - 300
    // = 2900 and keeps its size.
    QTest::newRow("across the right edge") << QRect(3100, 500, 300, 40) << QRect(2900, 500, 300, 40);
    QTest::newRow("above the top") << QRect(2000, -30, 300, 40) << QRect(2000, 0, 300, 40);
    // 1918 does not fit into 1280, so one edge has to hang out; the left one wins, and the size
    // stays as it was.
    QTest::newRow("wider than the screen keeps its left edge on it")
        << QRect(100, 100, 1918, 160) << QRect(1920, 100, 1918, 160);
    QTest::newRow("taller than the screen keeps its top on it")
        << QRect(2000, 500, 100, 2000) << QRect(2000, 0, 100, 2000);
}

void tst_screenchoice::keepWithin() {
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(ScreenChoice::keepWithin(frame, QRect(1920, 0, 1280, 1080)), expected);
}

// An empty screen rectangle leaves the frame where it is. Otherwise the offset from the screen's
// corner is kept: 861 on the projector becomes 1920 + 861 = 2781 on the laptop. In the last case
// 1920 + 1700 = 3620 is too far right for a width of 200, which gives 3200 - 200 = 3000.
void tst_screenchoice::carry() {
    QCOMPARE(ScreenChoice::keepWithin(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
    // The display one pixel in from the projector's corner, carried to the laptop and back.
    const QRect proj(0, 0, 1920, 1080);
    const QRect lapt(1920, 0, 1280, 1080);
    QCOMPARE(ScreenChoice::carry(QPoint(861, 1), QSize(200, 30), proj, lapt), QPoint(2781, 1));
    QCOMPARE(ScreenChoice::carry(QPoint(2781, 1), QSize(200, 30), lapt, proj), QPoint(861, 1));
    // Where the offset does not fit, the frame is kept within the screen it goes to.
    QCOMPARE(ScreenChoice::carry(QPoint(1700, 1040), QSize(200, 30), proj, lapt), QPoint(3000, 1040));
}

void tst_screenchoice::describe() {
    QCOMPARE(ScreenChoice::describe(kLaptop), QString("LAPTOP 1280x1080+1920+0 primary"));
    QCOMPARE(ScreenChoice::describe(kProj), QString("PROJ 1920x1080+0+0"));
}

void tst_screenchoice::choiceFile() {
    // One settings line in the layout of the settings files, read back by their reader.
    const QByteArray b = ScreenChoice::choiceBytes("HDMI-1");
    QVERIFY(b.endsWith("\r\n"));
    QCOMPARE(b.count('\n'), 1);
    // The first apostrophe has to stand exactly at the text column's width.
    QCOMPARE(b.indexOf('\''), SettingsFile::kTextWidth);
    const QList<SettingsEntry> e = SettingsFile::parse(b);
    QCOMPARE(e.size(), 1);
    QCOMPARE(e.first().key, QString("ScreProj"));
    QCOMPARE(ScreenChoice::readChoice(b), QString("HDMI-1"));
    QCOMPARE(ScreenChoice::readChoice(ScreenChoice::choiceBytes("")), QString());
    // When the key comes twice, the later line counts; plain LF ends and a line without the
    // apostrophe part are read too.
    QCOMPARE(ScreenChoice::readChoice("ScreProj=A\nScreProj=B\n"), QString("B"));
    static const char kJunk[] = "\xff\xfe garbage\0\n";
    // The size is passed because the bytes contain a NUL, at which a plain C string would end; the
    // - 1 leaves out the terminator the compiler adds.
    QCOMPARE(ScreenChoice::readChoice(QByteArray(kJunk, sizeof kJunk - 1)), QString());
}

QTEST_GUILESS_MAIN(tst_screenchoice)
#include "tst_screenchoice.moc"
