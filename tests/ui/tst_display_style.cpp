#include "Velto_diaSkin.h"
#include "Velto_winMain.h"
#include "displayfake.h"
#include "uitest.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>

// Styling all lines or one line: what each entry operation writes into the five records,
// the pickers' toggling and starting values, and the result on the drawn lines.
class tst_display_style : public uitest::WindowSuite<winMain> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void styling_data();
    void styling();
    void textColourStartsFromLastChoice();
    void pickerToggles_data();
    void pickerToggles();
    void lineFontPickerApartFromGrid();
    void answerGoesToTheLineAsked();
    void outlineAllThenLineFour();
    void rotationFromTheSpinBoxes();
    void styledLineDrawn();
    void settingsWindowReachesEveryEntry();
};

namespace {

using Entry = void (winMain::*)();

Entry entryNamed(const QString& pName) {
    static const QHash<QString, Entry> entries{
        {"fRowsColo", &winMain::fRowsColo},         {"fRowsCol3", &winMain::fRowsCol3},
        {"fRowsBack", &winMain::fRowsBack},         {"fRowsBac2", &winMain::fRowsBac2},
        {"fRowsOutl", &winMain::fRowsOutl},         {"fRowsOut4", &winMain::fRowsOut4},
        {"fRowsFont", &winMain::fRowsFont},         {"fRowsFon2", &winMain::fRowsFon2},
        {"fRowsHoriRig3", &winMain::fRowsHoriRig3}, {"fRowsHoriLef0", &winMain::fRowsHoriLef0},
        {"fRowsHoriCen1", &winMain::fRowsHoriCen1}, {"fRowsVertTop0", &winMain::fRowsVertTop0},
        {"fRowsVertBot2", &winMain::fRowsVertBot2}, {"fRowsVertCen4", &winMain::fRowsVertCen4},
    };
    return entries.value(pName);
}

// One field of records 0 to 4, as text: "a,b,c,d,e".
QString field(winMain& w, const QString& pName) {
    QStringList l;
    for (int n = 0; n <= 4; ++n) {
        const objRows& r = w.lineRecord(n);
        if (pName == "colF") l << r.colF.name();
        if (pName == "colB") l << r.colB.name();
        if (pName == "colO") l << r.colO.name();
        if (pName == "size") l << QString::number(r.font.pointSize());
        if (pName == "heig") l << QString::number(r.heig);
        if (pName == "hori") l << QString::number(r.hori);
        if (pName == "vert") l << QString::number(r.vert);
        if (pName == "rota") l << QString::number(r.rota);
        if (pName == "outl") l << QString::number(r.outl);
    }
    return l.join(',');
}

const QStringList kFields{"colF", "colB", "colO", "size", "heig", "hori", "vert", "rota", "outl"};

// Answers the picker an entry opened, as its confirm button would.
void answer(winMain& w, const QVariant& pValu) {
    if (pValu.typeId() == QMetaType::QFont) {
        QVERIFY(w.diaFont);
        w.diaFont->fFontGet(pValu.value<QFont>());
        return;
    }
    diaColoSkin* pick = w.gColoDial   ? w.diaColoText.data()
                        : w.gBackDial ? w.diaColoBack.data()
                                      : w.diaColoOutl.data();
    QVERIFY(pick);
    pick->fColorGet(pValu.value<QColor>());
}

} // namespace

void tst_display_style::init() {
    QVERIFY(start());
}

void tst_display_style::cleanup() {
    stop();
}

