// The keys of the settings file, one row each: what the value is, the range it is held to, its
// built-in value and comment, and how it is read into and written from the window's state.

#include "Velto_settingsKeys.h"

#include "FontWeight.h"
#include "Velto_diaGrid.h"
#include "Velto_diaSkin.h"
#include "Velto_winMain.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QRadioButton>

namespace {

using T = SettingsType;
using R = SettingsRange;

// Plain decimal text without grouping or locale, so that a number is written the same on each
// system. It also makes the digit in the line keys' names, as in Row2Heig.
QString num(int i) {
    return QString::number(i);
}

// Places of the controls count from the operator's screen's corner, the display's from the
// projection screen's, so that a file written on one rig places them alike on another.
QRect oper() {
    // Asked for again on each call rather than kept, so a place is counted from where the
    // operator's screen is at that moment.
    return screens::operatorScreen();
}

// Line 4's top is below the three lines above it.
const char* const kLineTops[] = {"0", "0", "30", "60", "90"};

// The ranges that two keys share: the display's line height and spacing, and each line's own.
constexpr SettingsRange kLineHeight = R::within(0, 100);
// Unlike the height, the spacing may go below zero, down to -20, which brings two lines closer
// together than their heights alone would.
constexpr SettingsRange kLineSpacing = R::within(-20, 200);

} // namespace

