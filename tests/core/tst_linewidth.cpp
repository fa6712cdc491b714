#include "LineWidth.h"
#include "TitleReader.h"
#include "WidestLines.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// LineMeasurer settles most lines of plain Latin characters from their characters' widths added
// up, without shaping them. Its answers must be the full measurement's for every line and every
// screen width, in particular where the bound stops deciding and where the answer changes (at the
// line's full width); and the readers must hand it every line they store, as stored.
class tst_linewidth : public QObject {
    Q_OBJECT
private slots:
    void quickAnswerIsTheFullOne_data();
    void quickAnswerIsTheFullOne();
    void plainTextLinesMeasuredAsRead();
    void subRipLinesMeasuredInOrder();
    void fontsOnlyForText();
    void fontFreeBoundHoldsInEveryFamily();
};

namespace {

QList<int> entries(const WidestLines& w) {
    QList<int> out;
    for (int i = 0; i < WidestLines::kRanks; ++i)
        out << w.grid[i] << w.leng[i] << w.chars[i] << w.rows[i] << w.colo[i] << w.line[i];
    for (int v : w.colu)
        out << v;
    return out;
}

TitleMetrics defaults(int pBasW, bool pExact = false) {
    return {LineWidth::defaultDisplayFont(), LineWidth::defaultGridFont(), pBasW, pExact};
}

// The display font's size in pixels on this screen.
double displayEm() {
    return LineWidth::defaultDisplayFont().pointSizeF() *
           QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

TitleFileResult readWith(const QByteArray& pBytes, bool pSrt, const TitleMetrics& pMetrics) {
    TitleReadState oState;
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([pMetrics] { return pMetrics; });
    return readTitleBytes(pBytes, pSrt, oState, oOpts);
}

} // namespace

void tst_linewidth::quickAnswerIsTheFullOne_data() {
    QTest::addColumn<QString>("line");
    auto row = [](const char* name, const QString& line) { QTest::newRow(name) << line; };
    row("plain", "Soon it's summer holidays!");
    row("kerning pairs", "AVAVAV To Ty Wa LT VA yo P. F, r. AWAY");
    row("ligatures", "ffi ffl fi office affluent");
    row("accents", QString::fromUtf8("Zürich, naïveté, œuvre, façade, Ærø"));
    row("Latin Extended-B", QString::fromUtf8("ƀ Ǆ ǅ ȸ ɏ Ș ț"));
    row("soft hyphen", QString::fromUtf8("hy\u00ADphen\u00ADated"));
    row("C1 control", QString::fromUtf8("a\u0085b\u009Fc"));
    row("combining accents", QString::fromUtf8("e\u0301e\u0301 n\u0303"));
    row("tab", "a\tb");
    row("Greek", QString::fromUtf8("Καλημέρα κόσμε"));
    row("Hebrew and Arabic", QString::fromUtf8("שלום مرحبا"));
    row("Chinese", QString::fromUtf8("字幕和标题"));
    row("emoji", QString::fromUcs4(U"ok \U0001F600 \U0001F3AD", 7));
    row("wide letters", QString(60, 'W'));
    row("narrow letters", QString(200, 'i'));
    row("blanks", "   ");
    row("one letter", "x");
    // lines as they come in title files: a few words, accents, punctuation
    static const char* const kWords[] = {"le",    "café", "était",  "señor", "über",   "œuvre", "déjà",
                                         "night", "-",    "garçon", "voilà", "!",      "Ærø",   "WWW",
                                         "...",   "AV",   "ffi",    "you",   "(aside)"};
    quint32 uSeed = 4711;
    for (int iLine = 0; iLine < 120; ++iLine) {
        QString sLine;
        const int nWords = 1 + iLine % 14;
        for (int w = 0; w < nWords; ++w) {
            uSeed = uSeed * 1664525u + 1013904223u;
            if (w) sLine += ' ';
            sLine += QString::fromUtf8(kWords[(uSeed >> 8) % (sizeof(kWords) / sizeof(kWords[0]))]);
        }
        QTest::newRow(qPrintable(QStringLiteral("words %1").arg(iLine))) << sLine;
    }
}

void tst_linewidth::quickAnswerIsTheFullOne() {
    QFETCH(QString, line);
    const QFont oFont = LineWidth::defaultDisplayFont();
    const QFontMetrics oMetr(oFont);
    const int iFull = line.isEmpty() ? 0 : oMetr.horizontalAdvance(line);
    LineWidth oWidth(oFont);
    QCOMPARE(oWidth.exact(line), iFull);
    const int iBound = oWidth.bound(line);
    QVERIFY2(iBound == -1 || iBound >= iFull,
             qPrintable(QStringLiteral("bound %1, full %2").arg(iBound).arg(iFull)));
    const int iFree = linerule::fontFreeBound(line, displayEm());
    QVERIFY2(iFree == -1 || iFree >= iFull,
             qPrintable(QStringLiteral("bound without fonts %1, full %2").arg(iFree).arg(iFull)));

    // Screen widths around the line's own width and around its bound; the line measured as the
    // only one, and after nine wider lines, where only the bound decides.
    QList<int> lBasW{3, 1918};
    for (const int iPix : {iFull, iBound}) {
        const int iAt = LineWidth::displayLength(iPix);
        for (int d = -2; d <= 2; ++d)
            if (iAt + d >= 3) lBasW << iAt + d;
    }
    const QString sWide(80, QLatin1Char('W'));
    for (const int iBasW : lBasW) {
        for (const bool bAfterWider : {false, true}) {
            WidestLines oQuick, oFull;
            LineMeasurer oQuickM(defaults(iBasW)), oFullM(defaults(iBasW, true));
            if (bAfterWider) {
                for (int r = 1; r <= 9; ++r) {
                    oQuickM.measure(sWide + QString(r, 'W'), sWide + QString(r, 'W'), r, r, 3, &oQuick);
                    oFullM.measure(sWide + QString(r, 'W'), sWide + QString(r, 'W'), r, r, 3, &oFull);
                }
            }
            const QString sWhere =
                QStringLiteral("basW %1%2").arg(iBasW).arg(bAfterWider ? ", after wider" : "");
            const bool bFull = LineWidth::isTooWide(iFull, iBasW);
            QVERIFY2(oFullM.measure(line, line, 10, 10, 4, &oFull) == bFull, qPrintable(sWhere));
            QVERIFY2(oQuickM.measure(line, line, 10, 10, 4, &oQuick) == bFull, qPrintable(sWhere));
            QVERIFY2(oQuickM.measure(line, line, 10, 10, 4, nullptr) == bFull, qPrintable(sWhere));
            QCOMPARE(entries(oQuick), entries(oFull));
        }
    }
}

// A .txt line is measured on its part as read (the blanks inside kept), in the grid font as
// formatted; the ranking names its file line and column.
void tst_linewidth::plainTextLinesMeasuredAsRead() {
    const TitleMetrics oMetr = defaults(1918, true);
    const TitleFileResult oRead = readWith("x\\y\\z\\w\\fifth\n<i>( a \\bb</i>\n", false, oMetr);
    const QFontMetrics fmGrid(oMetr.grid), fmDisp(oMetr.display);
    const WidestLines& w = oRead.widest;
    QCOMPARE(w.rows[0], 2);
    QCOMPARE(w.line[0], 2);
    QCOMPARE(w.colo[0], 3);
    QCOMPARE(w.chars[0], 3); // "( a": as read, not as formatted ("(a")
    QCOMPARE(w.leng[0], LineWidth::displayLength(fmDisp.horizontalAdvance("( a")));
    QCOMPARE(w.grid[0], fmGrid.horizontalAdvance("<i>(a</i>"));
    QCOMPARE(w.colu[1], fmGrid.horizontalAdvance("<i>bb</i>"));
    QCOMPARE(w.colu[3], fmGrid.horizontalAdvance("w")); // the fifth part is not stored, nor measured
    QVERIFY(oRead.problems.isEmpty());
}

// A .srt title's four columns are measured when the title is stored; a too wide line is listed in
// its place among the other problems, under its title number.
void tst_linewidth::subRipLinesMeasuredInOrder() {
    const QByteArray sFile = "1\n00:00:01,000 --> 00:00:02,000\n<b>wide wide</b>\n\n"
                             "3\n00:00:03,000 --> 00:00:04,000\nx\n";
    const QFont oFont = LineWidth::defaultDisplayFont();
    const int iWide = QFontMetrics(oFont).horizontalAdvance("wide wide");
    const TitleMetrics oMetr = {oFont, LineWidth::defaultGridFont(), LineWidth::displayLength(iWide) - 1};
    const TitleFileResult oRead = readWith(sFile, true, oMetr);
    QCOMPARE(oRead.problemList(),
             (QStringList{"1 - Line is too wide", "2 (file line 5) - Title number · read: 3, expected: 2"}));
    QVERIFY(oRead.warn);
    const WidestLines& w = oRead.widest;
    QCOMPARE((QList<int>{w.rows[0], w.line[0], w.colo[0], w.chars[0]}), (QList<int>{1, 1, 3, 9}));
    QCOMPARE((QList<int>{w.rows[1], w.line[1], w.colo[1], w.chars[1]}), (QList<int>{2, 3, 3, 1}));
    QCOMPARE(w.grid[0], QFontMetrics(oMetr.grid).horizontalAdvance("<b>wide wide</b>"));
    QCOMPARE(w.leng[2], 0);
}

// The fonts are asked for once, at the first line with text, and never for a file without any.
void tst_linewidth::fontsOnlyForText() {
    int iAsked = 0;
    TitleReadOptions oOpts;
    oOpts.measurer = measureLines([&iAsked] {
        ++iAsked;
        return defaults(1918);
    });
    TitleReadState oState;
    readTitleBytes("\n  \n\\\n", false, oState, oOpts);
    readTitleBytes("1\n00:00:01,000 --> 00:00:02,000\n\n", true, oState, oOpts);
    QCOMPARE(iAsked, 0);
    const TitleFileResult oRead = readTitleBytes("a\nb\\c\n", false, oState, oOpts);
    QCOMPARE(iAsked, 1);
    QVERIFY(oRead.widest.leng[1] > 0);
    // without a measurer nothing is measured
    const TitleFileResult oBare = readTitleBytes("a\nb\\c\n", false, oState);
    QCOMPARE(entries(oBare.widest), entries(WidestLines()));
}

// The bound from the characters alone holds for every character it accepts in every family
// installed, in the display font's size and in its bold and italic faces: no such character
// advances further than its share of the bound without the shaping headroom.
void tst_linewidth::fontFreeBoundHoldsInEveryFamily() {
    const double dEm = displayEm();
    const int iNone = linerule::fontFreeBound(QString(), dEm);
    QCOMPARE(linerule::fontFreeBound(QStringLiteral("a\tb"), dEm), -1);
    QCOMPARE(linerule::fontFreeBound(QString::fromUtf8("字"), dEm), -1);
    const QStringList lFamily = QFontDatabase::families();
    QVERIFY(!lFamily.isEmpty());
    for (const QString& sFamily : lFamily) {
        for (int iFace = 0; iFace < 3; ++iFace) {
            QFont oFont(sFamily, LineWidth::defaultDisplayFont().pointSize());
            oFont.setBold(iFace == 1);
            oFont.setItalic(iFace == 2);
            const QFontMetricsF oMetr(oFont);
            for (char16_t u = 0x20; u < 0x250; ++u) {
                const QString sChar(QChar{u});
                const int iBound = linerule::fontFreeBound(sChar, dEm);
                if (iBound < 0) continue;
                // the share of one character: the bound less its constant part, without the tenth
                const double dShare = (iBound - iNone) / 1.1;
                QVERIFY2(oMetr.horizontalAdvance(sChar) <= dShare,
                         qPrintable(QStringLiteral("%1 face %2: U+%3 advances %4, its share is %5")
                                        .arg(sFamily)
                                        .arg(iFace)
                                        .arg(int(u), 4, 16, QLatin1Char('0'))
                                        .arg(oMetr.horizontalAdvance(sChar))
                                        .arg(dShare)));
            }
        }
    }
}

QTEST_MAIN(tst_linewidth)
#include "tst_linewidth.moc"
