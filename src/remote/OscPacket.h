#pragma once

// Open Sound Control 1.0 packets as they arrive over the network: one reading that trusts
// nothing (every length, terminator, padding byte and type tag is checked, bundles are nested
// only so deep) and the writing of messages and bundles.

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// One argument of a message: its type tag and its value.
struct OscArgument {
    char tag = 0;       // i f s b h d t c r m S, or T F N I, which carry no data
    qint64 integer = 0; // i c r m (32 bits), h (64 bits), t (the time tag's 64 bits)
    double real = 0.0;  // f, d
    QByteArray bytes;   // s, S (without the terminator), b
};

// The time tag of "at once": a message outside a bundle has it, and so has a bundle sent for now.
constexpr quint64 kOscNow = 1;

struct OscMessage {
    QByteArray address;        // "/velto/next"
    QByteArray tags;           // the type tags without the leading comma: "i", "" for none
    QVector<OscArgument> args; // one per tag
    quint64 time = kOscNow;    // the time tag of the bundle it came in (never before its outer one's)
};

enum class OscError {
    None,
    TooLarge,     // over kOscMaxPacket bytes
    Truncated,    // ends inside an element, a length or an argument
    Unaligned,    // a size that is not a multiple of four
    Unterminated, // a string without its terminator
    BadPadding,   // a padding byte that is not zero
    BadAddress,   // neither a bundle nor an address starting with "/", or not printable ASCII
    BadTypeTag,   // a type tag string without "," or with an unknown tag
    BadBundle,    // a bundle element of size zero or of a size that is not a multiple of four
    TooDeep,      // bundles nested deeper than kOscMaxDepth
    TooMany,      // more than kOscMaxMessages messages in one packet
    Trailing,     // bytes after a message's last argument
};

constexpr qsizetype kOscMaxPacket = 64 * 1024;
constexpr int kOscMaxDepth = 4;
constexpr int kOscMaxMessages = 64;

struct OscPacket {
    OscError error = OscError::None;
    QVector<OscMessage> messages; // in the order of the packet; none when error is set
};

// A packet is taken whole or not at all: one malformed element refuses all of it.
OscPacket parseOscPacket(const char* pData, qsizetype pSize);
inline OscPacket parseOscPacket(const QByteArray& pBytes) {
    return parseOscPacket(pBytes.constData(), pBytes.size());
}

// A few words for a log line.
const char* oscErrorText(OscError pError);

// Arguments for writing.
OscArgument oscInt(qint32 pValue);
OscArgument oscInt64(qint64 pValue);
OscArgument oscFloat(float pValue);
OscArgument oscDouble(double pValue);
OscArgument oscString(const QByteArray& pValue);
// An argument of its tag alone: T, F, N or I.
OscArgument oscTag(char pTag);

// The bytes of a message; its tags are taken from its arguments (pMessage.tags is not read).
QByteArray oscMessageBytes(const OscMessage& pMessage);
QByteArray oscMessageBytes(const QByteArray& pAddress, const QVector<OscArgument>& pArgs = {});
// A bundle of already written elements (messages or bundles), "at once" by default.
QByteArray oscBundleBytes(const QVector<QByteArray>& pElements, quint64 pTimeTag = kOscNow);

// Time tags: seconds since 1900 in the upper 32 bits, the fraction of a second in the lower.
quint64 oscTimeFromUnixNsecs(qint64 pNsecs);
// Milliseconds from pNow until pThen, rounded up; 0 when pThen has come.
qint64 oscMsecsUntil(quint64 pThen, quint64 pNow);

// An address pattern of OSC 1.0: "?" one character, "*" any run of characters, "[a-z]" and
// "[!abc]" one of (or none of) a set, "{next,prev}" one of the words; none of them reaches past a
// "/". An address without these characters is no pattern.
bool oscIsPattern(const QByteArray& pAddress);
// True when pAddress (plain, no pattern) matches pPattern; a malformed pattern matches nothing.
bool oscMatches(const QByteArray& pPattern, const QByteArray& pAddress);