// A row holds the key, its reader and its writer. The reader puts a value into the window, the
// writer gives the text for the file, and a null reader marks a key that is only written. The
// order of the rows is the order of the keys in file(). Several readers use what others have set,
// Grid-X the width from Grid-W and Menu-X the one from Menu-W, so a width stands before the place
// worked out from it.
const QList<confGeneralKey>& confKeys::general() {
    // Built on the first call and shared from then on. file() keeps pointers to these rows, so the
    // list has to stay constant. Building it touches no window, so the ranges can be looked up
    // before the grid and the bar exist.
    static const QList<confGeneralKey> kKeys = {
        // The centre follows the frame: written, never read.
        {{"Cent-H", T::Integer, {}, "-1", "center left"},
         nullptr,
         [](const winMain& w) { return num(w.gRowsHcen - w.fRowsScre().x()); }},
        {{"Cent-V", T::Integer, {}, "-1", "center top"},
         nullptr,
         [](const winMain& w) { return num(w.gRowsVcen - w.fRowsScre().y()); }},
        {{"Grid-H", T::Integer, R::deskHeight(), "160", "grid frame height"},
         [](winMain& w, const confValue& v) { w.diaGrid->iH = v.held; },
         [](const winMain& w) { return num(w.diaGrid->iH); }},
        {{"Grid-W", T::Integer, R::deskWidth(), "1278", "grid frame width"},
         [](winMain& w, const confValue& v) { w.diaGrid->iW = v.held; },
         [](const winMain& w) { return num(w.diaGrid->iW); }},
        {{"Grid-X", T::Integer, R::deskWidth(), "-1", "grid frame left"},
         [](winMain& w, const confValue& v) {
             const QRect o = oper();
             // Any negative number, not just -1, means centred. The sign is tested on v.integer,
             // the number as read, because v.held has already been brought into the range. On an
             // operator's screen that starts at 1920 and is 1280 wide, a grid of 1278 lands at
             // 1920 + (1280 - 1278) / 2 = 1921. The writer then saves the offset 1, so the -1 does
             // not survive a save.
             w.diaGrid->iX = v.integer < 0 ? o.x() + (o.width() - w.diaGrid->iW) / 2 : o.x() + v.held;
         },
         [](const winMain& w) { return num(w.diaGrid->iX - oper().x()); }},
        {{"Grid-Y", T::Integer, R::deskHeight(), "-1", "grid frame top"},
         [](winMain& w, const confValue& v) {
             const QRect o = oper();
             // A negative top sets the grid directly on a bar that stands at the bottom edge. With
             // a screen 1080 high, a bar of 40 and a grid of 160 the top is 1080 - 40 - 160 = 880,
             // and the grid ends at 1040, where such a bar begins. The heights are the ones in
             // force when this runs.
             w.diaGrid->iY =
                 v.integer < 0 ? o.y() + o.height() - w.fraMenu->iH - w.diaGrid->iH : o.y() + v.held;
         },
         [](const winMain& w) { return num(w.diaGrid->iY - oper().y()); }},
        {{"GridFontFami", T::Text, {}, "?", "grid font"},
         [](winMain& w, const confValue& v) {
             // A question mark stands for the system's font family, which must be known before
             // this runs. The writer saves the family in use, so the question mark is replaced by
             // a real name at the next save.
             w.gGridFont.setFamily(v.text == "?" ? w.gSystFontFami : v.text);
         },
         [](const winMain& w) { return w.gGridFont.family(); }},
        {{"GridFontSize", T::Integer, R::fixed(8, 16), "9", "grid font size"},
         [](winMain& w, const confValue& v) {
             // Zero or less keeps the present size instead of being raised to the minimum. A
             // positive number is held to the range, so 5 gives 8 and 20 gives 16.
             if (v.integer > 0) w.gGridFont.setPointSize(v.held);
         },
         [](const winMain& w) { return num(w.gGridFont.pointSize()); }},
        {{"JumpBase", T::Decimal, R::decimal(0.1, 1.0), "0.2", "jump base (1/10 sec.)"},
         [](winMain& w, const confValue& v) {
             // The step in force is the one its box shows: rounded to a tenth within the box's
             // range, also when the box showed that value already.
             if (w.spiJumpBase) {
                 w.spiJumpBase->setValue(v.decimal);
                 // Read back here because a spin box reports a change only when its value really
                 // changes; relying on its signal would miss a value equal to the one shown.
                 w.gJumpBase = w.spiJumpBase->value();
             } else {
                 // Without the box the rounding to a tenth is done here: 0.27 becomes 2.7, then 3,
                 // then 0.3.
                 w.fJumpBase(qRound(v.decimal * 10.0) / 10.0);
             }
         },
         [](const winMain& w) { return SettingsFile::jumpText(w.gJumpBase); }},
        {{"Lang", T::Integer, {}, "0", "0=english,1=other (from Velto_Lang.txt)"},
         [](winMain& w, const confValue& v) {
             // Only 1 selects the other language; any other number, such as 2 or -1, falls back to
             // English.
             w.gLang = v.integer == 1 ? 1 : 0;
             // The members may still be null while the buttons already exist under their object
             // names, so those are searched for as well. If neither way finds a button, only gLang
             // is set.
             QRadioButton* rEngl = w.radLangEngl ? w.radLangEngl : w.findChild<QRadioButton*>("radLangEngl");
             QRadioButton* rOthe = w.radLangOthe ? w.radLangOthe : w.findChild<QRadioButton*>("radLangOthe");
             // Only the wanted button is switched on. Qt's radio buttons with the same parent
             // exclude each other, so the other one goes off by itself.
             if (w.gLang == 1 && rOthe) rOthe->setChecked(true);
             if (w.gLang == 0 && rEngl) rEngl->setChecked(true);
         },
         [](const winMain& w) { return num(w.gLang); }},
        {{"MenuLink", T::Flag, {}, "true", "menu linked to grid"},
         [](winMain& w, const confValue& v) {
             // The grid takes the flag in any case, while the bar takes it only once g1rst is off.
             // The writer asks the grid, so saving while the bar is still free does not lose the
             // setting.
             w.diaGrid->bLink = v.flag;
             // Before the first title file the bar stays free.
             if (!w.g1rst) w.fraMenu->bLink = v.flag;
             if (w.butGridLink)
                 w.butGridLink->setIcon(
                     QIcon(QPixmap(v.flag ? ":/Imag/Velto_link_none.png" : ":/Imag/Velto_link_done.png")));
         },
         [](const winMain& w) { return SettingsFile::boolText(w.diaGrid->bLink); }},
        {{"Menu-H", T::Integer, R::deskHeight(), "40", "menu height"},
         [](winMain& w, const confValue& v) { w.fraMenu->iH = v.held; },
         [](const winMain& w) { return num(w.fraMenu->iH); }},
        {{"Menu-W", T::Integer, R::deskWidth(), "-1", "menu width"},
         [](winMain& w, const confValue& v) {
             // The general and built-in settings let the bar take the width of what it shows.
             if (!w.gWork && w.gConf <= 1)
                 w.fMenuAdapt(0);
             else if (w.gWork && w.gConf == 1)
                 w.fMenuAdapt(w.gSrtx ? 2 : 1);
             else
                 w.fraMenu->iW = v.integer < 0 ? v.integer : v.held; // -1 as read
         },
         [](const winMain& w) { return num(w.fraMenu->iW); }},
        {{"Menu-X", T::Integer, R::deskWidth(), "-1", "menu left"},
         [](winMain& w, const confValue& v) {
             const QRect o = oper();
             // With gConf at 0 or 1 the bar is centred even when the file gives a place; only a
             // higher gConf uses the saved offset. Centring needs the bar's final width, so Menu-W
             // has to be applied first. A bar of 800 on a screen 1920 wide starts 560 from its
             // left edge.
             w.fraMenu->iX =
                 v.integer < 0 || w.gConf <= 1 ? o.x() + (o.width() - w.fraMenu->iW) / 2 : o.x() + v.held;
         },
         [](const winMain& w) { return num(w.fraMenu->iX - oper().x()); }},
        {{"Menu-Y", T::Integer, R::deskHeight(), "-1", "menu top"},
         [](winMain& w, const confValue& v) {
             const QRect o = oper();
             // A negative top puts the bar on the bottom edge: 1080 - 40 = 1040. Unlike the left
             // side, a saved top also counts when gConf is 0 or 1.
             w.fraMenu->iY = v.integer < 0 ? o.y() + o.height() - w.fraMenu->iH : o.y() + v.held;
         },
         [](const winMain& w) { return num(w.fraMenu->iY - oper().y()); }},
        // The line keys of lines 0 to 4 are written here.
        {{"RowsHone", T::Integer, kLineHeight, "30", "height of one line", "height of one row"},
         [](winMain& w, const confValue& v) { w.objRowsHeig.valu = v.held; },
         [](const winMain& w) { return num(w.objRowsHeig.valu); }},
        {{"RowsNumb", T::Integer, R::within(1, 4), "4", "number of lines (min=1,max=4)",
          "number of rows (min=1,max=4)"},
         [](winMain& w, const confValue& v) { w.objRowsNumb.valu = v.held; },
         [](const winMain& w) { return num(w.objRowsNumb.valu); }},
        {{"RowsSpac", T::Integer, kLineSpacing, "0", "space between lines", "space between rows"},
         [](winMain& w, const confValue& v) { w.objRowsSpac.valu = v.held; },
         [](const winMain& w) { return num(w.objRowsSpac.valu); }},
        {{"Rows-H", T::Integer, R::deskHeight(), "120", "display frame height", "rows frame height"},
         [](winMain& w, const confValue& v) { w.fraRows->iH = v.held; },
         [](const winMain& w) { return num(w.fraRows->iH); }},
        {{"Rows-W", T::Integer, {}, "-1", "display frame width", "rows frame width"},
         [](winMain& w, const confValue& v) {
             // The row has no range of its own because the limits are known only at run time: the
             // lower one comes from objRowsWidt, set to 100 in fApplInit, the upper one from the
             // screen. That is why the number as read is passed on here, not v.held, and why
             // fApplInit must have run before.
             w.fraRows->iW =
                 SettingsFile::inRange(v.integer, w.objRowsWidt.mini, w.fRowsScreBasW(), w.fRowsScreBasW());
         },
         [](const winMain& w) { return num(w.fraRows->iW); }},
        {{"Rows-X", T::Integer, R::deskWidth(), "1", "display frame left", "rows frame left"},
         [](winMain& w, const confValue& v) { w.fraRows->iX = screens::projectorScreen().x() + v.held; },
         [](const winMain& w) { return num(w.fraRows->iX - w.fRowsScre().x()); }},
        {{"Rows-Y", T::Integer, R::deskHeight(), "1", "display frame top", "rows frame top"},
         [](winMain& w, const confValue& v) { w.fraRows->iY = screens::projectorScreen().y() + v.held; },
         [](const winMain& w) { return num(w.fraRows->iY - w.fRowsScre().y()); }},
        {{"TextSecoItal", T::Flag, {}, "false", "Second text line in italic"},
         [](winMain& w, const confValue& v) {
             w.gSecoItal = v.flag;
             if (v.flag && w.chkSecoItal) w.chkSecoItal->setChecked(true);
         },
         [](const winMain& w) { return SettingsFile::boolText(w.gSecoItal); }},
        {{"TextSecoText", T::Flag, {}, "false", "Single text line displayed on second line"},
         [](winMain& w, const confValue& v) {
             w.gSecoText = v.flag;
             if (v.flag && w.chkSecoText) w.chkSecoText->setChecked(true);
         },
         [](const winMain& w) { return SettingsFile::boolText(w.gSecoText); }},
        {{"WindBack", T::Colour, {}, "#000000", "screen background color"},
         [](winMain& w, const confValue& v) { w.gWindBack = SettingsFile::toScreenColour(v.text); },
         [](const winMain& w) { return w.gWindBack; }},
    };
    return kKeys;
}