void tst_display_style::styling_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QVariant>("value");      // a colour or font for the picker; none for alignments
    QTest::addColumn<QStringList>("changed"); // "field=values of records 0..4"; other fields stay
    QTest::addColumn<QString>("rowsColo");
    QTest::addColumn<QString>("rowsBack");

    const QVariant none;
    auto row = [](const char* name, const char* entry, const QVariant& value, const QStringList& changed,
                  const char* colo = "#ffffff", const char* back = "#000000") {
        QTest::newRow(name) << QString(entry) << value << changed << QString(colo) << QString(back);
    };
    // The all-lines text colour lives in gRowsColo: the all-lines record keeps its own.
    row("all lines text red", "fRowsColo", QColor("#ff0000"),
        {"colF=#ffffff,#ff0000,#ff0000,#ff0000,#ff0000"}, "#ff0000");
    row("line 3 text green", "fRowsCol3", QColor("#00ff00"), {"colF=#ffffff,#ffffff,#ffffff,#00ff00,#ffffff"},
        "#00ff00");
    row("all lines background blue", "fRowsBack", QColor("#0000ff"),
        {"colB=#0000ff,#0000ff,#0000ff,#0000ff,#0000ff"}, "#ffffff", "#0000ff");
    row("line 2 background", "fRowsBac2", QColor("#123456"), {"colB=#000000,#000000,#123456,#000000,#000000"},
        "#ffffff", "#123456");
    row("all lines outline colour", "fRowsOutl", QColor("#00ffff"),
        {"colO=#00ffff,#00ffff,#00ffff,#00ffff,#00ffff"});
    row("line 4 outline colour", "fRowsOut4", QColor("#ff00ff"),
        {"colO=#ffff00,#ffff00,#ffff00,#ffff00,#ff00ff"});
    // 8 points at least; the height follows for the target line alone: int(2 * 8 / 1.3).
    row("line 2 font of 6 points", "fRowsFon2", QFont("Liberation Sans", 6),
        {"size=22,22,8,22,22", "heig=30,30,12,30,30"});
    row("all lines font of 30 points", "fRowsFont", QFont("Liberation Sans", 30),
        {"size=30,30,30,30,30", "heig=46,46,46,46,46"});
    row("line 3 right", "fRowsHoriRig3", none, {"hori=0,0,0,1,0"});
    row("all lines left", "fRowsHoriLef0", none, {"hori=-1,-1,-1,-1,-1"});
    row("all lines top", "fRowsVertTop0", none, {"vert=1,1,1,1,1"});
    row("line 2 bottom", "fRowsVertBot2", none, {"vert=0,0,-1,0,0"});
}

void tst_display_style::styling() {
    QFETCH(QString, entry);
    QFETCH(QVariant, value);
    QFETCH(QStringList, changed);
    QFETCH(QString, rowsColo);
    QFETCH(QString, rowsBack);
    DisplayControls c(*w);
    for (QRadioButton* b : c.sho)
        b->setChecked(true);
    QHash<QString, QString> before;
    for (const QString& f : kFields)
        before[f] = field(*w, f);

    (w.get()->*entryNamed(entry))();
    if (value.isValid()) answer(*w, value);

    QHash<QString, QString> want = before;
    for (const QString& ch : changed)
        want[ch.section('=', 0, 0)] = ch.section('=', 1);
    for (const QString& f : kFields)
        QCOMPARE(f + " " + field(*w, f), f + " " + want[f]);
    QCOMPARE(w->gRowsColo, rowsColo);
    QCOMPARE(w->gRowsBack, rowsBack);
    QVERIFY(!w->gColoDial && !w->gBackDial && !w->gOutlDial && !w->gFontDial);
    if (value.typeId() == QMetaType::QFont) {
        QCOMPARE(w->gRowsFont.pointSize(), qMax(8, value.value<QFont>().pointSize()));
        QCOMPARE(c.hei[2]->value(), w->objRow2.heig);
    }
    // The drawn boxes have the heights of their records.
    QCOMPARE(w->texRow2->pixmap().height(), w->objRow2.heig);
}

// The next all-lines text colour dialog starts from the last colour chosen, for all lines or one.
void tst_display_style::textColourStartsFromLastChoice() {
    w->fRowsColo();
    QCOMPARE(w->diaColoText->diaColo->currentColor(), QColor("#ffffff"));
    w->diaColoText->fColorGet(QColor("#ff0000"));
    w->fRowsColo();
    QCOMPARE(w->diaColoText->diaColo->currentColor(), QColor("#ff0000"));
    w->diaColoText->fGridClos();
    QVERIFY(!w->gColoDial);
    // A line's dialog starts from that line's own colour.
    w->objRow4.colF = QColor("#336699");
    w->fRowsCol4();
    QCOMPARE(w->diaColoText->diaColo->currentColor(), QColor("#336699"));
    w->diaColoText->fColorGet(QColor("#00ff00"));
    QCOMPARE(w->gRowsColo, QString("#00ff00"));
    w->fRowsColo();
    QCOMPARE(w->diaColoText->diaColo->currentColor(), QColor("#00ff00"));
}

