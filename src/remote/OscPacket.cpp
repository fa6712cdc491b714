/*
 * Converts between OSC packets and OscMessage values, and matches address patterns. parseOscPacket
 * checks the size and passes the packet to readElement, which descends through bundles and has
 * readMessage decode each message; the first OscError on the way ends the parse. Encoding runs the
 * other way, through writeString and the big-endian writers, and both directions keep strings,
 * blobs and numbers on multiples of four bytes. The time functions work on 64-bit time tags with
 * seconds in the upper half and a binary fraction in the lower.
 */
#include "OscPacket.h"

#include <cstring>
#include <vector>

namespace {

quint32 readBig32(const char* p) {
    // Where char is signed, a byte above 0x7f would be sign-extended and overwrite the higher
    // bytes. The caller has checked that four bytes are there.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

quint64 readBig64(const char* p) {
    return (quint64(readBig32(p)) << 32) | readBig32(p + 4);
}

void writeBig32(QByteArray& pOut, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    pOut.append(b, 4);
}

void writeBig64(QByteArray& pOut, quint64 v) {
    writeBig32(pOut, quint32(v >> 32));
    writeBig32(pOut, quint32(v));
}

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8. For strings the terminator must be
// counted in n.
qsizetype padded(qsizetype n) {
    return (n + 3) & ~qsizetype(3);
}

// Reads one string at pPos: its terminator within the element, zero padding up to a multiple
// of four. On success pPos is past the padding.
OscError readString(const char* pData, qsizetype pSize, qsizetype& pPos, QByteArray* pOut) {
    const void* pEnd = std::memchr(pData + pPos, 0, size_t(pSize - pPos));
    if (!pEnd) return OscError::Unterminated;
    const qsizetype iLen = static_cast<const char*>(pEnd) - (pData + pPos);
    // The terminator always needs room: "abc" takes 4 bytes, "abcd" takes 8.
    const qsizetype iNext = pPos + padded(iLen + 1);
    if (iNext > pSize) return OscError::Truncated;
    for (qsizetype i = pPos + iLen; i < iNext; ++i)
        if (pData[i] != 0) return OscError::BadPadding;
    if (pOut) *pOut = QByteArray(pData + pPos, iLen);
    pPos = iNext;
    return OscError::None;
}

bool printableAddress(const QByteArray& s) {
    // The address must be printable ASCII without spaces. Bytes of 0x80 and up fail whether char
    // is signed or not: they are either negative or above 0x7e.
    if (s.isEmpty() || s[0] != '/') return false;
    for (const char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Fills pOut as it reads, so after an error it can hold part of a message; readElement then
// discards it.
OscError readMessage(const char* pData, qsizetype pSize, OscMessage& pOut) {
    qsizetype iPos = 0;
    OscError e = readString(pData, pSize, iPos, &pOut.address);
    if (e != OscError::None) return e;
    if (!printableAddress(pOut.address)) return OscError::BadAddress;
    // Early senders left out the type tag string; such a message has no arguments.
    if (iPos == pSize) return OscError::None;
    if (pData[iPos] != ',') return OscError::BadTypeTag;
    QByteArray sTags;
    e = readString(pData, pSize, iPos, &sTags);
    if (e != OscError::None) return e;
    pOut.tags = sTags.mid(1);
    for (const char t : qAsConst(pOut.tags)) {
        OscArgument a;
        a.tag = t;
        // Compares with what is left instead of adding to iPos, so the sum cannot overflow.
        auto need = [&](qsizetype n) { return pSize - iPos >= n; };
        switch (t) {
        case 'i':
        case 'c':
        case 'r':
        case 'm':
            if (!need(4)) return OscError::Truncated;
            // Only 'i' is signed: the bytes ff ff ff ff give -1 for 'i' and 4294967295 for the
            // other three.
            a.integer = t == 'i' ? qint64(qint32(readBig32(pData + iPos))) : qint64(readBig32(pData + iPos));
            iPos += 4;
            break;
        case 'f': {
            if (!need(4)) return OscError::Truncated;
            const quint32 u = readBig32(pData + iPos);
            float f;
            // Copies the bit pattern; a cast would convert the number instead.
            std::memcpy(&f, &u, 4);
            a.real = double(f);
            iPos += 4;
            break;
        }
        case 'h':
        case 't':
            if (!need(8)) return OscError::Truncated;
            a.integer = qint64(readBig64(pData + iPos));
            iPos += 8;
            break;
        case 'd': {
            if (!need(8)) return OscError::Truncated;
            const quint64 u = readBig64(pData + iPos);
            std::memcpy(&a.real, &u, 8);
            iPos += 8;
            break;
        }
        case 's':
        case 'S':
            // A tag with no data left is reported as truncated; readString would call it
            // unterminated.
            if (iPos >= pSize) return OscError::Truncated;
            e = readString(pData, pSize, iPos, &a.bytes);
            if (e != OscError::None) return e;
            break;
        case 'b': {
            if (!need(4)) return OscError::Truncated;
            // Read as signed, so a length with its top bit set turns negative and is refused
            // below.
            const qint64 iLen = qint32(readBig32(pData + iPos));
            iPos += 4;
            if (iLen < 0 || iLen > pSize - iPos) return OscError::Truncated;
            const qsizetype iNext = iPos + padded(qsizetype(iLen));
            if (iNext > pSize) return OscError::Truncated;
            for (qsizetype i = iPos + qsizetype(iLen); i < iNext; ++i)
                if (pData[i] != 0) return OscError::BadPadding;
            a.bytes = QByteArray(pData + iPos, qsizetype(iLen));
            iPos = iNext;
            break;
        }
        // These tags have no data: the tag itself is the value, and iPos stays where it is.
        case 'T':
        case 'F':
        case 'N':
        case 'I':
            break;
        default:
            // The size of an argument follows from its tag alone, so after an unknown tag the next
            // argument could not be found.
            return OscError::BadTypeTag;
        }
        pOut.args.append(a);
    }
    return iPos == pSize ? OscError::None : OscError::Trailing;
}

// The closing zero is one of the eight bytes, so the array is compared and written whole.
const char kBundle[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0};

// Appends the messages of all nested bundles to the one list pOut, in packet order, each with the
// time of the bundle around it. As the list is shared, kOscMaxMessages limits the whole packet and
// not a single bundle; pDepth limits the recursion.
OscError readElement(const char* pData, qsizetype pSize, int pDepth, quint64 pTime,
                     QVector<OscMessage>& pOut) {
    if (pSize >= 8 && std::memcmp(pData, kBundle, 8) == 0) {
        if (pDepth >= kOscMaxDepth) return OscError::TooDeep;
        // The name and the time tag take 8 bytes each. A bundle of exactly 16 bytes is valid and
        // holds no messages.
        if (pSize < 16) return OscError::Truncated;
        // An inner bundle runs no earlier than the one around it.
        const quint64 iTime = qMax(pTime, readBig64(pData + 8));
        qsizetype iPos = 16;
        while (iPos < pSize) {
            if (pSize - iPos < 4) return OscError::Truncated;
            const qint64 iLen = qint32(readBig32(pData + iPos));
            iPos += 4;
            if (iLen > pSize - iPos) return OscError::Truncated;
            // A size above zero makes the loop advance, and a multiple of four keeps the nested
            // element aligned.
            if (iLen <= 0 || iLen % 4) return OscError::BadBundle;
            const OscError e = readElement(pData + iPos, qsizetype(iLen), pDepth + 1, iTime, pOut);
            if (e != OscError::None) return e;
            iPos += qsizetype(iLen);
        }
        return OscError::None;
    }
    if (pSize == 0) return OscError::Truncated;
    if (pData[0] != '/') return OscError::BadAddress;
    if (pOut.size() >= kOscMaxMessages) return OscError::TooMany;
    OscMessage m;
    const OscError e = readMessage(pData, pSize, m);
    if (e != OscError::None) return e;
    m.time = pTime;
    pOut.append(std::move(m));
    return OscError::None;
}

void writeString(QByteArray& pOut, const QByteArray& s) {
    // Up to the first zero byte: a string cannot carry one.
    const qsizetype iLen = qstrnlen(s.constData(), size_t(s.size()));
    pOut.append(s.constData(), iLen);
    // Adds one to four zeros, never none, so the terminator is always there: "abc" gets one,
    // "abcd" four.
    pOut.append(4 - int(iLen % 4), '\0');
}

} // namespace

// A message outside a bundle gets kOscNow as its time, which is also the lower bound for the time
// of an outermost bundle.
OscPacket parseOscPacket(const char* pData, qsizetype pSize) {
    OscPacket p;
    if (pSize > kOscMaxPacket)
        p.error = OscError::TooLarge;
    else if (pSize <= 0 || !pData)
        p.error = OscError::Truncated;
    else if (pSize % 4)
        p.error = OscError::Unaligned;
    else
        p.error = readElement(pData, pSize, 0, kOscNow, p.messages);
    // Messages read before the error are dropped too: a packet is taken whole or not at all.
    if (p.error != OscError::None) p.messages.clear();
    return p;
}

const char* oscErrorText(OscError pError) {
    switch (pError) {
    case OscError::None:
        return "no error";
    case OscError::TooLarge:
        return "packet over 64 KiB";
    case OscError::Truncated:
        return "truncated packet";
    case OscError::Unaligned:
        return "size not a multiple of four";
    case OscError::Unterminated:
        return "string without its terminator";
    case OscError::BadPadding:
        return "padding that is not zero";
    case OscError::BadAddress:
        return "not an OSC address";
    case OscError::BadTypeTag:
        return "bad type tags";
    case OscError::BadBundle:
        return "bad bundle element size";
    case OscError::TooDeep:
        return "bundles nested too deep";
    case OscError::TooMany:
        return "too many messages in one packet";
    case OscError::Trailing:
        return "bytes after the last argument";
    }
    return "malformed packet";
}

namespace {

// The fields that a tag does not use are set to zero or left empty.
OscArgument argument(char pTag, qint64 pInteger, double pReal, const QByteArray& pBytes = {}) {
    OscArgument a;
    a.tag = pTag;
    a.integer = pInteger;
    a.real = pReal;
    a.bytes = pBytes;
    return a;
}

} // namespace

OscArgument oscInt(qint32 pValue) {
    return argument('i', pValue, 0);
}

OscArgument oscInt64(qint64 pValue) {
    return argument('h', pValue, 0);
}

OscArgument oscFloat(float pValue) {
    return argument('f', 0, double(pValue));
}

OscArgument oscDouble(double pValue) {
    return argument('d', 0, pValue);
}

OscArgument oscString(const QByteArray& pValue) {
    return argument('s', 0, 0, pValue);
}

OscArgument oscTag(char pTag) {
    return argument(pTag, 0, 0);
}

QByteArray oscMessageBytes(const OscMessage& pMessage) {
    // The tags and time of pMessage are not written: the tags are made anew from the arguments,
    // and a time goes out only with oscBundleBytes.
    return oscMessageBytes(pMessage.address, pMessage.args);
}

// Goes through the arguments twice, because the complete tag string comes before the first value.
// "/a" with the int 5 gives 12 bytes: "/a" and ",i" padded to four each, then 00 00 00 05. Without
// arguments the "," is still written.
QByteArray oscMessageBytes(const QByteArray& pAddress, const QVector<OscArgument>& pArgs) {
    QByteArray out;
    writeString(out, pAddress);
    QByteArray sTags(",");
    for (const OscArgument& a : pArgs)
        sTags += a.tag;
    writeString(out, sTags);
    for (const OscArgument& a : pArgs) {
        switch (a.tag) {
        case 'i':
        case 'c':
        case 'r':
        case 'm':
            writeBig32(out, quint32(a.integer));
            break;
        case 'f': {
            // Exact for a value that came from a float, as from readMessage or oscFloat; another
            // double is rounded.
            const float f = float(a.real);
            quint32 u;
            std::memcpy(&u, &f, 4);
            writeBig32(out, u);
            break;
        }
        case 'h':
        case 't':
            writeBig64(out, quint64(a.integer));
            break;
        case 'd': {
            quint64 u;
            std::memcpy(&u, &a.real, 8);
            writeBig64(out, u);
            break;
        }
        case 's':
        case 'S':
            writeString(out, a.bytes);
            break;
        case 'b':
            // The size is the length without padding; 5 bytes of data are written as 4 + 5 + 3
            // bytes.
            writeBig32(out, quint32(a.bytes.size()));
            out += a.bytes;
            out.append(int(padded(a.bytes.size()) - a.bytes.size()), '\0');
            break;
        default:
            break;
        }
    }
    return out;
}

// Each element must be an encoded message or bundle, since its bytes go out unchanged behind their
// size. One message of 12 bytes gives 16 + 4 + 12 = 32 bytes.
QByteArray oscBundleBytes(const QVector<QByteArray>& pElements, quint64 pTimeTag) {
    QByteArray out(kBundle, 8);
    writeBig64(out, pTimeTag);
    for (const QByteArray& e : pElements) {
        writeBig32(out, quint32(e.size()));
        out += e;
    }
    return out;
}

quint64 oscTimeFromUnixNsecs(qint64 pNsecs) {
    constexpr qint64 kFrom1900 = 2208988800LL; // seconds from 1900 to 1970
    const qint64 iSecs = pNsecs / 1000000000LL;
    const qint64 iRest = pNsecs % 1000000000LL;
    // The rest is scaled from billionths to 1/2^32 of a second. It is below 2^30, so the shift
    // fits 64 bits. For pNsecs = 1500000000 the upper half is 2208988801 and the lower 0x80000000,
    // half a second.
    return (quint64(iSecs + kFrom1900) << 32) | ((quint64(iRest) << 32) / 1000000000ULL);
}

qint64 oscMsecsUntil(quint64 pThen, quint64 pNow) {
    if (pThen <= pNow) return 0;
    // The result is rounded up, so that a wait of this length does not end before pThen: a
    // difference of 1 gives 1 ms, exactly half a second gives 500.
    const quint64 iDiff = pThen - pNow;
    // whole seconds and the fraction apart: a day ahead in thousandths would not fit 64 bits
    const quint64 iFrac = ((iDiff & 0xffffffffULL) * 1000ULL + 0xffffffffULL) >> 32;
    return qint64((iDiff >> 32) * 1000ULL + iFrac);
}

// '!', '-' and ',' do not count, as they have a meaning only inside brackets. A closing bracket on
// its own does count, although the matcher then finds no match for it.
bool oscIsPattern(const QByteArray& pAddress) {
    for (const char c : pAddress)
        if (c == '?' || c == '*' || c == '[' || c == ']' || c == '{' || c == '}') return true;
    return false;
}

namespace {

// One step of the matcher at pattern position p and address position a; pSeen holds the
// positions found not to match, so that every pair is tried once whatever the stars.
class PatternMatch {
public:
    // One more row and column than there are characters, for the positions just past both ends.
    // Pattern and address are kept as references and must outlive the object.
    PatternMatch(const QByteArray& pPattern, const QByteArray& pAddress)
        : sPatt(pPattern), sAddr(pAddress),
          lSeen(size_t((pPattern.size() + 1) * (pAddress.size() + 1)), false) {}

    bool at(qsizetype p, qsizetype a) {
        std::vector<bool>::reference bSeen = lSeen[size_t(p * (sAddr.size() + 1) + a)];
        if (bSeen) return false;
        const bool bOk = step(p, a);
        // Only failures need remembering: a success is passed straight up through every caller and
        // ends the search.
        if (!bOk) bSeen = true;
        return bOk;
    }

private:
    bool step(qsizetype p, qsizetype a) {
        if (p == sPatt.size()) return a == sAddr.size();
        const char c = sPatt[p];
        if (c == '*') {
            for (qsizetype k = a; k <= sAddr.size(); ++k) {
                if (at(p + 1, k)) return true;
                if (k < sAddr.size() && sAddr[k] == '/') break;
            }
            return false;
        }
        if (c == '{') {
            const qsizetype iEnd = sPatt.indexOf('}', p);
            if (iEnd < 0) return false;
            const QByteArray sList = sPatt.mid(p + 1, iEnd - p - 1);
            if (sList.contains('/') || sList.contains('{')) return false;
            // Each word is tried together with the rest of the pattern: for "/{a,ab}c" and "/abc"
            // the word "a" fails at the 'b', then "ab" succeeds. Words are compared literally.
            // This stands before the test for the end of the address, so an empty word can match
            // there.
            for (const QByteArray& w : sList.split(','))
                if (sAddr.mid(a, w.size()) == w && at(iEnd + 1, a + w.size())) return true;
            return false;
        }
        // All that follows needs a character, and a '/' is matched only by a '/', so '?' and sets
        // stay within one part of the address.
        if (a == sAddr.size() || sAddr[a] == '/') return c == '/' && a < sAddr.size() && at(p + 1, a + 1);
        if (c == '?') return at(p + 1, a + 1);
        if (c == '[') return set(p, a);
        if (c == ']' || c == '}') return false;
        return c == sAddr[a] && at(p + 1, a + 1);
    }

    // "[abc]", "[a-z]", "[!abc]": one character of the set, or of none of it.
    bool set(qsizetype p, qsizetype a) {
        const qsizetype iEnd = sPatt.indexOf(']', p + 1);
        if (iEnd < 0) return false;
        qsizetype i = p + 1;
        const bool bNot = i < iEnd && sPatt[i] == '!';
        if (bNot) ++i;
        // "[]" and "[!]" match nothing.
        if (i == iEnd) return false;
        const char x = sAddr[a];
        bool bIn = false;
        for (; i < iEnd; ++i) {
            if (sPatt[i] == '/' || sPatt[i] == '[') return false;
            // A range needs a character on both sides of the '-'; in "[a-]" the '-' stands for
            // itself. The loop goes on after a hit, so that a '/' or '[' later in the set still
            // refuses it.
            if (i + 2 < iEnd && sPatt[i + 1] == '-') {
                if (x >= sPatt[i] && x <= sPatt[i + 2]) bIn = true;
                i += 2;
            } else if (sPatt[i] == x) {
                bIn = true;
            }
        }
        // With "[!abc]" and 'd', bIn is false and bNot true: they differ, so the character is
        // accepted.
        return bIn != bNot && at(iEnd + 1, a + 1);
    }

    const QByteArray& sPatt;
    const QByteArray& sAddr;
    std::vector<bool> lSeen;
};

} // namespace

bool oscMatches(const QByteArray& pPattern, const QByteArray& pAddress) {
    // Starts at both beginnings and succeeds only when both ends are reached together, so a
    // pattern for the front part of an address does not match.
    return PatternMatch(pPattern, pAddress).at(0, 0);
}