const QList<confLineKey>& confKeys::lines() {
    static const QList<confLineKey> kKeys = {
        {{"BackColo", T::Colour, {}, "#000000", "line %1 background color"},
         [](winMain& w, objRows& r, int, const confValue& v) {
             r.colB = SettingsFile::toColour(v.text, w.gRowsBack);
         },
         [](const objRows& r) { return SettingsFile::colourText(r.colB); }},
        {{"FontItal", T::Flag, {}, "false", "     font italic"},
         [](winMain&, objRows& r, int, const confValue& v) { r.font.setItalic(v.flag); },
         [](const objRows& r) { return SettingsFile::boolText(r.font.italic()); }},
        {{"FontName", T::Text, {}, "?", "     font"},
         [](winMain& w, objRows& r, int, const confValue& v) {
             r.font.setFamily(v.text == "?" ? w.gSystFontFami : v.text);
         },
         [](const objRows& r) { return r.font.family(); }},
        {{"FontSize", T::Integer, R::fixed(8, 512), "22", "     font size"},
         [](winMain&, objRows& r, int, const confValue& v) {
             // As with the grid font, zero or less leaves the size alone, while 600 is held to
             // 512.
             if (v.integer > 0) r.font.setPointSize(v.held);
         },
         [](const objRows& r) { return num(r.font.pointSize()); }},
        {{"FontWeig", T::Integer, {}, "50", "     font weight"},
         [](winMain&, objRows& r, int, const confValue& v) {
             // Off the 0..99 scale a weight means nothing; the font keeps its own.
             if (v.integer >= 0 && v.integer <= 99) r.font.setWeight(legacyToWeight(v.integer));
         },
         [](const objRows& r) { return num(weightToLegacy(r.font.weight())); }},
        {{"Heig", T::Integer, kLineHeight, "30", "     height"},
         [](winMain&, objRows& r, int, const confValue& v) {
             r.heig = v.held;
             // savH is set together with heig, so the two agree after a read. Setting heig alone
             // would leave savH with the height from before.
             r.savH = r.heig;
         },
         [](const objRows& r) { return num(r.heig); }},
        {{"Hori", T::Integer, R::fixed(-1, 1), "0", "     alignment hori. (left=-1,center=0,right=1)"},
         [](winMain&, objRows& r, int, const confValue& v) { r.hori = v.held; },
         [](const objRows& r) { return num(r.hori); }},
        {{"Outl", T::Integer, R::fixed(0, 30), "0", "     outline thickness"},
         [](winMain&, objRows& r, int, const confValue& v) { r.outl = v.held; },
         [](const objRows& r) { return num(r.outl); }},
        {{"OutlColo", T::Colour, {}, "#ffff00", "     outline color"},
         [](winMain& w, objRows& r, int, const confValue& v) {
             r.colO = SettingsFile::toColour(v.text, w.gOutlColo);
         },
         [](const objRows& r) { return SettingsFile::colourText(r.colO); }},
        {{"Rota", T::Decimal, R::decimal(-5.0, 5.0), "0", "     rotation"},
         [](winMain&, objRows& r, int, const confValue& v) { r.rota = v.decimal; },
         [](const objRows& r) { return SettingsFile::rotationText(r.rota); }},
        {{"Show", T::Flag, {}, "true", "     shown"},
         [](winMain& w, objRows& r, int line, const confValue& v) {
             r.show = v.flag;
             // A line may have no such button, or not yet; the flag in the record is set either
             // way.
             if (QRadioButton* b = w.shedControls(line).show) b->setChecked(v.flag);
         },
         [](const objRows& r) { return SettingsFile::boolText(r.show); }},
        // Line 4 has no spacing below it.
        {{"Spac", T::Integer, kLineSpacing, "0", "     spacing"},
         [](winMain&, objRows& r, int, const confValue& v) {
             r.spac = v.held;
             // As with the height, the copy follows the value just read.
             r.savS = r.spac;
         },
         [](const objRows& r) { return num(r.spac); },
         nullptr,
         true},
        {{"TextColo", T::Colour, {}, "#ffffff", "     text colour"},
         [](winMain& w, objRows& r, int, const confValue& v) {
             r.colF = SettingsFile::toColour(v.text, w.gRowsColo);
         },
         [](const objRows& r) { return SettingsFile::colourText(r.colF); }},
        {{"Vert", T::Integer, R::fixed(-1, 1), "0", "     alignment vert. (top=1,center=0,bottom=-1)"},
         [](winMain&, objRows& r, int, const confValue& v) { r.vert = v.held; },
         [](const objRows& r) { return num(r.vert); }},
        {{"Widt", T::Integer, {}, "-1", "     width"},
         [](winMain& w, objRows& r, int, const confValue& v) {
             // The limits depend on the screen, as for Rows-W, so the number as read is used here
             // too.
             r.widt =
                 SettingsFile::inRange(v.integer, w.objRowsWidt.mini, w.fRowsScreBasW(), w.fRowsScreBasW());
         },
         [](const objRows& r) { return num(r.widt); }},
        {{"-X", T::Integer, R::deskWidth(), "0", "     left (always 0)"},
         [](winMain&, objRows& r, int, const confValue& v) { r.x = v.held; },
         [](const objRows& r) { return num(r.x); }},
        {{"-Y", T::Integer, R::deskHeight(), "0", "     top"},
         [](winMain&, objRows& r, int, const confValue& v) { r.y = v.held; },
         [](const objRows& r) { return num(r.y); },
         kLineTops},
    };
    return kKeys;
}