void tst_display_style::pickerToggles_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("all lines background") << "fRowsBack";
    QTest::newRow("line 2 background") << "fRowsBac2";
    QTest::newRow("all lines text colour") << "fRowsColo";
    QTest::newRow("line 4 outline colour") << "fRowsOut4";
    QTest::newRow("all lines font") << "fRowsFont";
    QTest::newRow("line 2 font") << "fRowsFon2";
}

// The same button opens its picker and closes it again, changing nothing; closing by the
// picker's own cancel clears the flag as well. A closed picker does not stay behind.
void tst_display_style::pickerToggles() {
    QFETCH(QString, entry);
    QHash<QString, QString> before;
    for (const QString& f : kFields)
        before[f] = field(*w, f);
    const Entry e = entryNamed(entry);
    auto shown = [this]() -> QWidget* {
        for (QWidget* p :
             {static_cast<QWidget*>(w->diaColoText.data()), static_cast<QWidget*>(w->diaColoBack.data()),
              static_cast<QWidget*>(w->diaColoOutl.data()), static_cast<QWidget*>(w->diaFont.data())})
            if (p && p->isVisible()) return p;
        return nullptr;
    };
    auto anyFlag = [this]() { return w->gColoDial || w->gBackDial || w->gOutlDial || w->gFontDial; };

    (w.get()->*e)();
    QPointer<QWidget> first = shown();
    QVERIFY(first);
    QVERIFY(anyFlag());
    (w.get()->*e)();
    QVERIFY(!anyFlag());
    QVERIFY(!first || !first->isVisible());
    QTRY_VERIFY(!first);

    (w.get()->*e)();
    QPointer<QWidget> second = shown();
    QVERIFY(second && second != first);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(second, &esc);
    QVERIFY(!anyFlag());
    QTRY_VERIFY(!second);

    for (const QString& f : kFields)
        QCOMPARE(field(*w, f), before[f]);
    QCOMPARE(w->gRowsColo, QString("#ffffff"));
    QCOMPARE(w->gRowsBack, QString("#000000"));
}

// The line font button closes only its own picker, never the grid's, and the other way round.
void tst_display_style::lineFontPickerApartFromGrid() {
    w->fGridFontDial();
    QPointer<diaFontSkin> grid = w->diaGridFont;
    w->fRowsFont();
    QPointer<diaFontSkin> line = w->diaFont;
    QVERIFY(grid && line && grid != line);
    w->fRowsFont();
    QVERIFY(!w->gFontDial);
    QVERIFY(w->gGridDial);
    QVERIFY(grid && grid->isVisible());
    w->fRowsFont();
    line = w->diaFont;
    w->fGridFontDial();
    QVERIFY(!w->gGridDial);
    QVERIFY(w->gFontDial);
    QVERIFY(line && line->isVisible());
    // A font chosen in the line picker reaches the lines, not the grid.
    const QFont gridFont = w->gGridFont;
    line->fFontGet(QFont("Liberation Serif", 26));
    QCOMPARE(w->objRow1.font.family(), QString("Liberation Serif"));
    QCOMPARE(w->gGridFont, gridFont);
}

// A picker's answer styles the line it was opened for, even when another line was styled while
// it stood open.
void tst_display_style::answerGoesToTheLineAsked() {
    DisplayControls c(*w);
    for (QRadioButton* b : c.sho)
        b->setChecked(true);
    w->fRowsCol1();
    w->fRowsBac2();
    w->fRowsFon4();
    w->fRowsHoriRig3();
    w->diaColoText->fColorGet(QColor("#ff0000"));
    w->diaColoBack->fColorGet(QColor("#0000ff"));
    w->diaFont->fFontGet(QFont("Liberation Sans", 40));
    QCOMPARE(field(*w, "colF"), QString("#ffffff,#ff0000,#ffffff,#ffffff,#ffffff"));
    QCOMPARE(field(*w, "colB"), QString("#000000,#000000,#0000ff,#000000,#000000"));
    QCOMPARE(field(*w, "size"), QString("22,22,22,22,40"));
    QCOMPARE(field(*w, "heig"), QString("30,30,30,30,61"));
    QCOMPARE(field(*w, "hori"), QString("0,0,0,1,0"));
}

