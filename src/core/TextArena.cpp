#include "TextArena.h"

#include <cstring>
#include <limits>

namespace {

bool isLatin1(QStringView pText) {
    for (const QChar c : pText)
        if (c.unicode() > 0xff) return false;
    return true;
}

} // namespace

bool TextArena::append(QStringView pText, Span& pSpan) {
    const bool bWide = !isLatin1(pText);
    const qsizetype iBytes = pText.size() * (bWide ? 2 : 1);
    if (pText.size() > qsizetype(kMaxSize) ||
        oBytes.size() + iBytes > qsizetype(std::numeric_limits<quint32>::max()))
        return false;
    pSpan.from = quint32(oBytes.size());
    pSpan.size = quint32(pText.size());
    pSpan.wide = bWide;
    if (bWide) {
        oBytes.append(reinterpret_cast<const char*>(pText.utf16()), iBytes);
    } else {
        const qsizetype iAt = oBytes.size();
        oBytes.resize(iAt + iBytes);
        char* p = oBytes.data() + iAt;
        for (const QChar c : pText)
            *p++ = char(c.unicode());
    }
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