QString confKeys::fileKey::value() const {
    if (lineKey && lineKey->values) return QString::fromLatin1(lineKey->values[line]);
    return QString::fromLatin1(key->value);
}

QString confKeys::fileKey::comment() const {
    const QString s = QString::fromLatin1(key->comment);
    return line < 0 ? s : s.arg(line);
}

bool confKeys::fileKey::inBuiltIn() const {
    return !(lineKey && lineKey->noLine4 && line == 4);
}

QString confKeys::fileKey::builtInComment() const {
    // Some keys have a second wording just for the built-in settings, such as "height of one row"
    // for RowsHone. The others use the same comment in both places.
    return key->builtIn ? QString::fromLatin1(key->builtIn) : comment();
}

// Joins the two tables into one flat list in file order. Each entry points to its row in general()
// or lines() instead of copying it, which holds because those lists live as long as the program
// and do not change. The loops must therefore go by reference; a pointer to a loop copy would
// dangle.
const QList<confKeys::fileKey>& confKeys::file() {
    static const QList<fileKey> kFile = [] {
        QList<fileKey> l;
        for (const confGeneralKey& g : general()) {
            // The line keys go in just before RowsHone, line by line, and nowhere else, so
            // renaming or removing that row would drop them all from the file. With 15 general
            // keys before it and 17 keys for each of five lines, they take the positions 15 to 99
            // and RowsHone comes at 100. qstrcmp compares the text, where == would compare
            // addresses.
            if (qstrcmp(g.key.name, "RowsHone") == 0)
                for (int iR = 0; iR <= 4; ++iR)
                    for (const confLineKey& k : lines())
                        l.append({"Row" + num(iR) + QLatin1String(k.key.name), &k.key, iR, nullptr, &k});
            // Line -1 and a null line key mark a general key; value(), comment() and inBuiltIn()
            // go by these two.
            l.append({QLatin1String(g.key.name), &g.key, -1, &g, nullptr});
        }
        return l;
    }();
    return kFile;
}

