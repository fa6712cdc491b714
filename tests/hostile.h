#pragma once

// The hostile inputs a show must survive, written at run time into a folder: title files whose
// markup, length or bytes are made to stall a reader or a renderer, files that are no files
// (devices, FIFOs), settings beyond every range, help documents and a language file that try to
// load what they should not. Shared by the hostile corpus test and the stepping benchmark.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>

namespace hostile {

// A title file, or a path standing where one should be.
struct Title {
    QString name; // file name in the folder
    QString
        problem; // a text among the file's problems (velto-check and file info), or the reason it is refused
    bool refused = false; // not a file that can be read at all (velto-check exit status 2)
};

// A plain title around the hostile one, so that stepping draws it ahead and steps onto and off it.
inline QByteArray aroundTxt(const QByteArray& pLine) {
    return "A plain title before\n" + pLine + "\nA plain title after\n";
}

inline QByteArray aroundSrt(const QByteArray& pLine) {
    return "1\n00:00:01,000 --> 00:00:02,000\nA plain title before\n\n"
           "2\n00:00:03,000 --> 00:00:04,000\n" +
           pLine +
           "\n\n"
           "3\n00:00:05,000 --> 00:00:06,000\nA plain title after\n";
}

inline bool write(const QString& pPath, const QByteArray& pBytes) {
    QFile f(pPath);
    return f.open(QIODevice::WriteOnly) && f.write(pBytes) == pBytes.size();
}

// A file of pSize bytes of pByte, written a part at a time.
inline bool writeRun(const QString& pPath, const QByteArray& pHead, qint64 pSize, char pByte,
                     const QByteArray& pTail) {
    QFile f(pPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(pHead) != pHead.size()) return false;
    const QByteArray oPart(1 << 20, pByte);
    for (qint64 iLeft = pSize; iLeft > 0; iLeft -= oPart.size())
        if (f.write(oPart.constData(), qMin<qint64>(iLeft, oPart.size())) < 0) return false;
    return f.write(pTail) == pTail.size();
}

const QString kDeep = QStringLiteral("more than 32 styles open or 256 style tags");
const QString kCut = QStringLiteral("line cut at 4000 characters");

// Writes every hostile title file into pFolder and returns them; pBig false leaves out the files
// of tens and hundreds of megabytes.
inline QList<Title> writeTitles(const QString& pFolder, bool pBig = true) {
    const QDir d(pFolder);
    QList<Title> l;
    auto add = [&](const QString& pName, const QByteArray& pBytes, const QString& pProblem) {
        if (write(d.filePath(pName), pBytes)) l.append({pName, pProblem});
    };
    const QByteArray oFonts = QByteArray("<font color=red>").repeated(100000) + "deep red";
    const QByteArray oBoldItal = QByteArray("<b><i>").repeated(100000) + "never closed";
    add("fonts-nested.txt", aroundTxt(oFonts), kDeep);
    add("fonts-nested.srt", aroundSrt(oFonts), kDeep);
    add("bold-italic-unclosed.txt", aroundTxt(oBoldItal), kDeep);
    add("bold-italic-unclosed.srt", aroundSrt(oBoldItal), kDeep);
    add("bold-closed-nested.txt",
        aroundTxt(QByteArray("<b>").repeated(50000) + "x" + QByteArray("</b>").repeated(50000)), kDeep);
    add("tags-open-close.txt", aroundTxt(QByteArray("<i></i>").repeated(100000) + "x"), kDeep);
    add("cues.txt", aroundTxt(QByteArray("<cue>").repeated(200000) + "after the cues"), kCut);
    add("angles.txt", aroundTxt(QByteArray("<").repeated(1 << 20)), kCut);
    add("ampersands.txt", aroundTxt(QByteArray("&amp;").repeated(200000)), kCut);
    add("pictures.txt",
        aroundTxt(
            "<img src=\"/dev/zero\"><img src=\"fifo.png\"> a picture <img src=http://127.0.0.1:9/x.png>"),
        "");
    add("html.srt",
        aroundSrt("<table><tr><td><a href=\"file:///dev/zero\">link</a></td></tr></table><style>p{}</style>"),
        "");
    add("empty.srt", QByteArray(), "no titles");
    add("empty.txt", QByteArray(), "no titles");
    add("one-megabyte-line.txt", aroundTxt(QByteArray(1 << 20, 'w')), kCut);
    if (pBig) {
        const QByteArray oPlain = aroundTxt(QByteArray());
        if (writeRun(d.filePath("line-50mb.txt"), "A plain title before\n", 50 << 20, 'w',
                     "\nA plain title after\n"))
            l.append({"line-50mb.txt", kCut});
        if (writeRun(d.filePath("line-50mb.srt"),
                     "1\n00:00:01,000 --> 00:00:02,000\nbefore\n\n2\n00:00:03,000 --> 00:00:04,000\n",
                     50 << 20, 'w', "\n\n3\n00:00:05,000 --> 00:00:06,000\nafter\n"))
            l.append({"line-50mb.srt", kCut});
        if (writeRun(d.filePath("nul-255mb.txt"), "before\n", 255LL << 20, '\0', "\nafter\n"))
            l.append({"nul-255mb.txt", kCut});
        // beyond what a title file may be: refused before it is read (a sparse file)
        QFile f(d.filePath("too-large.srt"));
        if (f.open(QIODevice::WriteOnly) && f.resize(300LL << 20)) l.append({"too-large.srt", "", true});
    }
    ::mkfifo(QFile::encodeName(d.filePath("fifo.srt")).constData(), 0600);
    l.append({"fifo.srt", "Not a regular file", true});
    QFile::link("/dev/zero", d.filePath("zero.srt"));
    l.append({"zero.srt", "Not a regular file", true});
    QFile::link("/dev/urandom", d.filePath("random.txt"));
    l.append({"random.txt", "Not a regular file", true});
    ::mkfifo(QFile::encodeName(d.filePath("fifo.png")).constData(), 0600);
    return l;
}

// Settings beyond every range, as the file settings of pTitle (its name with ".cfg").
inline QByteArray settingsBeyondRanges() {
    QByteArray s;
    for (const char* k : {"Outl", "FontSize", "Heig", "Spac", "Widt", "Hori", "Vert", "-X", "-Y"})
        for (int iR = 0; iR <= 4; ++iR)
            s += "Row" + QByteArray::number(iR) + k + "=100000\r\n";
    for (int iR = 0; iR <= 4; ++iR)
        s += "Row" + QByteArray::number(iR) + "Rota=1e300\r\n";
    for (const char* k : {"Grid-H", "Grid-W", "Grid-X", "Grid-Y", "GridFontSize", "Menu-H", "Menu-W",
                          "Menu-X", "Menu-Y", "Rows-H", "Rows-W", "Rows-X", "Rows-Y", "RowsHone", "RowsSpac"})
        s += QByteArray(k) + "=2147483647\r\n";
    s += "JumpBase=1e300\r\nWindBack=" + QByteArray(1 << 20, '#') + "\r\n";
    return s;
}

// A help document and what it reaches for; the reason its message gives ("" for none).
struct Help {
    QString name;
    QByteArray html;
    QString reason;
};

inline QList<Help> helpDocuments() {
    return {
        {"picture of /dev/zero", "<p>Own help</p><img src=\"/dev/zero\"><p>after</p>", ""},
        {"picture of a FIFO", "<p>Own help</p><img src=\"fifo.png\"><p>after</p>", ""},
        {"pictures far away",
         "<p>Own help</p><img src=\"http://127.0.0.1:9/x.png\"><img src=\"../../etc/x.png\">", ""},
        {"style sheet of /dev/zero",
         "<html><head><link rel=stylesheet href=\"/dev/zero\"></head><body><p>Own help</p></body></html>",
         ""},
        {"20,000 nested tables", QByteArray("<table><tr><td>").repeated(20000) + "deep",
         "Tables nested more than 4 deep"},
        {"100,000 nested bold", QByteArray("<b>").repeated(100000) + "deep",
         "Elements nested more than 48 deep"},
        {"larger than a manual", QByteArray(3 << 20, 'x'), "File too large (3 MB, more than 2 MB)"},
    };
}

// A language file whose texts try the same as the help document.
inline QByteArray languageFile() {
    auto entry = [](const char* k, const char* t) { return QByteArray(k).leftJustified(20, ' ') + t + "\n"; };
    return "[Hostile]\n" + entry("butExit", "<img src=\"/dev/zero\">Quit") +
           entry("butHelp", "Help<img src=fifo.png>") +
           entry("labTextFont", "<table><tr><td><img src=/dev/zero>") +
           entry("labClok", "<b><i><u><font color=red>" + QByteArray("<b>").repeated(30) + "clock") +
           entry("texRowsText", QByteArray("<").repeated(99));
}

} // namespace hostile
