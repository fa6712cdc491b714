/*
 * Converts title time texts to clock times and moves a clock within one day, working in
 * milliseconds.
 */
#include "PlayClock.h"

#include <QStringView>

#include <cmath>

namespace {

constexpr int kDayMsec = 24 * 60 * 60 * 1000;

} // namespace

QTime playClockTime(const QString& pText) {
    const QStringView s(pText);
    auto part = [&s](qsizetype pFrom, qsizetype pSize) {
        if (pFrom >= s.size()) return 0;
        bool bOk = false;
        const int iValu = s.mid(pFrom, pSize).toInt(&bOk);
        return bOk ? iValu : 0;
    };
    const int iHour = part(0, 2);
    // Tested before the QTime below, which would be null for hour 99.
    if (iHour == 99) return QTime(0, 0, 0, 0);
    return QTime(iHour, part(3, 2), part(6, 2), part(9, 3));
}

QTime playClockMove(const QTime& pClok, int pMsec) {
    const qint64 iNow = pClok.isValid() ? pClok.msecsSinceStartOfDay() : 0;
    // Added in 64 bits, so no pMsec can overflow the sum before it is bounded; 23:59:59.500 moved
    // by 1000 stops at 86399999.
    const qint64 iNext = qBound(qint64(0), iNow + pMsec, qint64(kDayMsec - 1));
    return QTime::fromMSecsSinceStartOfDay(int(iNext));
}

int playJumpMsec(double pBase) {
    // A step set in tenths of a second is a few units in the last place off its decimal value.
    const double dMsec = pBase * 1000.0;
    // The nudge follows the sign; 799.5 still gives 799.
    return int(std::trunc(dMsec + (dMsec < 0 ? -1e-6 : 1e-6)));
}

QString playSpeedText(int pPuls, int pAcce) {
    // Also keeps the division from a zero pPuls.
    if (pAcce == 0 || pPuls <= 0) return QString();
    return QString::number(double(pPuls + pAcce) / pPuls, 'f', 2);
}
