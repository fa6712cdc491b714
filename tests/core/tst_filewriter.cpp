#include "FileWriter.h"
#include "TitlePaths.h"
#include "rights.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The one writer: a file is replaced whole or not at all, on a full, read-only or vanished disk,
// with the system's own reason; names that are not UTF-8 keep their bytes.
namespace {

QByteArray bytesOf(const QString& sPath) {
    QFile oFile(sPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray("<missing>");
}

// Text of a given size whose every line is numbered, so that a cut shows.
QByteArray numbered(qsizetype pSize, char pMark) {
    QByteArray s;
    s.reserve(pSize + 32);
    for (int i = 0; s.size() < pSize; ++i)
        s += pMark + QByteArray::number(i) + "\r\n";
    s.truncate(pSize);
    return s;
}

QStringList entries(const QString& sFold) {
    return QDir(sFold).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class tst_filewriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void replaces();
    void keepsModeAndFollowsLink();
    void reasons_data();
    void reasons();
    void fullDevice();
    void fullDisk_data();
    void fullDisk();
    void namesNotUtf8();
};

void tst_filewriter::initTestCase() {
    std::setlocale(LC_MESSAGES, "C"); // the reasons in the system's own English wording
}

void tst_filewriter::replaces() {
    QTemporaryDir oDir;
    const QString sPath = oDir.filePath("film.srt");
    QString sReason;
    QVERIFY(writeFileWhole(sPath, "old and longer content\r\n", sReason));
    QVERIFY(writeFileWhole(sPath, "new\r\n", sReason));
    QCOMPARE(bytesOf(sPath), QByteArray("new\r\n"));
    QVERIFY(writeFileWhole(sPath, QByteArray(), sReason));
    QCOMPARE(bytesOf(sPath), QByteArray());
    QVERIFY(sReason.isEmpty());
    QCOMPARE(entries(oDir.path()), QStringList({"film.srt"})); // no temporary left
}

void tst_filewriter::keepsModeAndFollowsLink() {
    QTemporaryDir oDir;
    const QString sReal = oDir.filePath("real.cfg");
    const QString sLink = oDir.filePath("link.cfg");
    QString sReason;
    QVERIFY(writeFileWhole(sReal, "first", sReason));
    QVERIFY(::chmod(QFile::encodeName(sReal).constData(), 0640) == 0);
    QVERIFY(QFile::link(sReal, sLink));
    QVERIFY(writeFileWhole(sLink, "second", sReason));
    QCOMPARE(bytesOf(sReal), QByteArray("second"));
    QVERIFY(QFileInfo(sLink).isSymLink());
    struct stat oStat {};
    QVERIFY(::stat(QFile::encodeName(sReal).constData(), &oStat) == 0);
    QCOMPARE(int(oStat.st_mode & 07777), 0640);
}

void tst_filewriter::reasons_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << "readonly"
                                      << "Permission denied";
    QTest::newRow("vanished folder") << "vanished"
                                     << "No such file or directory";
    QTest::newRow("a file where the folder should be") << "file"
                                                       << "Not a directory";
    QTest::newRow("a folder where the file should be") << "folder"
                                                       << "Is a directory";
    QTest::newRow("a full disk") << "full"
                                 << "No space left on device";
    QTest::newRow("a read-only file system") << "rofs"
                                             << "Read-only file system";
}

// The write fails with the system's reason and the earlier file stays as it was.
void tst_filewriter::reasons() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const bool bDisk = kind == "full" || kind == "rofs";
    smalldisk::Disk oDisk(bDisk ? 64 * 1024 : 0);
    if (bDisk && !oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    QTemporaryDir oTemp;
    const QString sFold = bDisk ? oDisk.path() : oTemp.filePath("show");
    QVERIFY(QDir().mkpath(sFold));
    const QString sPath = sFold + "/film.srt";
    const QByteArray oOld = numbered(1700, 'k');
    QString sReason;
    QVERIFY(writeFileWhole(sPath, oOld, sReason));
    QString sTarget = sPath;
    if (kind == "readonly") {
        QVERIFY(QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (kind == "vanished") {
        sTarget = oTemp.filePath("gone/film.srt");
    } else if (kind == "file") {
        sTarget = sPath + "/film.srt";
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(sFold + "/film.cfg"));
        sTarget = sFold + "/film.cfg";
    } else if (kind == "full") {
        QVERIFY(oDisk.fillTo(0));
    } else {
        QVERIFY(oDisk.setReadOnly(true));
    }
    const QStringList lBefore = entries(sFold);
    {
        rights::NoOverride oNoRoot;
        QVERIFY(!writeFileWhole(sTarget, numbered(900, 'n'), sReason));
    }
    QCOMPARE(sReason, reason);
    QFile::setPermissions(sFold, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(bytesOf(sPath), oOld);
    QCOMPARE(entries(sFold), lBefore);
}

// A device that takes no byte: the reason is the system's, never an unknown error.
void tst_filewriter::fullDevice() {
    const int iFd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (iFd < 0) QSKIP("/dev/full is not there");
    QString sReason;
    QVERIFY(writeAllBytes(iFd, QByteArray(), sReason)); // nothing to write is no failure
    QVERIFY(!writeAllBytes(iFd, numbered(100, 'x'), sReason));
    QCOMPARE(sReason, QString("No space left on device"));
    ::close(iFd);
}

void tst_filewriter::fullDisk_data() {
    if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("free");
    const qint64 lSize[] = {0, 1, 1000, 4095, 4096, 4097, 9000, 16384, 16385, 65536, 200000, 1 << 20};
    const qint64 lFree[] = {0, 4096, 12288, 300 * 1024, 2 << 20};
    for (qint64 iFree : lFree)
        for (qint64 iSize : lSize)
            QTest::addRow("%lld bytes, %lld free", iSize, iFree) << iSize << iFree;
}

// Over an earlier file on a disk with little room: the new file whole when it fits, else the
// earlier one byte for byte and "No space left on device"; never a file of its own left behind.
void tst_filewriter::fullDisk() {
    QFETCH(qint64, size);
    QFETCH(qint64, free);
    smalldisk::Disk oDisk(3 << 20);
    if (!oDisk.ok()) QSKIP(qPrintable(oDisk.why()));
    const QString sPath = oDisk.filePath("film.srt");
    const QByteArray oOld = numbered(8900, 'o');
    QString sReason;
    QVERIFY(writeFileWhole(sPath, oOld, sReason));
    QVERIFY(oDisk.fillTo(free));
    const qint64 iFree = oDisk.freeBytes();
    const QByteArray oNew = numbered(size, 'n');
    const bool bDone = writeFileWhole(sPath, oNew, sReason);
    const bool bFits = (size + 4095) / 4096 * 4096 <= iFree;
    QCOMPARE(bDone, bFits);
    if (bDone) {
        QCOMPARE(bytesOf(sPath), oNew);
    } else {
        QCOMPARE(sReason, QString("No space left on device"));
        QCOMPARE(bytesOf(sPath), oOld);
    }
    QCOMPARE(entries(oDisk.path()), QStringList({".filler", "film.srt"}));
}

// "caf\xe9.srt" in a UTF-8 locale: its name survives the way through a QString, so that it is
// read and written as itself, and its settings and log go beside it as "caf\xe9.cfg" and
// "caf\xe9.log"; a path Qt showed with U+FFFD finds it again.
void tst_filewriter::namesNotUtf8() {
    QTemporaryDir oDir;
    const QByteArray sFold = QFile::encodeName(oDir.path()) + "/";
    const QByteArray lNames[] = {
        "caf\xe9.srt",      "\xff\xfe", "ok-\xc3\xa9t\xc3\xa9.srt", "half-\xc3", "\xed\xa0\x80-surrogate",
        "\xc0\xaf-overlong"};
    for (const QByteArray& sName : lNames) {
        const QString sPath = fileNameFromSystem(sFold + sName);
        QCOMPARE(fileSystemName(sPath), sFold + sName);
        QVERIFY(!displayFileName(sPath).contains(QChar(0xDCE9)));
    }
    QCOMPARE(fileNameFromSystem("ok-\xc3\xa9t\xc3\xa9"), QString::fromUtf8("ok-été"));
    QCOMPARE(fileSystemName(QString::fromUtf8("\xf0\x9f\x8e\xac.srt")), QByteArray("\xf0\x9f\x8e\xac.srt"));

    const QString sTitle = fileNameFromSystem(sFold + "caf\xe9.srt");
    QString sReason;
    QVERIFY(writeFileWhole(sTitle, "1\r\n", sReason));
    QVERIFY(writeFileWhole(titleSidePath(sTitle, ".cfg"), "Lang=0\r\n", sReason));
    QVERIFY(isRegularFilePath(sTitle));
    QVERIFY(::access((sFold + "caf\xe9.srt").constData(), F_OK) == 0);
    QVERIFY(::access((sFold + "caf\xe9.cfg").constData(), F_OK) == 0);
    QCOMPARE(displayFileName(sTitle), oDir.path() + QString::fromUtf8("/caf\uFFFD.srt"));

    // As Qt's own dialogs name it; a name that is really U+FFFD stays itself.
    const QString sShown = QFile::decodeName(sFold + "caf\xe9.srt");
    QCOMPARE(resolveFileName(sShown), sTitle);
    const QString sTyped = oDir.path() + QString::fromUtf8("/café.srt");
    QCOMPARE(resolveFileName(sTyped), sTyped); // a new name to save under
    QCOMPARE(resolveFileName(sTyped, true), sTitle);
    QCOMPARE(unlistedNames(oDir.path()),
             QStringList({fileNameFromSystem("caf\xe9.cfg"), fileNameFromSystem("caf\xe9.srt")}));
    QCOMPARE(resolveFileName(oDir.path() + QString::fromUtf8("/caf\uFFFD.log")),
             oDir.path() + QString::fromUtf8("/caf\uFFFD.log"));
    // QTemporaryDir cannot remove what Qt cannot name
    for (const char* sName : {"caf\xe9.srt", "caf\xe9.cfg"})
        QVERIFY(::unlink((sFold + sName).constData()) == 0);
}

QTEST_GUILESS_MAIN(tst_filewriter)
#include "tst_filewriter.moc"
