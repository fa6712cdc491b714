#include "TextArena.h"

#include <cstring>
#include <limits>

void TextArena::reserve(qsizetype pBytes) {
    if (oBytes.size() - iUsed < pBytes) oBytes.resize(iUsed + pBytes);
}

void TextArena::squeeze() {
    oBytes.resize(iUsed);
    oBytes.squeeze();
}

bool TextArena::append(QStringView pText, Span& pSpan) {
    const qsizetype n = pText.size();
    if (n > qsizetype(kMaxSize) || iUsed + 2 * n > qsizetype(std::numeric_limits<quint32>::max()))
        return false;
    pSpan.from = quint32(iUsed);
    pSpan.size = quint32(n);
    // Most texts are Latin-1: copied a byte a character until a character is not.
    if (oBytes.size() - iUsed < n) oBytes.resize(qMax(iUsed + n, oBytes.size() * 3 / 2));
    const char16_t* s = pText.utf16();
    char* p = oBytes.data() + iUsed;
    qsizetype i = 0;
    // four characters at a time while their high bytes are all zero
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        if (w & 0xff00ff00ff00ff00ULL) break;
        p[i] = char(s[i]);
        p[i + 1] = char(s[i + 1]);
        p[i + 2] = char(s[i + 2]);
        p[i + 3] = char(s[i + 3]);
    }
    while (i < n && s[i] <= 0xff) {
        p[i] = char(s[i]);
        ++i;
    }
    pSpan.wide = i < n;
    if (!pSpan.wide) {
        iUsed += n;
        return true;
    }
    if (oBytes.size() - iUsed < 2 * n) oBytes.resize(qMax(iUsed + 2 * n, oBytes.size() * 3 / 2));
    std::memcpy(oBytes.data() + iUsed, s, size_t(n) * 2);
    iUsed += 2 * n;
    return true;
}

QString TextArena::text(const Span& pSpan) const {
    if (pSpan.size == 0) return QString();
    const char* p = oBytes.constData() + pSpan.from;
    if (!pSpan.wide) return QString::fromLatin1(p, qsizetype(pSpan.size));
    // a wide text may start on any byte: copied out rather than read in place
    QString s(qsizetype(pSpan.size), Qt::Uninitialized);
    std::memcpy(s.data(), p, size_t(pSpan.size) * 2);
    return s;
}
