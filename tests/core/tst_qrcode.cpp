// The QR code of the web remote's address: the smallest version that holds the text, and a
// picture that a reader nobody here wrote (zbar's zbarimg) reads back as the same text.

#include "QrCode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Checks QrCode::encode from two sides. First, the version and module count for lengths on both
// sides of the limits are compared, along with the finder marks and the picture's size. Then whole
// pictures are saved and read back by zbarimg, which covers what the first test cannot see;
// without that program the second test is skipped.
class tst_qrcode : public QObject {
    Q_OBJECT
private slots:
    void versions_data();
    void versions();
    void readBack_data();
    void readBack();
};

// length | version (0: too long)
void tst_qrcode::versions_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("version");
    // The full lengths 14, 180 and 213 are the standard's byte mode capacities at error correction
    // level M.
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("fullest version 1") << 14 << 1;
    QTest::newRow("one more") << 15 << 2;
    QTest::newRow("a loopback address") << 44 << 4;
    QTest::newRow("fullest version 9") << 180 << 9;
    QTest::newRow("version 10") << 181 << 10;
    QTest::newRow("fullest version 10") << 213 << 10;
    QTest::newRow("too long") << 214 << 0;
}

void tst_qrcode::versions() {
    QFETCH(int, length);
    QFETCH(int, version);
    const QrCode q = QrCode::encode(QByteArray(length, 'a'));
    QCOMPARE(q.version(), version);
    QCOMPARE(q.size(), version ? version * 4 + 17 : 0);
    // A text too long gives an empty code of size 0, which has no modules to look at.
    if (!version) return;
    // the three finders, each with its light separator
    for (const QPoint c : {QPoint(3, 3), QPoint(q.size() - 4, 3), QPoint(3, q.size() - 4)}) {
        QVERIFY(q.dark(c.x(), c.y()) && q.dark(c.x() - 3, c.y() - 3) && !q.dark(c.x() - 2, c.y()));
        // The light column lies four modules from the centre, towards the inside: to the right for
        // the left finders, to the left for the right one.
        QVERIFY(!q.dark(c.x() + (c.x() == 3 ? 4 : -4), c.y()));
    }
    // Four light modules on each side add 8: version 1 gives (21 + 8) * 2 = 58 pixels.
    QCOMPARE(q.image(2).size(), QSize((q.size() + 8) * 2, (q.size() + 8) * 2));
}

void tst_qrcode::readBack_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("short") << QByteArray("velto");
    QTest::newRow("loopback address") << QByteArray("http://127.0.0.1:8080/?code=k4tq9wmz2hc7npxa");
    QTest::newRow("a hall's network, IPv6")
        << QByteArray("http://[fd12:3456:789a:1::1234]:65535/?code=k4tq9wmz2hc7npxa");
    QTest::newRow("two blocks (version 5)") << QByteArray(70, 'x');
    QTest::newRow("version information, blocks of two lengths (8)")
        << QByteArray("http://192.168.100.200:8080/?code=").repeated(4);
    QTest::newRow("version 10") << QByteArray("0123456789abcdef").repeated(13);
}

void tst_qrcode::readBack() {
    QFETCH(QByteArray, text);
    const QString sReader = QStandardPaths::findExecutable("zbarimg");
    if (sReader.isEmpty())
        QSKIP("zbarimg is not installed (Debian package zbar-tools): no reader to check with");
    const QrCode q = QrCode::encode(text);
    QVERIFY(q.size() > 0);
    QTemporaryDir dir;
    const QString sPng = dir.filePath("code.png");
    QVERIFY(q.image(4).save(sPng));
    QProcess p;
    // The order counts: all code types are switched off first, then QR alone on.
    p.start(sReader, {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", sPng});
    QVERIFY(p.waitForFinished(30000));
    // The reader ends its output with a newline, so no text here may itself end in white space.
    QCOMPARE(p.readAllStandardOutput().trimmed(), text);
}

QTEST_GUILESS_MAIN(tst_qrcode)
#include "tst_qrcode.moc"
