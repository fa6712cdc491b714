#include "LineWidth.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

// LineWidthCheck::tooWide answers plain Latin lines from their characters' widths added up, without
// shaping them. Its answer must be the full measurement's for every line and every screen width, in
// particular where the quick answer stops deciding (near twice the added-up widths) and where the
// answer changes (at the line's full width).
class tst_linewidth : public QObject {
    Q_OBJECT
private slots:
    void quickAnswerIsTheFullOne_data();
    void quickAnswerIsTheFullOne();
};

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
    const QFont oFont = LineWidthCheck::defaultDisplayFont();
    const QFontMetrics oMetr(oFont);
    const int iFull = oMetr.horizontalAdvance(line);
    int iSum = 0;
    for (const QChar c : line)
        iSum += oMetr.horizontalAdvance(c);
    QList<int> lBasW{3, 1918};
    for (const int iPix : {iFull, 2 * iSum}) {
        const int iAt = int(iPix / 1.25);
        for (int d = -2; d <= 2; ++d)
            if (iAt + d >= 3) lBasW << iAt + d;
    }
    for (const int iBasW : lBasW) {
        const LineWidthCheck oWide(oFont, iBasW);
        const bool bFull = LineWidthCheck::isTooWide(iFull, iBasW);
        QVERIFY2(oWide.tooWide(line) == bFull, qPrintable(QStringLiteral("basW %1").arg(iBasW)));
        QVERIFY2(oWide.tooWide(QStringView(line)) == bFull, qPrintable(QStringLiteral("basW %1").arg(iBasW)));
        QCOMPARE(oWide.displayWidth(line), line.isEmpty() ? 0 : iFull);
    }
}

QTEST_MAIN(tst_linewidth)
#include "tst_linewidth.moc"
