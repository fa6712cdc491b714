#include "TextArena.h"

#include <QtTest>

// The text arena gives back every text exactly as written, whatever its characters and wherever it
// lands in the block, and keeps a Latin-1 text in a byte a character.
class tst_textarena : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
};

void tst_textarena::roundTrip_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("wide");
    QTest::newRow("ASCII and Latin-1, a byte a character")
        << QStringList{"00:00:01,000", QString::fromUtf8("Été à Zürich"), QString::fromUtf8("\u00ff\u00a0")}
        << QList<bool>{false, false, false};
    // a wide text after a text of odd length starts on an odd byte
    QTest::newRow("wide after odd") << QStringList{"abc", QString::fromUtf8("Ωμέγα"), "x",
                                                   QString::fromUtf8("\u0100")}
                                    << QList<bool>{false, true, false, true};
    QTest::newRow("surrogate pairs and a lone surrogate")
        << QStringList{QString::fromUtf8("😀 smile"), "t", QString(QChar(0xd800)) + "a",
                       QString(QChar(0xdfff))}
        << QList<bool>{true, false, true, true};
    QTest::newRow("empty between texts") << QStringList{"a", QString(), "b", QString::fromUtf8("文字")}
                                         << QList<bool>{false, false, false, true};
}

void tst_textarena::roundTrip() {
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, wide);
    TextArena a;
    a.reserve(2);
    QList<TextArena::Span> lSpan;
    for (const QString& s : texts) {
        TextArena::Span o;
        QVERIFY(a.append(s, o));
        lSpan << o;
    }
    a.squeeze();
    qsizetype iBytes = 0; // a byte a Latin-1 character, two any other
    for (int i = 0; i < texts.size(); ++i)
        iBytes += texts[i].size() * (wide[i] ? 2 : 1);
    QCOMPARE(a.bytes(), iBytes);
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(lSpan[i].wide, wide[i]);
        const QString sBack = a.text(lSpan[i]);
        QCOMPARE(sBack, texts[i]);
        QCOMPARE(sBack.isEmpty(), texts[i].isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_textarena)
#include "tst_textarena.moc"
