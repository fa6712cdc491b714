/*
 * Carries file names between raw bytes and QString without loss, and builds the path lookups on
 * that. A byte outside valid UTF-8 travels in a QString as a lone low surrogate:
 * fileNameFromSystem puts it in, and fileSystemName turns it back before a path reaches lstat,
 * stat or opendir. resolveFileName mends a path part by part, matching it against entries read
 * straight from the folder. Nothing is cached, so each call that looks at the disk sees its
 * present state.
 */
#include "TitlePaths.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString titleSidePath(const QString& pTitleFile, const QString& pSuffix) {
    const qsizetype iName = pTitleFile.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype iDot = pTitleFile.lastIndexOf(QLatin1Char('.'));
    // A dot before iName belongs to a folder: in "/show.d/film" iDot is 5 and iName 8, so the
    // whole path is kept. Without a slash iName is 0, and a missing dot (-1) still falls below it.
    const qsizetype iEnd = iDot >= iName ? iDot : pTitleFile.size();
    return pTitleFile.left(iEnd) + pSuffix;
}

bool isSubRipPath(const QString& pTitleFile) {
    const qsizetype iName = pTitleFile.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype iDot = pTitleFile.lastIndexOf(QLatin1Char('.'));
    return iDot >= iName && pTitleFile.mid(iDot + 1).compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0;
}

namespace {

// A path that can serve as a home: absolute and not the root. Whether its settings folder can be
// made there shows when the settings are saved.
QString usableHome(const QString& pPath) {
    if (pPath.isEmpty() || !QDir::isAbsolutePath(pPath)) return QString();
    // Cleaned before the comparison, so that "//" or "/home/.." is also recognised as the root.
    const QString sPath = QDir::cleanPath(pPath);
    return sPath == QLatin1String("/") ? QString() : sPath;
}

} // namespace

QString userHomeFolder() {
    const QString sHome = usableHome(fileNameFromSystem(qgetenv("HOME")));
    if (!sHome.isEmpty()) return sHome;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return usableHome(fileNameFromSystem(QByteArray(pw->pw_dir)));
    return QString();
}