// Thickness 3 for all lines reaches all five records and per-line boxes; line 4's box at 0
// then removes line 4's outline only.
void tst_display_style::outlineAllThenLineFour() {
    DisplayControls c(*w);
    // Wired as the settings window wires them.
    connect(c.outl, &QSpinBox::valueChanged, w.get(), &winMain::fRowsOutlThik);
    connect(c.out[0], &QSpinBox::valueChanged, w.get(), &winMain::fRowsOutlThik);
    for (int n = 1; n <= 4; ++n)
        connect(c.out[n], &QSpinBox::valueChanged, w.get(), &winMain::fShedOutl);

    c.outl->setValue(3);
    QCOMPARE(field(*w, "outl"), QString("3,3,3,3,3"));
    QCOMPARE(w->objRowsOutl.valu, 3);
    for (QSpinBox* s : c.out)
        QCOMPARE(s->value(), 3);
    c.out[4]->setValue(0);
    QCOMPARE(field(*w, "outl"), QString("3,3,3,3,0"));
    QCOMPARE(c.outl->value(), 3);
    QCOMPARE(w->objRowsOutl.valu, 3);
}

// Rotation -5.0 for all lines, then one line's box read back alone.
void tst_display_style::rotationFromTheSpinBoxes() {
    DisplayControls c(*w);
    connect(c.rota, &QDoubleSpinBox::valueChanged, w.get(), &winMain::fRowsRota);
    for (int n = 1; n <= 4; ++n)
        connect(c.rot[n], &QDoubleSpinBox::valueChanged, w.get(), &winMain::fShedRota);
    c.rota->setValue(-5.0);
    QCOMPARE(field(*w, "rota"), QString("-5,-5,-5,-5,-5"));
    QCOMPARE(w->objRowsRota.dval, -5.0);
    for (QDoubleSpinBox* s : c.rot)
        QCOMPARE(s->value(), -5.0);
    c.rot[2]->setValue(1.5);
    QCOMPARE(field(*w, "rota"), QString("-5,-5,1.5,-5,-5"));
    QCOMPARE(c.rota->value(), -5.0);
}

namespace {

bool near(QRgb p, QRgb q, int tol = 40) {
    return qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) <= tol;
}

// Columns [from, to) of the picture that hold a pixel of colour pColo.
int columnsWith(const QImage& img, QRgb pColo, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (near(img.pixel(x, y), pColo)) {
                ++n;
                break;
            }
    return n;
}

} // namespace

// Line 2 styled through the entries (red text with a yellow outline on blue, right aligned)
// is drawn that way on the display at once; line 1 keeps the defaults.
void tst_display_style::styledLineDrawn() {
    DisplayControls c(*w);
    for (int n = 1; n <= 4; ++n)
        w->lineRecord(n).text = "Ww Ww";
    w->fRowsFon2();
    w->diaFont->fFontGet(QFont("Liberation Sans", 26));
    w->fRowsDimH(800); // the font sized the display to the (absent) file's widest line
    w->fRowsCol2();
    w->diaColoText->fColorGet(QColor("#ff0000"));
    w->fRowsBac2();
    w->diaColoBack->fColorGet(QColor("#0000ff"));
    w->fRowsOut2();
    w->diaColoOutl->fColorGet(QColor("#ffff00"));
    c.out[2]->setValue(4);
    w->fShedOutl(4);
    w->fRowsHoriRig2();

    const QImage two = w->texRow2->pixmap().toImage();
    QCOMPARE(two.size(), QSize(800, w->objRow2.heig));
    QVERIFY(w->objRow2.heig > 30);
    // Background everywhere left of the text, ink at the right end only.
    QVERIFY(near(two.pixel(5, 2), qRgb(0, 0, 255), 0));
    QCOMPARE(columnsWith(two, qRgb(255, 0, 0), 0, 600), 0);
    QVERIFY(columnsWith(two, qRgb(255, 0, 0), 600, 800) > 10);
    QVERIFY(columnsWith(two, qRgb(255, 255, 0), 600, 800) > 10);
    QCOMPARE(columnsWith(two, qRgb(255, 255, 0), 0, 600), 0);

    const QImage one = w->texRow1->pixmap().toImage();
    QVERIFY(near(one.pixel(5, 2), qRgb(0, 0, 0), 0));
    QCOMPARE(columnsWith(one, qRgb(255, 255, 0), 0, 800), 0);
    QCOMPARE(columnsWith(one, qRgb(255, 0, 0), 0, 800), 0);
    const int white = columnsWith(one, qRgb(255, 255, 255), 0, 800);
    QVERIFY(white > 10);
    QCOMPARE(columnsWith(one, qRgb(255, 255, 255), 0, 250), 0); // centred, not left
    QCOMPARE(columnsWith(one, qRgb(255, 255, 255), 550, 800), 0);
}

