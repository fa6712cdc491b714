#include "TitleEncoding.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); also tells whether any
// byte is 0x80 or above.
bool isValidUtf8(const QByteArray& pBytes, qsizetype iFrom, bool& bHigh) {
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes.constData());
    const qsizetype n = pBytes.size();
    bHigh = false;
    qsizetype i = iFrom;
    while (i < n) {
        // eight ASCII bytes at a time
        if (n - i >= 8) {
            quint64 uWord;
            memcpy(&uWord, p + i, 8);
            if (!(uWord & 0x8080808080808080ULL)) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        bHigh = true;
        int iMore = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            iMore = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            iMore = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            iMore = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i <= iMore) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k <= iMore; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += iMore + 1;
    }
    return true;
}

bool startsWith(const QByteArray& pBytes, const char* pMark, int iLen) {
    return pBytes.size() >= iLen && memcmp(pBytes.constData(), pMark, size_t(iLen)) == 0;
}

TitleEncoding make(TitleEncoding::Kind eKind, int iBom, const char* sName) {
    TitleEncoding oEnco;
    oEnco.kind = eKind;
    oEnco.bomLength = iBom;
    oEnco.name = QString::fromLatin1(sName);
    return oEnco;
}

} // namespace

TitleEncoding fFileEncoding(const QByteArray& pBytes) {
    if (startsWith(pBytes, "\xEF\xBB\xBF", 3)) return make(TitleEncoding::Utf8, 3, "UTF8");
    if (startsWith(pBytes, "\xFF\xFE\x00\x00", 4)) return make(TitleEncoding::Utf32LE, 4, "UTF32");
    if (startsWith(pBytes, "\x00\x00\xFE\xFF", 4)) return make(TitleEncoding::Utf32BE, 4, "UTF32");
    if (startsWith(pBytes, "\xFF\xFE", 2)) return make(TitleEncoding::Utf16LE, 2, "UTF16");
    if (startsWith(pBytes, "\xFE\xFF", 2)) return make(TitleEncoding::Utf16BE, 2, "UTF16");
    bool bHigh = false;
    if (isValidUtf8(pBytes, 0, bHigh) && bHigh) return make(TitleEncoding::Utf8, 0, "UTF8");
    return make(TitleEncoding::Ansi, 0, "ANSI");
}

QString decodeTitleText(const QByteArray& pBytes, const TitleEncoding& pEnco) {
    const QByteArrayView oBody =
        QByteArrayView(pBytes).sliced(qMin<qsizetype>(pEnco.bomLength, pBytes.size()));
    // The mark is already cut off, and a second one belongs to the text; stateless, so that a
    // sequence cut off at the end of the file becomes U+FFFD rather than vanishing.
    const auto eFlags = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    switch (pEnco.kind) {
    case TitleEncoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, eFlags).decode(oBody);
    case TitleEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, eFlags).decode(oBody);
    case TitleEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, eFlags).decode(oBody);
    case TitleEncoding::Utf32LE:
        return QStringDecoder(QStringConverter::Utf32LE, eFlags).decode(oBody);
    case TitleEncoding::Utf32BE:
        return QStringDecoder(QStringConverter::Utf32BE, eFlags).decode(oBody);
    case TitleEncoding::Ansi:
        break;
    }
    QStringDecoder oAnsi("windows-1252", eFlags);
    if (oAnsi.isValid()) return oAnsi.decode(oBody);
    return QStringDecoder(QStringConverter::Latin1, eFlags).decode(oBody);
}

QString decodeTitleBytes(const QByteArray& pBytes, TitleEncoding& pEnco) {
    pEnco = fFileEncoding(pBytes.left(4)); // the byte order mark, if any
    if (pEnco.bomLength > 0) return decodeTitleText(pBytes, pEnco);
    // Qt's decoder rejects what the strict rule rejects (overlong forms, surrogates, cut sequences,
    // code points above U+10FFFF), so a decoding without error is the validity test; the text is
    // shorter than the bytes exactly when a byte of 0x80 or above occurs.
    QStringDecoder oUtf8(QStringConverter::Utf8,
                         QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString sText = oUtf8.decode(pBytes);
    if (!oUtf8.hasError() && sText.size() < pBytes.size()) {
        pEnco = make(TitleEncoding::Utf8, 0, "UTF8");
        return sText;
    }
    pEnco = TitleEncoding();
    return decodeTitleText(pBytes, pEnco);
}
