/*
 * Checks HelpDocument against a folder of real files, links and special files made once on disk,
 * and against HTML strings made in memory. The resource and drawing tests share that folder and
 * only read it, so it must be complete before the first of them runs. Each table of rows feeds the
 * test of the same name, which asks the document for one resource or one verdict and compares the
 * answer. The drawing test puts several of the same files into one page and paints it.
 */
#include "HelpDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The help window's document: what it loads and from where, and which HTML it refuses.
class tst_helpdocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resources_data();
    void resources();
    void pageWithRefusedPicturesDraws();
    void checkHtml_data();
    void checkHtml();

private:
    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir box;
    QString sHelp; // the folder of the help document, inside box
};

namespace {

// The files get different sizes, so the size of a loaded image tells which one was read.
QByteArray pngBytes(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray oBytes;
    QBuffer oBuff(&oBytes);
    oBuff.open(QIODevice::WriteOnly);
    img.save(&oBuff, "PNG");
    return oBytes;
}

bool write(const QString& pPath, const QByteArray& pBytes) {
    QFile f(pPath);
    return f.open(QIODevice::WriteOnly) && f.write(pBytes) == pBytes.size();
}

} // namespace

// Qt Test runs this before the other tests and skips them if a check here fails.
void tst_helpdocument::initTestCase() {
    QVERIFY(box.isValid());
    sHelp = box.path() + "/help";
    QVERIFY(QDir().mkpath(sHelp + "/pics"));
    QVERIFY(write(sHelp + "/beside.png", pngBytes(7, 5)));
    QVERIFY(write(sHelp + "/pics/below.png", pngBytes(3, 2)));
    QVERIFY(write(box.path() + "/outside.png", pngBytes(4, 4)));
    QVERIFY(write(sHelp + "/look.css", "p { color: red; }"));
    QVERIFY(write(sHelp + "/not a picture.png", "plain text"));
    QFile big(sHelp + "/big.png");
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the limit, reached by setting the length instead of writing the bytes.
    QVERIFY(big.resize(HelpDocument::kHelpResourceBytes + 1));
    big.close();
    // Opening a FIFO to read blocks until a writer appears, and none ever does, so a loader that
    // simply opened it would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(sHelp + "/fifo.png").constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", sHelp + "/zero.png"));
    // The target is a valid 4 by 4 picture, so following this link would show as that size, not as
    // 1 by 1.
    QVERIFY(QFile::link(box.path() + "/outside.png", sHelp + "/link out.png"));
    QVERIFY(QFile::link(sHelp + "/beside.png", sHelp + "/link in.png"));
}

// An image is always a picture: the one found, or a transparent pixel in place of anything
// refused (given nothing, the text engine would open the file by its name itself).
void tst_helpdocument::resources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // of the picture; (1, 1) where it is refused
    // No picture in the folder is 1 by 1, so this size can only mean a refusal.
    const QSize none(1, 1);
    QTest::newRow("beside") << "beside.png" << QSize(7, 5);
    QTest::newRow("below") << "pics/below.png" << QSize(3, 2);
    QTest::newRow("a link within the folder") << "link%20in.png" << QSize(7, 5);
    // FILE and OUTSIDE are words that resources() replaces with paths inside the temporary folder.
    QTest::newRow("beside, as a file address") << "FILE" << QSize(7, 5);
    QTest::newRow("inline") << "data:image/png;base64," + QString::fromLatin1(pngBytes(2, 9).toBase64())
                            << QSize(2, 9);
    QTest::newRow("above the folder") << "../outside.png" << none;
    QTest::newRow("an absolute path outside") << "OUTSIDE" << none;
    QTest::newRow("a link leading out") << "link%20out.png" << none;
    QTest::newRow("a device") << "/dev/zero" << none;
    QTest::newRow("a link to a device") << "zero.png" << none;
    QTest::newRow("a FIFO, at once") << "fifo.png" << none;
    QTest::newRow("larger than a picture may be") << "big.png" << none;
    QTest::newRow("no picture") << "not%20a%20picture.png" << none;
    QTest::newRow("missing") << "nothing.png" << none;
    QTest::newRow("a network address") << "http://127.0.0.1:9/x.png" << none;
    QTest::newRow("another scheme") << "ftp://127.0.0.1/x.png" << none;
}

