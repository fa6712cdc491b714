#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

// One setting as read from a settings file: key and value, both trimmed, the comment gone.
struct SettingsEntry {
    QString key;
    QString value;
};

// What a key's value is, as written: a decimal integer, a decimal number with a point, "true" or
// "false", "#" and six hexadecimal digits, or text.
enum class SettingsType { Integer, Decimal, Flag, Colour, Text };

// The range of a number read for a key, which is also that of the control showing it: a number
// is held to a fixed range, or, for a size or a place, to the desktop's width or height; a number
// outside a "within" range falls back to the key's default; a decimal number is held to its
// decimal range.
struct SettingsRange {
    enum Kind { None, Fixed, Within, DeskWidth, DeskHeight, Decimal };
    Kind kind = None;
    int mini = 0;
    int maxi = 0;
    double low = 0.0;
    double high = 0.0;
    // pValu held to the range on a desktop of pDesk, or pBase when it lies outside a "within"
    // range; pValu itself without a range.
    int clamp(int pValu, const QSize& pDesk, int pBase) const;
    // pValu held to a decimal range; pValu itself without one.
    double clamp(double pValu) const;
    static constexpr SettingsRange fixed(int pMini, int pMaxi) { return {Fixed, pMini, pMaxi}; }
    static constexpr SettingsRange within(int pMini, int pMaxi) { return {Within, pMini, pMaxi}; }
    static constexpr SettingsRange deskWidth() { return {DeskWidth, 0, 0}; }
    static constexpr SettingsRange deskHeight() { return {DeskHeight, 0, 0}; }
    static constexpr SettingsRange decimal(double pLow, double pHigh) { return {Decimal, 0, 0, pLow, pHigh}; }
};

// The settings file format: lines of key=value padded with blanks to a comment column, then
// "' " and a comment. Files are UTF-8 and written with CR LF line ends; LF, CR LF and a lone CR
// all end a line when reading.
//
// The value rules here need no widget: how one value is understood (integer, decimal, flag,
// colour, range) and how it is written back. Which key goes where is the main window's table of
// keys.
class SettingsFile {
public:
    // Width of key=value before the comment marker: the comment column is the next one.
    static constexpr int kTextWidth = 39;

    // Every entry of a file's bytes, in file order. A line is tidied like a title line (trimmed,
    // tabs and doubled blanks and blanks inside brackets folded) but no style tags are added; an
    // empty line and a line without "=" give no entry. The key is the text before the first "=";
    // the value is the text up to the second "=", cut at its first "'".
    static QList<SettingsEntry> parse(const QByteArray& pBytes);
    // One line of text; false when it holds no setting.
    static bool parseLine(QStringView pLine, SettingsEntry& pEntry);

    // One file line ending in a line feed: pText padded to kTextWidth, "' ", pComm. A pText that
    // does not fit is kept whole and followed by one blank before the comment marker.
    static QString line(const QString& pText, const QString& pComm);
    // Every line feed of pText as CR LF, encoded as UTF-8: the bytes of a file to write.
    static QByteArray fileBytes(const QString& pText);

    // Value rules.
    // A decimal integer, possibly negative; 0 for anything else ("1.5" too).
    static int toInt(const QString& pValu);
    // Only the exact text "true" is true.
    static bool toBool(const QString& pValu);
    // A decimal number with a point; 0 for anything that is not a finite number.
    static double toDecimal(const QString& pValu);
    // pValu when it lies within pMini..pMaxi (inclusive), else pBase.
    static int inRange(int pValu, int pMini, int pMaxi, int pBase);
    // A value of exactly seven characters starting with "#" names the colour (bad digits give an
    // invalid colour); anything else gives the fallback.
    static QColor toColour(const QString& pValu, const QString& pFall);
    // The screen colour: a value not seven characters long or not starting with "#" is "#000000".
    static QString toScreenColour(const QString& pValu);

    // Written forms.
    // "#" and six lower-case hexadecimal digits; an invalid colour is "#000000".
    static QString colourText(const QColor& pColo);
    static QString boolText(bool pFlag);
    // Shortest form with up to six significant digits: 0 is "0", one and a half "1.5".
    static QString rotationText(double pRota);
    // Fixed notation with one decimal: "0.2".
    static QString jumpText(double pJump);
};
