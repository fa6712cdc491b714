#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The interface texts of one language: key/text pairs read from a language file.
//
// File layout: line 1 is the header "[Name]"; every further non-blank line is one entry
// whose key fills columns 1 to 19 and whose text starts in column 21 (column 20 is a
// separator). Columns count characters after the line is trimmed, so indentation does not
// shift them. Each line is decoded from UTF-8 on its own; a broken line cannot spoil the next.
// A text keeps only the markup a title's line may carry (titleMarkupText): widgets that take
// it as rich text load nothing for it.
class LanguageTable {
public:
    // The language name of a header line: trimmed, cut to 19 characters, trimmed again,
    // first and last character (the brackets) dropped.
    static QString headerName(const QString& pLine);
    // Splits one entry line into key and text; returns false for a line that is blank.
    static bool splitEntry(const QString& pLine, QString* pKey, QString* pText);
    // Decodes one raw file line: UTF-8, a leading byte order mark dropped.
    static QString decodeLine(const QByteArray& pLine);

    // Reads a whole language file from an open device. Replaces the table only when the
    // device could be read to its end; returns false (table untouched) otherwise.
    bool read(QIODevice& pDevice);
    // The same from a whole file already in memory.
    void read(const QByteArray& pBytes);

    // The text of the first entry for pKey, or pKey itself when there is none.
    QString text(const QString& pKey) const;

    QString name() const { return mName; }
    QStringList codes() const { return mCodes; }
    QStringList texts() const { return mTexts; }

private:
    struct Reading {
        bool header = true;
        QString name;
        QStringList codes;
        QStringList texts;
        void take(const QByteArray& pRaw);
    };
    void keep(Reading& pRead);

    QString mName;
    QStringList mCodes;
    QStringList mTexts;
};