// Every styling button of the settings window opens its family's picker for its own line (and
// closes it again), and every alignment button aligns its own line; the Display tab's buttons
// stand for all lines.
void tst_display_style::settingsWindowReachesEveryEntry() {
    winMain& m = *w;
    QVERIFY(m.diaSett);
    struct Pick {
        QAbstractButton* butt;
        bool* flag;
        int* shed;
        int line;
    };
    QList<Pick> picks{{m.butFont, &m.gFontDial, &m.gFontShed, 0},
                      {m.butTextColo, &m.gColoDial, &m.gColoShed, 0},
                      {m.butTextBack, &m.gBackDial, &m.gBackShed, 0},
                      {m.butRowsOutl, &m.gOutlDial, &m.gOutlShed, 0}};
    const std::array<QAbstractButton*, 5> fon{m.butShedFon0, m.butShedFon1, m.butShedFon2, m.butShedFon3,
                                              m.butShedFon4};
    const std::array<QAbstractButton*, 5> col{m.butShedFor0, m.butShedFor1, m.butShedFor2, m.butShedFor3,
                                              m.butShedFor4};
    const std::array<QAbstractButton*, 5> bac{m.butShedBac0, m.butShedBac1, m.butShedBac2, m.butShedBac3,
                                              m.butShedBac4};
    const std::array<QAbstractButton*, 5> out{m.butShedOut0, m.butShedOut1, m.butShedOut2, m.butShedOut3,
                                              m.butShedOut4};
    for (int n = 0; n <= 4; ++n) {
        picks << Pick{fon[n], &m.gFontDial, &m.gFontShed, n} << Pick{col[n], &m.gColoDial, &m.gColoShed, n}
              << Pick{bac[n], &m.gBackDial, &m.gBackShed, n} << Pick{out[n], &m.gOutlDial, &m.gOutlShed, n};
    }
    for (const Pick& p : picks) {
        QVERIFY(p.butt);
        m.gShed = -1;
        *p.shed = -1;
        p.butt->click();
        QVERIFY2(*p.flag, qPrintable(p.butt->objectName()));
        QCOMPARE(*p.shed, p.line);
        p.butt->click();
        QVERIFY(!*p.flag);
    }

    struct Alig {
        std::array<QAbstractButton*, 5> butt;
        int objRows::*field;
        int value;
    };
    const QList<Alig> aligs{
        {{m.butShedHoL0, m.butShedHoL1, m.butShedHoL2, m.butShedHoL3, m.butShedHoL4}, &objRows::hori, -1},
        {{m.butShedHoC0, m.butShedHoC1, m.butShedHoC2, m.butShedHoC3, m.butShedHoC4}, &objRows::hori, 0},
        {{m.butShedHoR0, m.butShedHoR1, m.butShedHoR2, m.butShedHoR3, m.butShedHoR4}, &objRows::hori, 1},
        {{m.butShedVeT0, m.butShedVeT1, m.butShedVeT2, m.butShedVeT3, m.butShedVeT4}, &objRows::vert, 1},
        {{m.butShedVeC0, m.butShedVeC1, m.butShedVeC2, m.butShedVeC3, m.butShedVeC4}, &objRows::vert, 0},
        {{m.butShedVeB0, m.butShedVeB1, m.butShedVeB2, m.butShedVeB3, m.butShedVeB4}, &objRows::vert, -1},
        {{m.butHoriLeft}, &objRows::hori, -1},
        {{m.butHoriCent}, &objRows::hori, 0},
        {{m.butHoriRigh}, &objRows::hori, 1},
        {{m.butVertTopy}, &objRows::vert, 1},
        {{m.butVertCent}, &objRows::vert, 0},
        {{m.butVertBott}, &objRows::vert, -1},
    };
    for (const Alig& a : aligs) {
        for (int n = 0; n <= 4; ++n) {
            if (!a.butt[n]) continue;
            for (int k = 0; k <= 4; ++k)
                m.lineRecord(k).*a.field = 7;
            a.butt[n]->click();
            for (int k = 0; k <= 4; ++k)
                QCOMPARE(m.lineRecord(k).*a.field, n == 0 || k == n ? a.value : 7);
        }
    }
}

QTEST_MAIN(tst_display_style)
#include "tst_display_style.moc"
