/*
 * Reads OSC packets into messages and writes messages and bundles back to bytes. parseOscPacket
 * checks the outer size, then readElement descends through the bundles and hands each message to
 * readMessage, which takes address, type tags and arguments in turn. A single read position moves
 * through a message, and each reader checks what is left before it advances. Sizes and paddings
 * are multiples of four, so every item starts aligned within its element. The writing half follows
 * the same layout, so its padding has to agree with what the reader expects.
 */
#include "OscPacket.h"

#include <cstring>

namespace {

// Built from unsigned bytes, most significant first: this works on any host byte order and at any
// alignment, and a byte over 0x7f is not sign-extended into its neighbours.
quint32 readBig32(const char* p) {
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

// Rounds up to a multiple of four: 5 becomes 8, 8 stays 8. n must not be negative.
qsizetype padded(qsizetype n) {
    return (n + 3) & ~qsizetype(3);
}

// Reads one string at pPos: its terminator within the element, zero padding up to a multiple
// of four. On success pPos is past the padding.
OscError readString(const char* pData, qsizetype pSize, qsizetype& pPos, QByteArray* pOut) {
    const void* pEnd = std::memchr(pData + pPos, 0, size_t(pSize - pPos));
    if (!pEnd) return OscError::Unterminated;
    const qsizetype iLen = static_cast<const char*>(pEnd) - (pData + pPos);
    // The terminator counts before rounding: "abc" takes 4 bytes, "abcd" takes 8.
    const qsizetype iNext = pPos + padded(iLen + 1);
    if (iNext > pSize) return OscError::Truncated;
    for (qsizetype i = pPos + iLen; i < iNext; ++i)
        if (pData[i] != 0) return OscError::BadPadding;
    if (pOut) *pOut = QByteArray(pData + pPos, iLen);
    pPos = iNext;
    return OscError::None;
}

bool printableAddress(const QByteArray& s) {
    if (s.isEmpty() || s[0] != '/') return false;
    // Space (0x20) is refused too. Where char is signed, bytes from 0x80 up are negative and fail
    // the first comparison; where it is unsigned, they fail the second.
    for (const char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Fills pOut as it goes, so after an error it can hold a part of the message; readElement
// therefore reads into a local one and appends it only on success. Example: "/velto/goto" takes
// bytes 0 to 11, ",i" bytes 12 to 15 and the number bytes 16 to 19, so a size of 20 ends exactly.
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
        // Compares with the bytes left instead of adding to iPos. iPos never passes pSize, so the
        // difference is not negative.
        auto need = [&](qsizetype n) { return pSize - iPos >= n; };
        switch (t) {
        case 'i':
        case 'c':
        case 'r':
        case 'm':
            if (!need(4)) return OscError::Truncated;
            // Only 'i' is signed: FF FF FF FF gives -1 there, but 4294967295 for c, r and m.
            a.integer = t == 'i' ? qint64(qint32(readBig32(pData + iPos))) : qint64(readBig32(pData + iPos));
            iPos += 4;
            break;
        case 'f': {
            if (!need(4)) return OscError::Truncated;
            const quint32 u = readBig32(pData + iPos);
            float f;
            // Copies the bit pattern; a cast would convert the integer's value instead.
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
            // With no byte left the packet is cut off; readString would call it unterminated.
            if (iPos >= pSize) return OscError::Truncated;
            e = readString(pData, pSize, iPos, &a.bytes);
            if (e != OscError::None) return e;
            break;
        case 'b': {
            if (!need(4)) return OscError::Truncated;
            const qint64 iLen = qint32(readBig32(pData + iPos));
            iPos += 4;
            // The length is held against the bytes left before it is rounded up or used as an
            // offset, so a negative or huge one goes no further.
            if (iLen < 0 || iLen > pSize - iPos) return OscError::Truncated;
            const qsizetype iNext = iPos + padded(qsizetype(iLen));
            if (iNext > pSize) return OscError::Truncated;
            for (qsizetype i = iPos + qsizetype(iLen); i < iNext; ++i)
                if (pData[i] != 0) return OscError::BadPadding;
            a.bytes = QByteArray(pData + iPos, qsizetype(iLen));
            iPos = iNext;
            break;
        }
        // These tags take no bytes from the packet; the tag itself is the value.
        case 'T':
        case 'F':
        case 'N':
        case 'I':
            break;
        default:
            return OscError::BadTypeTag;
        }
        // Appended for every accepted tag, so args[i] belongs to tags[i]. remoteOrder relies on
        // this when it takes args[0] after looking only at the tags.
        pOut.args.append(a);
    }
    return iPos == pSize ? OscError::None : OscError::Trailing;
}

// Seven characters and the terminating zero, which fill eight bytes without further padding.
const char kBundle[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0};

// Calls itself for each bundle element. The outermost bundle has depth 0, so with kOscMaxDepth 4
// four nested bundles are read and a fifth is refused, which bounds the recursion. pOut is shared
// by all levels, so messages come out flat, in packet order, and kOscMaxMessages holds for the
// whole packet.
OscError readElement(const char* pData, qsizetype pSize, int pDepth, QVector<OscMessage>& pOut) {
    if (pSize >= 8 && std::memcmp(pData, kBundle, 8) == 0) {
        if (pDepth >= kOscMaxDepth) return OscError::TooDeep;
        if (pSize < 16) return OscError::Truncated;
        // Eight bytes of marker and eight of time tag. The time tag is not evaluated, and a bundle
        // of just these 16 bytes is valid and gives no messages.
        qsizetype iPos = 16; // after the time tag
        while (iPos < pSize) {
            if (pSize - iPos < 4) return OscError::Truncated;
            const qint64 iLen = qint32(readBig32(pData + iPos));
            iPos += 4;
            // Tested first, so a length beyond the end is reported as truncated even if it is no
            // multiple of four.
            if (iLen > pSize - iPos) return OscError::Truncated;
            if (iLen <= 0 || iLen % 4) return OscError::BadBundle;
            const OscError e = readElement(pData + iPos, qsizetype(iLen), pDepth + 1, pOut);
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
    pOut.append(std::move(m));
    return OscError::None;
}

void writeString(QByteArray& pOut, const QByteArray& s) {
    // Up to the first zero byte: a string cannot carry one.
    const qsizetype iLen = qstrnlen(s.constData(), size_t(s.size()));
    pOut.append(s.constData(), iLen);
    // Adds one to four zeros, so a terminator is there even when the length is a multiple of four:
    // 11 bytes get one zero, 8 get four.
    pOut.append(4 - int(iLen % 4), '\0');
}

} // namespace

OscPacket parseOscPacket(const char* pData, qsizetype pSize) {
    OscPacket p;
    if (pSize > kOscMaxPacket)
        p.error = OscError::TooLarge;
    else if (pSize <= 0 || !pData)
        p.error = OscError::Truncated;
    else if (pSize % 4)
        p.error = OscError::Unaligned;
    else
        p.error = readElement(pData, pSize, 0, p.messages);
    // Messages read before the malformed element are dropped as well.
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
    // Reached only by a value outside the enumerators.
    return "malformed packet";
}

OscArgument oscInt(qint32 pValue) {
    OscArgument a;
    a.tag = 'i';
    a.integer = pValue;
    return a;
}

OscArgument oscFloat(float pValue) {
    OscArgument a;
    a.tag = 'f';
    // Every float fits a double exactly, so oscMessageBytes gets the same float back when it
    // narrows the value.
    a.real = double(pValue);
    return a;
}

OscArgument oscString(const QByteArray& pValue) {
    OscArgument a;
    a.tag = 's';
    a.bytes = pValue;
    return a;
}

QByteArray oscMessageBytes(const OscMessage& pMessage) {
    return oscMessageBytes(pMessage.address, pMessage.args);
}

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
            // Keeps the low 32 bits: -1 is written as FF FF FF FF, which readMessage turns back
            // into -1 for 'i'.
            writeBig32(out, quint32(a.integer));
            break;
        case 'f': {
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
            // The length is the size without padding. The zeros after the data number none to
            // three, since a blob has no terminator.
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

// Elements go in unchecked. readElement accepts them only if they are not empty and a multiple of
// four long, as the results of oscMessageBytes are.
QByteArray oscBundleBytes(const QVector<QByteArray>& pElements, quint64 pTimeTag) {
    QByteArray out(kBundle, 8);
    writeBig64(out, pTimeTag);
    for (const QByteArray& e : pElements) {
        writeBig32(out, quint32(e.size()));
        out += e;
    }
    return out;
}
