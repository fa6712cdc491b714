/*
 * Converts between clock times, milliseconds and speeds held as whole ten-thousandths. It holds no
 * state: the caller keeps the clock, the speed and the remainder that playClockBeat hands on from
 * tick to tick.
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
    if (iHour == 99) return QTime(0, 0, 0, 0);
    return QTime(iHour, part(3, 2), part(6, 2), part(9, 3));
}

QTime playClockMove(const QTime& pClok, int pMsec) {
    const qint64 iNow = pClok.isValid() ? pClok.msecsSinceStartOfDay() : 0;
    // The sum is made in 64 bits, so a large pMsec cannot overflow before the bounds apply.
    const qint64 iNext = qBound(qint64(0), iNow + pMsec, qint64(kDayMsec - 1));
    return QTime::fromMSecsSinceStartOfDay(int(iNext));
}

int playJumpMsec(double pBase) {
    // A step set in tenths of a second is a few units in the last place off its decimal value.
    const double dMsec = pBase * 1000.0;
    return int(std::trunc(dMsec + (dMsec < 0 ? -1e-6 : 1e-6)));
}

int playClockBeat(int pPuls, int pRate, int& pRest) {
    // At 10427 a tick of 100 gives 1042700: 104 ms, with 2700 carried. The fourth such tick
    // reaches 1050800 and gives 105 ms.
    const qint64 iNum = qint64(pPuls) * pRate + pRest;
    const qint64 iMsec = iNum / kRateOne;
    pRest = int(iNum - iMsec * kRateOne);
    return int(iMsec);
}

int playRateUnits(double pSpeed) {
    if (!std::isfinite(pSpeed)) return 0;
    const double dUnits = std::round(pSpeed * kRateOne);
    // Tested after rounding and before the cast: 0.49996 passes as 5000, and a huge value never
    // reaches int.
    if (dUnits < kRateMin || dUnits > kRateMax) return 0;
    return int(dUnits);
}

double playRateValue(int pRate) {
    return double(pRate) / kRateOne;
}

QString playSpeedText(int pRate) {
    if (pRate == kRateOne) return QString();
    return QString::number(playRateValue(pRate), 'f', pRate % kRateStep == 0 ? 2 : 4);
}
