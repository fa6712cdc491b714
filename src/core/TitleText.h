#pragma once

#include "TitleEncoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Lines of a text; LF, CRLF and CR each end a line; a last line without an end counts; "" has 0.
int fFileSize(QStringView pText);

// Walks the lines of a text, with LF, CRLF or CR as line ends.
class LineCursor {
public:
    explicit LineCursor(QStringView pText = {}) : oText(pText) {}
    bool atEnd() const { return iPos >= oText.size(); }
    qsizetype position() const { return iPos; }
    QStringView next();

private:
    QStringView oText;
    qsizetype iPos = 0;
};

// A title file's text, decoded a piece at a time and walked line by line, so that a large file's
// text is never held whole beside its bytes. Each piece ends after a line end (never between a CR
// and its LF), where no encoding is in the middle of a character: the lines and their characters
// are those of decodeTitleText on the whole file. A line longer than a piece makes its piece longer.
class TitleText {
public:
    static constexpr qsizetype kPieceBytes = 64 * 1024;

    // pBytes: the whole file, its byte order mark included; they must outlive the text.
    TitleText(QByteArrayView pBytes, const TitleEncoding& pEnco, qsizetype pPieceBytes = kPieceBytes);

    bool atEnd();
    // The next line, without its line end; valid until the next call of next() or restIsBlank().
    QStringView next();
    // Whether all that follows the lines given so far is white space (as QString::trimmed sees it).
    bool restIsBlank();
    // Lines that follow the lines given so far: fFileSize of the rest of the text.
    qint64 restLines() const;
    // Lines of the whole text: fFileSize of decodeTitleText, counted on the bytes.
    qint64 lineCount() const;
    // Bytes of the text, without the byte order mark.
    qsizetype bytes() const { return oBody.size(); }

private:
    qsizetype pieceEnd(qsizetype iFrom) const;
    char32_t unitAt(qsizetype i) const;
    qint64 countLines(qsizetype iFrom) const;

    QByteArrayView oBody; // the bytes after the byte order mark
    TitleEncoding::Kind eKind;
    int iUnit = 1;       // bytes of one code unit
    qsizetype iPiece;    // bytes a piece takes at least, whole units
    qsizetype iNext = 0; // the first byte not decoded yet
    TitleDecoder oDecoder;
    QString sPiece;   // the piece being walked
    LineCursor oCurs; // in sPiece
};
