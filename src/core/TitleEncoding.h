#pragma once

#include "BoundedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// The character encoding of a title file, decided from its bytes.
//
// A byte order mark decides (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE; UTF-32 LE is tested before
// UTF-16 LE, whose mark it starts with). Without one, a file that is valid UTF-8 and holds at least
// one byte of 0x80 or above is UTF-8; so is a file whose well-formed multi-byte sequences are at
// least four in five of its non-ASCII ones (a damaged UTF-8 file: each bad sequence reads as U+FFFD
// and is counted in invalid; legacy text almost never forms such sequences by chance). Pure ASCII is
// the 8-bit "ANSI" encoding, decoded as Windows-1252. Anything else is handed to the code page
// detector (uchardet): a code page it names is decoded through Qt's ICU converters, and a Western
// one, or none, is "ANSI" as well.
struct TitleEncoding {
    enum Kind { Ansi, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, CodePage };
    Kind kind = Ansi;
    int bomLength = 0;     // bytes of the byte order mark at the start, skipped when decoding
    QString name = "ANSI"; // as the file info shows it: "ANSI", "UTF8", "UTF16", "UTF32" or the code page
    QByteArray codec;      // CodePage: the converter's name for QStringDecoder ("windows-1251", "GB18030")
    // read in a legacy code page rather than a Unicode form
    bool isAnsi() const { return kind == Ansi || kind == CodePage; }
    int invalid = 0; // malformed sequences of a UTF-8 file, each read as U+FFFD
};

TitleEncoding fFileEncoding(const QByteArray& pBytes);
// The same on bytes read a part at a time.
TitleEncoding fFileEncoding(TitleBytes& pBytes);

// The file's text in the given encoding, without its byte order mark. Malformed sequences become
// U+FFFD; never fails.
QString decodeTitleText(const QByteArray& pBytes, const TitleEncoding& pEnco);

// The encoding the operator named for a file, for the file whose encoding the detector gets wrong:
// "UTF-8" (or "UTF8"), "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "ANSI" (Windows-1252), or any
// code page Qt's converters know ("windows-1251", "GB18030", "Shift_JIS", "ISO-8859-7" ...). A byte
// order mark of the named encoding at the start of pBytes is skipped; a UTF-8 file's malformed
// sequences are counted. false when the name is unknown.
bool namedEncoding(const QString& pName, TitleBytes& pBytes, TitleEncoding& pEnco);

// The code page the detector finds in the bytes from pFrom on, as fFileEncoding gives it for bytes
// that are not UTF-8: CodePage, or Ansi for a Western code page or when the detector is unsure.
TitleEncoding detectCodePage(TitleBytes& pBytes, qsizetype pFrom = 0);
// How many times the detector has run in this process (it never runs on a UTF-8 or ASCII file).
int codePageDetections();

// fFileEncoding and decodeTitleText in one step (one pass over a UTF-8 file instead of two).
QString decodeTitleBytes(const QByteArray& pBytes, TitleEncoding& pEnco);

// Decodes a file's body (the bytes after its byte order mark) a part at a time: each part that
// ends between two characters gives the characters decodeTitleText gives for it within the whole.
// Valid UTF-8 and ASCII take a fast path of their own; the rest is decoded by Qt.
class TitleDecoder {
public:
    explicit TitleDecoder(const TitleEncoding& pEnco);
    // A decoder that tries strict UTF-8, for bytes whose encoding is not known yet: a malformed
    // sequence gives no characters and makes failed() true.
    static TitleDecoder strictUtf8();
    // pBytes decoded into pOut, whose buffer is reused when it is pOut's own.
    void decode(QByteArrayView pBytes, QString& pOut);
    bool failed() const { return bFailed; }
    // A byte of 0x80 or above was decoded (strictUtf8 only).
    bool sawNonAscii() const { return bNonAscii; }

private:
    TitleEncoding::Kind eKind;
    bool bAscii; // an ASCII part reads as itself
    QStringDecoder oQt;
    bool bStrict = false, bFailed = false, bNonAscii = false;
};

// Whether the bytes start with a byte order mark of one of the Unicode forms.
bool startsWithByteOrderMark(TitleBytes& pBytes);
// What fFileEncoding gives for bytes without a byte order mark that are strict UTF-8 throughout:
// UTF-8 when one of them is 0x80 or above, else ASCII (read as ANSI).
TitleEncoding strictUtf8Encoding(bool pNonAscii);
