/*
 * Keeps the re-syncs of one scene and fits a line through them again after each change. A new
 * point first replaces one too close before it, then is tested against the place the clock or the
 * line predicts, and a point too far off starts the list afresh. The slope and the means count
 * only while iRate is above 0. The functions at the end word the log entries.
 */
#include "RateLearner.h"

#include "PlayClock.h"

#include <QTime>

#include <cmath>

RateLearner::Resync RateLearner::add(qint64 pRun, qint64 pRan, qint64 pSaid) {
    Resync eKind = Resync::Added;
    if (!lPoint.isEmpty() && pRun - lPoint.last().run < kMergeMs) {
        lPoint.removeLast();
        // Without this the test below would measure against a line that still includes the removed
        // point.
        fit();
        eKind = Resync::Replaced;
    }
    if (!lPoint.isEmpty()) {
        const qint64 iGap = pRun - lPoint.last().run;
        const double dWhere = hasFit() ? predict(pRun) : double(pRan);
        // A minute after the last point the room is 3000 + 6000 = 9000 ms without a fit and 3000 +
        // 1200 = 4200 ms with one.
        const double dRoom = kSceneMs + (hasFit() ? kSceneShareFit : kSceneShareClock) * double(iGap);
        if (std::abs(double(pSaid) - dWhere) > dRoom) {
            lPoint.clear();
            eKind = Resync::NewFit;
        }
    }
    lPoint.append({pRun, pRan, pSaid});
    fit();
    return eKind;
}

void RateLearner::clear() {
    lPoint.clear();
    iTaken = 0;
    fit();
}

double RateLearner::predict(qint64 pRun) const {
    return dSaidMean + dSlope * (double(pRun) - dRunMean);
}

int RateLearner::suggestion(int pRate) const {
    if (!hasFit() || pRate <= 0) return 0;
    const double dShare = iTaken != 0 && pRate == iTaken ? kRefineShare : kSuggestShare;
    // At a pRate of 10000 the fit must differ by more than 10 units, or by more than 1 when that
    // speed was taken from it.
    return double(qAbs(qint64(iRate) - pRate)) > dShare * pRate ? iRate : 0;
}

void RateLearner::fit() {
    // The early returns below leave this 0, which marks the slope and means as not to be used.
    iRate = 0;
    if (lPoint.size() < 2) return;
    qint64 iMin = lPoint.first().run;
    qint64 iMax = iMin;
    double dRun = 0.0;
    double dSaid = 0.0;
    for (const Point& p : lPoint) {
        iMin = qMin(iMin, p.run);
        iMax = qMax(iMax, p.run);
        dRun += double(p.run);
        dSaid += double(p.said);
    }
    if (iMax - iMin < kSpanMs) return;
    const double n = double(lPoint.size());
    dRunMean = dRun / n;
    dSaidMean = dSaid / n;
    double dCross = 0.0;
    double dSquare = 0.0;
    for (const Point& p : lPoint) {
        const double x = double(p.run) - dRunMean;
        dCross += x * (double(p.said) - dSaidMean);
        dSquare += x * x;
    }
    // dSquare cannot be 0 here, as the runs lie at least kSpanMs apart.
    dSlope = dCross / dSquare;
    iRate = playRateUnits(dSlope);
}

namespace {

QString clockText(qint64 pMsec) {
    return QTime::fromMSecsSinceStartOfDay(int(qBound(qint64(0), pMsec, qint64(86399999))))
        .toString("hh:mm:ss.zzz");
}

} // namespace

QString rateSyncLogLine(int pRow, qint64 pRan, qint64 pSaid, RateLearner::Resync pKind) {
    QString s = QStringLiteral("[Sync] Row %1 : clock %2 set to %3 (%4 s)")
                    .arg(pRow)
                    .arg(clockText(pRan), clockText(pSaid))
                    .arg((pSaid >= pRan ? "+" : "") + QString::number(double(pSaid - pRan) / 1000.0, 'f', 3));
    if (pKind == RateLearner::Resync::NewFit) s += QStringLiteral(", another scene: learning anew");
    return s;
}

QString rateTakenLogLine(int pRate, int pPoints) {
    return QStringLiteral("[Speed] %1 learned from %2 re-syncs, taken")
        .arg(QString::number(playRateValue(pRate), 'f', 4))
        .arg(pPoints);
}
