#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// Learns the speed of a film from the operator's re-syncs. Each re-sync while the clock plays is
// a point: how long the clock has been playing (its ticks' nominal milliseconds, whatever the
// speed), the time the clock showed, and the time the operator put it to. The film's speed is the
// slope of a least-squares line through the put times over the playing times: it stays true when
// the operator changes the speed meanwhile.
class RateLearner {
public:
    // The points of a fit must lie at least this far apart.
    static constexpr qint64 kSpanMs = 30000;
    // A re-sync this soon after the one before replaces it: the operator was still finding the
    // place (a few presses of the jump keys, a click on the next row after a wrong one).
    static constexpr qint64 kMergeMs = 5000;
    // A re-sync farther than this from where the fit (or, before a fit, the clock) puts the film,
    // plus a share of the time since the last point, is a jump to another scene.
    static constexpr qint64 kSceneMs = 3000;
    static constexpr double kSceneShareFit = 0.02;
    static constexpr double kSceneShareClock = 0.10;
    // A speed the clock has only by hand is worth changing from 0.1 % on; a learned one is refined
    // from 0.01 % on (0.06 s in ten minutes), or its first estimate, off by up to 0.05 % after two
    // re-syncs ten minutes apart, would stay for the rest of the show.
    static constexpr double kSuggestShare = 0.001;
    static constexpr double kRefineShare = 0.0001;

    struct Point {
        qint64 run = 0;  // milliseconds of playing
        qint64 ran = 0;  // the clock before the re-sync
        qint64 said = 0; // the clock after it
    };
    enum class Resync { Added, Replaced, NewFit };

    Resync add(qint64 pRun, qint64 pRan, qint64 pSaid);
    void clear();

    int count() const { return int(lPoint.size()); }
    const QVector<Point>& points() const { return lPoint; }
    // A fit: at least two points kSpanMs apart, giving a speed within the clock's range.
    bool hasFit() const { return iRate > 0; }
    // The fitted speed in ten-thousandths (PlayClock.h), 0 without a fit.
    int rate() const { return iRate; }
    // Where the fit puts the film after pRun milliseconds of playing (a fit only).
    double predict(qint64 pRun) const;
    // The fitted speed when it differs from pRate by more than 0.1 %, or, while pRate is a speed
    // taken from this fit, by kRefineShare: the fit goes on refining what it gave. 0 otherwise.
    int suggestion(int pRate) const;
    // The operator took pRate, a suggestion of this fit.
    void take(int pRate) { iTaken = pRate; }

private:
    void fit();

    QVector<Point> lPoint;
    int iRate = 0;
    int iTaken = 0;
    double dSlope = 0.0;
    double dRunMean = 0.0;
    double dSaidMean = 0.0;
};

// The log's entries for a re-sync and for an accepted speed.
QString rateSyncLogLine(int pRow, qint64 pRan, qint64 pSaid, RateLearner::Resync pKind);
QString rateTakenLogLine(int pRate, int pPoints);
