#include "LineJudge.h"

QString linerule::tooWideProblem(int pLine) {
    return QStringLiteral("|%1 - Line is too wide").arg(pLine);
}

int linerule::fontFreeBound(QStringView pLine, double pEm) {
    // in half em, so that the sum stays an integer; without branches on the characters, so that
    // the compiler can vectorise the loop
    const char16_t* p = pLine.utf16();
    const qsizetype n = pLine.size();
    quint64 uHalves = 0;
    unsigned uOther = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        const unsigned uAscii = unsigned(char16_t(u - 0x20) < 0x5F);
        const unsigned uLatin = unsigned(char16_t(u - 0xA0) < 0x1B0) & unsigned(u != 0xAD);
        uOther |= (uAscii | uLatin) ^ 1u;
        uHalves += 3 * uAscii + 5 * uLatin;
    }
    if (uOther) return -1;
    const double dBound = double(uHalves) / 2.0 * pEm * 1.1 + 3.0;
    return dBound >= 2147483647.0 ? 2147483647 : int(dBound) + 1;
}