// Looks a row up by the name in its table, so a line key is asked for as "Outl", not "Row1Outl";
// find() takes the full name. The window uses it at start to get its number ranges from the same
// rows that the file is held to.
const confKey& confKeys::key(QStringView pName) {
    for (const confGeneralKey& g : general())
        if (pName == QLatin1String(g.key.name)) return g.key;
    // Reached only when no general key has the name, so a general key would win if both tables had
    // the same one.
    for (const confLineKey& l : lines())
        if (pName == QLatin1String(l.key.name)) return l.key;
    // An unknown name gives this empty key rather than a null pointer, so the caller can read its
    // fields without a test. Being static, it outlives the call that returns it.
    static const confKey kNone{"", SettingsType::Text, {}, "", ""};
    return kNone;
}

// Takes the full name as it stands in the file and matches it exactly, upper and lower case
// included. The result is null for an unknown name, which the caller has to test for.
const confKeys::fileKey* confKeys::find(QStringView pName) {
    static const QHash<QString, int> kIndex = [] {
        QHash<QString, int> h;
        // The hash holds positions, not pointers, and they stay right because file() does not
        // change once built. Should two entries ever have the same name, the later one would
        // replace the earlier here.
        for (int i = 0; i < file().size(); ++i)
            h.insert(file().at(i).name, i);
        return h;
    }();
    const auto it = kIndex.constFind(pName.toString());
    return it == kIndex.constEnd() ? nullptr : &file().at(*it);
}

// The settings as the program has them built in, made from the tables alone without looking at the
// window. Keys that are only written, such as Cent-H, are included with their built-in value. Of
// the 110 entries in file() only Row4Spac is left out.
QByteArray confKeys::builtInBytes() {
    QString s;
    for (const fileKey& k : file())
        if (k.inBuiltIn()) s += SettingsFile::line(k.name + "=" + k.value(), k.builtInComment());
    return SettingsFile::fileBytes(s);
}
