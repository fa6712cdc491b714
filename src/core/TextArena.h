#pragma once

#include <QByteArray>
#include <QSharedData>
#include <QString>
#include <QStringView>

// Many short texts written once into one block, as a title table's cells are when a file is read: a
// text of Latin-1 characters takes a byte a character, any other two a character, and no text has a
// header or an allocation of its own. The caller keeps where each text is (a Span).
class TextArena : public QSharedData {
public:
    struct Span {
        quint32 from = 0; // byte offset
        quint32 size = 0; // characters
        bool wide = false;
    };
    // The longest text a Span may hold: the cells pack its length with other fields.
    static constexpr quint32 kMaxSize = (1u << 28) - 1;

    // Room for pBytes more bytes of texts.
    void reserve(qsizetype pBytes);
    // Gives back the room no text took.
    void squeeze();
    // Writes pText at the end; false when the arena cannot reach that far or the text is longer
    // than kMaxSize (keep it elsewhere then).
    bool append(QStringView pText, Span& pSpan);
    QString text(const Span& pSpan) const;
    qsizetype bytes() const { return iUsed; }

private:
    QByteArray oBytes; // the texts, then free room
    qsizetype iUsed = 0;
};
