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
// one byte of 0x80 or above is UTF-8; so is a file whose malformed sequences are at most one in a
// thousand of its non-ASCII ones (a damaged UTF-8 file: each bad sequence reads as U+FFFD and is
// counted in invalid); anything else, pure ASCII included, is the 8-bit "ANSI" encoding, decoded as
// Windows-1252 (ISO-8859-1 with printable characters in 0x80..0x9F).
struct TitleEncoding {
    enum Kind { Ansi, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
    Kind kind = Ansi;
    int bomLength = 0;     // bytes of the byte order mark at the start, skipped when decoding
    QString name = "ANSI"; // as the file info shows it: "ANSI", "UTF8", "UTF16" or "UTF32"
    bool isAnsi() const { return kind == Ansi; } // read as an 8-bit encoding
    int invalid = 0;                             // malformed sequences of a UTF-8 file, each read as U+FFFD
};

TitleEncoding fFileEncoding(const QByteArray& pBytes);
// The same on bytes read a part at a time.
TitleEncoding fFileEncoding(TitleBytes& pBytes);

// The file's text in the given encoding, without its byte order mark. Malformed sequences become
// U+FFFD; never fails.
QString decodeTitleText(const QByteArray& pBytes, const TitleEncoding& pEnco);

// fFileEncoding and decodeTitleText in one step (one pass over a UTF-8 file instead of two).
QString decodeTitleBytes(const QByteArray& pBytes, TitleEncoding& pEnco);

// Decodes a file's body (the bytes after its byte order mark) a part at a time: each part that
// ends between two characters gives the characters decodeTitleText gives for it within the whole.
// Valid UTF-8 and ASCII take a fast path of their own; the rest is decoded by Qt.
class TitleDecoder {
public:
    explicit TitleDecoder(const TitleEncoding& pEnco);
    // pBytes decoded into pOut, whose buffer is reused when it is pOut's own.
    void decode(QByteArrayView pBytes, QString& pOut);

private:
    TitleEncoding::Kind eKind;
    QStringDecoder oQt;
};
