// A two-hour show whose titles were timed for 23.976 frames a second, projected at 25: the film
// runs 4.27 % ahead of the titles. The operator re-syncs every ten minutes, each time off by up to
// 150 ms either way (uniform, a fixed seed), and takes every speed Velto suggests (the first at the
// second re-sync, refinements of it later). The clock is the program's own arithmetic (its ticks of
// 100 ms at the speed in force, the parts of a millisecond carried), the learner the program's own;
// the timer is taken as exact (bench_ui_playback measures its drift). The figure: the largest
// distance between the clock and the film, at any tick after the third re-sync. Beside it, the same
// show without learning (the speed left at 1.00, the operator re-syncing as often). Goal: at most
// 300 ms. Other seeds are run too and their spread printed.

#include "benchfloor.h"

#include "PlayClock.h"
#include "RateLearner.h"

#include <cstdio>
#include <random>

namespace {

struct Show {
    double worst = 0.0; // ms, after the third re-sync
    int taken = 0;      // suggestions taken
    int rate = kRateOne;
};

Show runShow(unsigned pSeed, bool pLearn) {
    const double dFilm = 25.0 / 23.976;
    const qint64 iFirst = 90000; // title 1 at 1:30
    const qint64 iShow = 2 * 60 * 60 * 1000;
    const qint64 iEvery = 10 * 60 * 1000;
    std::mt19937 oRand(pSeed);
    auto error = [&oRand]() { return double(oRand()) / 4294967296.0 * 300.0 - 150.0; };

    RateLearner oLearn;
    Show s;
    int iRest = 0;
    qint64 iClock = iFirst + qint64(std::llround(error())); // started by hand on title 1
    int iSyncs = 0;
    for (qint64 t = 100; t <= iShow; t += 100) {
        iClock += playClockBeat(100, s.rate, iRest);
        const double dFilmNow = double(iFirst) + dFilm * double(t);
        if (t % iEvery == 0) {
            const qint64 iSaid = qint64(std::llround(dFilmNow + error()));
            oLearn.add(t, iClock, iSaid);
            iClock = iSaid;
            ++iSyncs;
            const int iSugg = oLearn.suggestion(s.rate);
            if (pLearn && iSugg) {
                oLearn.take(iSugg);
                s.rate = iSugg;
                ++s.taken;
            }
        }
        if (iSyncs >= 3) s.worst = std::max(s.worst, std::abs(double(iClock) - dFilmNow));
    }
    return s;
}

} // namespace

int main() {
    const unsigned kSeed = 31;
    const Show oLearned = runShow(kSeed, true);
    const Show oPlain = runShow(kSeed, false);
    std::printf("two hours, 12 re-syncs ten minutes apart, each off by up to 150 ms (seed %u)\n", kSeed);
    std::printf(
        "  learning: %d suggestions taken, speed at the end %.4f, clock off the film by %.0f ms at most\n",
        oLearned.taken, playRateValue(oLearned.rate), oLearned.worst);
    std::printf("  without:  speed 1.00, clock off the film by %.0f ms at most\n", oPlain.worst);
    std::vector<double> lWorst;
    for (unsigned k = 1; k <= 200; ++k)
        lWorst.push_back(runShow(kSeed + k, true).worst);
    std::printf("  200 other seeds, learning: median %.0f ms, 90th percentile %.0f ms, largest %.0f ms\n",
                bench::median(lWorst), bench::quantile(lWorst, 0.9),
                *std::max_element(lWorst.begin(), lWorst.end()));
    const bool bOk =
        bench::rowBound("learned speed: clock off the film after the 3rd re-sync (2 h, 23.976 at 25)",
                        oLearned.worst, oPlain.worst, "ms", 300.0);
    return bOk ? 0 : 1;
}