void tst_helpdocument::resources() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    if (name == "FILE") name = QUrl::fromLocalFile(sHelp + "/beside.png").toString();
    if (name == "OUTSIDE") name = box.path() + "/outside.png";
    HelpDocument oDoc(sHelp);
    const QVariant v = oDoc.resourceFor(QTextDocument::ImageResource, QUrl(name));
    // The type is checked first, since a variant of another type could turn into an empty image
    // and hide what was really returned.
    QCOMPARE(v.userType(), QMetaType::QImage);
    QCOMPARE(v.value<QImage>().size(), size);
}

// A page naming refused pictures and style sheets is laid out and drawn at once; beside the
// built-in document only the program's resources count.
void tst_helpdocument::pageWithRefusedPicturesDraws() {
    HelpDocument oDoc(sHelp);
    oDoc.setTextWidth(400);
    oDoc.setHtml("<html><head><link rel=stylesheet href=/dev/zero></head><body>"
                 "<p>Start</p><img src=\"/dev/zero\"><img src=\"fifo.png\"><img src=\"zero.png\">"
                 "<img src=\"beside.png\"><p style=\"background-image:url(fifo.png)\">End</p></body></html>");
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    oDoc.drawContents(&p);
    p.end();
    // "End" comes after all the refused pictures, so finding it shows that the page was read to
    // its last paragraph.
    QVERIFY(oDoc.toPlainText().contains("End"));
    QCOMPARE(oDoc.resourceFor(QTextDocument::StyleSheetResource, QUrl("look.css")).toString(),
             "p { color: red; }");
    QCOMPARE(oDoc.resourceFor(QTextDocument::StyleSheetResource, QUrl("/dev/zero")).toString(), QString());

    // The file asked for exists and loads as 7 by 5 from the folder document, so 1 by 1 here comes
    // from the document's base alone.
    HelpDocument oBuilt(":/Help");
    QCOMPARE(
        oBuilt.resourceFor(QTextDocument::ImageResource, QUrl(sHelp + "/beside.png")).value<QImage>().size(),
        QSize(1, 1));
}

void tst_helpdocument::checkHtml_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("reason"); // empty: shown
    const QString sDeep = "Elements nested more than 48 deep";
    const QString sTables = "Tables nested more than 4 deep";
    // Holds what could upset a count of open tags: a ">" in a style sheet, tags within a comment,
    // and p, li, br and img without end tags.
    QTest::newRow("a manual") << "<!DOCTYPE html><html><head><style>td > b { x: 1 }</style></head><body>"
                                 "<!-- <div><div><div> --><table><tr><td><p>One<br><p>Two<img src=a.png>"
                                 "<ul><li>a<li>b</ul></td></tr></table></body></html>"
                              << "";
    QTest::newRow("48 nested") << QString("<div>").repeated(48) + "x"
                               << "";
    QTest::newRow("49 nested") << QString("<div>").repeated(49) + "x" << sDeep;
    QTest::newRow("100,000 unclosed bold") << QString("<b>").repeated(100000) << sDeep;
    QTest::newRow("closed again and again") << QString("<b>x</b>").repeated(10000) << "";
    // If open rows and cells added up, this would be 10,001 deep; as each new row ends the one
    // before, it stays at three.
    QTest::newRow("rows and cells close themselves")
        << "<table>" + QString("<tr><td>x").repeated(5000) + "</table>"
        << "";
    QTest::newRow("four tables deep") << QString("<table><tr><td>").repeated(4) << "";
    // Each round opens three elements, so the fifth table is the 13th element and the table limit
    // is met long before the depth of 48.
    QTest::newRow("20,000 nested tables") << QString("<table><tr><td>").repeated(20000) << sTables;
    QTest::newRow("self-closed") << QString("<span/>").repeated(100) << "";
    QTest::newRow("larger than a manual")
        << QString(HelpDocument::kHelpFileBytes + 1, 'x') << "Larger than 2 MB";
}

void tst_helpdocument::checkHtml() {
    QFETCH(QString, html);
    QFETCH(QString, reason);
    QString sWhy;
    QCOMPARE(HelpDocument::checkHtml(html, sWhy), reason.isEmpty());
    // Accepted HTML must also leave the reason empty.
    QCOMPARE(sWhy, reason);
}

QTEST_MAIN(tst_helpdocument)
#include "tst_helpdocument.moc"