namespace {

constexpr char16_t kEscape = 0xDC00; // byte b (0x80 to 0xFF) stands as kEscape + b

bool isEscape(const QString& s, qsizetype i) {
    const char16_t c = s.at(i).unicode();
    // A low surrogate after a high one is half of a real character: U+1F480 is stored as D83D
    // DC80, and its DC80 must not be taken for byte 0x80.
    return c >= kEscape + 0x80 && c <= kEscape + 0xFF && (i == 0 || !s.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at p[i], 0 when there is none.
int utf8Length(const QByteArray& p, qsizetype i) {
    const uchar c = uchar(p.at(i));
    // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF, so none of
    // them leads a sequence.
    const int iLen = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (iLen == 0 || i + iLen > p.size()) return 0;
    char32_t u = c & (iLen == 2 ? 0x1F : iLen == 3 ? 0x0F : 0x07);
    for (int k = 1; k < iLen; ++k) {
        const uchar d = uchar(p.at(i + k));
        if ((d & 0xC0) != 0x80) return 0;
        u = (u << 6) | (d & 0x3F);
    }
    // Refuses overlong forms and encoded surrogates. ED B2 80 would decode to U+DC80, the escape
    // for byte 0x80, and the way back to bytes would be ambiguous.
    if (iLen == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) return 0;
    if (iLen == 4 && (u < 0x10000 || u > 0x10FFFF)) return 0;
    return iLen;
}

} // namespace

QString fileNameFromSystem(const QByteArray& pName) {
    if (QByteArrayView(pName).isValidUtf8()) return QString::fromUtf8(pName);
    QString sOut;
    sOut.reserve(pName.size());
    qsizetype iRun = 0; // start of the valid bytes not yet decoded
    qsizetype i = 0;
    while (i < pName.size()) {
        if (uchar(pName.at(i)) < 0x80) {
            ++i;
            continue;
        }
        const int iLen = utf8Length(pName, i);
        if (iLen > 0) {
            i += iLen;
            continue;
        }
        sOut += QString::fromUtf8(pName.constData() + iRun, i - iRun);
        // Only one byte is escaped and the scan resumes at the next. In "caf\xe9.srt" E9 asks for
        // two continuation bytes but meets a dot, so "caf", U+DCE9 and ".srt" are joined.
        sOut += QChar(char16_t(kEscape + uchar(pName.at(i))));
        iRun = ++i;
    }
    sOut += QString::fromUtf8(pName.constData() + iRun, pName.size() - iRun);
    return sOut;
}

QByteArray fileSystemName(const QString& pPath) {
    QByteArray sOut;
    qsizetype iRun = 0;
    for (qsizetype i = 0; i < pPath.size(); ++i) {
        if (!isEscape(pPath, i)) continue;
        sOut += QStringView(pPath).sliced(iRun, i - iRun).toUtf8();
        sOut += char(pPath.at(i).unicode() - kEscape);
        iRun = i + 1;
    }
    // After any escape iRun is at least 1, so 0 means there was none.
    if (iRun == 0) return pPath.toUtf8();
    sOut += QStringView(pPath).sliced(iRun).toUtf8();
    return sOut;
}

namespace {

// The names of pFolder's entries that are not UTF-8, as their bytes.
QList<QByteArray> unlistedEntries(const QString& pFolder) {
    QList<QByteArray> lName;
    if (DIR* oDir = ::opendir(fileSystemName(pFolder).constData())) {
        while (const dirent* oEntr = ::readdir(oDir)) {
            const QByteArray sName(oEntr->d_name);
            if (!QByteArrayView(sName).isValidUtf8()) lName << sName;
        }
        ::closedir(oDir);
    }
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(lName.begin(), lName.end());
    return lName;
}

} // namespace

QString resolveFileName(const QString& pPath, bool pLatin1) {
    struct stat oStat {};
    // lstat does not follow links, so a dangling link counts as existing.
    if (pPath.isEmpty() || ::lstat(fileSystemName(pPath).constData(), &oStat) == 0) return pPath;
    const QStringList lPart = pPath.split(QLatin1Char('/'));
    QString sDone;
    for (qsizetype i = 0; i < lPart.size(); ++i) {
        const QString& sPart = lPart.at(i);
        const QString sHead = i == 0 ? QString() : sDone + QLatin1Char('/');
        QString sNext = sHead + sPart;
        if (!sPart.isEmpty() && ::lstat(fileSystemName(sNext).constData(), &oStat) != 0) {
            const QString sFolder = i == 0            ? QStringLiteral(".")
                                    : sDone.isEmpty() ? QStringLiteral("/")
                                                      : sDone;
            QByteArray sFound;
            int iFound = 0;
            for (const QByteArray& sName : unlistedEntries(sFolder)) {
                // Counts every match but keeps the first: "caf\xe8" and "caf\xe9" look alike with
                // U+FFFD, and with two candidates the part stays as given.
                if ((QFile::decodeName(sName) == sPart || (pLatin1 && QString::fromLatin1(sName) == sPart)) &&
                    ++iFound == 1)
                    sFound = sName;
            }
            if (iFound == 1) sNext = sHead + fileNameFromSystem(sFound);
        }
        // The next part is looked up inside the mended folder, not the one first given.
        sDone = sNext;
    }
    return sDone;
}

QStringList unlistedNames(const QString& pFolder) {
    QStringList lName;
    for (const QByteArray& sName : unlistedEntries(pFolder))
        lName << fileNameFromSystem(sName);
    return lName;
}

QString displayFileName(const QString& pPath) {
    QString sOut = pPath;
    for (qsizetype i = 0; i < sOut.size(); ++i)
        if (isEscape(pPath, i)) sOut[i] = QChar::ReplacementCharacter;
    return sOut;
}

bool isRegularFilePath(const QString& pPath) {
    struct stat oStat {};
    return !pPath.isEmpty() && ::stat(fileSystemName(pPath).constData(), &oStat) == 0 &&
           S_ISREG(oStat.st_mode);
}

FileStamp fileStamp(const QString& pPath) {
    // A failed lookup returns the defaults, so two missing files compare equal.
    FileStamp oStamp;
    struct stat oStat {};
    if (pPath.isEmpty() || ::stat(fileSystemName(pPath).constData(), &oStat) != 0) return oStamp;
    oStamp.valid = true;
    oStamp.size = qint64(oStat.st_size);
    // Widened before multiplying, as nanoseconds since the epoch need 64 bits.
    oStamp.modifiedNs = qint64(oStat.st_mtim.tv_sec) * 1000000000 + qint64(oStat.st_mtim.tv_nsec);
    oStamp.device = quint64(oStat.st_dev);
    oStamp.inode = quint64(oStat.st_ino);
    return oStamp;
}
