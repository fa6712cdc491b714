// Follower lag, offscreen: a leader (velto --osc) and a follower (velto --follow) in one process,
// each a main window with a file of its own. From the leader's step (a Down key event posted to
// the leader's window) through the leader's feedback over loopback to the moment the follower's
// first display line has painted its new image (the next title, or the empty line); beside it,
// in the same run and alternating, the floor: a Down key event posted to a third window with the
// follower's file, its own step to the same painted line. Goal: the follower's median at most 5 ms.

#include "RemoteControl.h"
#include "RemoteFollower.h"
#include "Velto_winMain.h"
#include "benchfloor.h"
#include "benchstep.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    if (!bench::offscreenProgram(tmp.path())) return 1;
    QApplication app(argc, argv);
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));

    // 5,000 titles each: stepping never reaches the end.
    const int iTitl = 5000;
    winMain oLead;
    winMain oFoll;
    winMain oSelf;
    QDir oTmp(tmp.path());
    for (winMain* w : {&oLead, &oFoll, &oSelf}) {
        w->show();
        w->fWindLogoHide();
    }
    // A file each, in folders of their own.
    for (const char* s : {"leader", "follower", "self"})
        oTmp.mkdir(s);
    if (!bench::readSteppingTitles(oLead, oTmp.filePath("leader"), iTitl) ||
        !bench::readSteppingTitles(oFoll, oTmp.filePath("follower"), iTitl) ||
        !bench::readSteppingTitles(oSelf, oTmp.filePath("self"), iTitl))
        return 1;

    RemoteControl oRemo(&oLead);
    oRemo.fRemoWarn = [](const QString&) {};
    QString sErro;
    if (!oRemo.fRemoBind({QHostAddress(QHostAddress::LocalHost), 0}, &sErro)) {
        std::printf("cannot listen: %s\n", qPrintable(sErro));
        return 1;
    }
    RemoteFollower oFollow(&oFoll, {QHostAddress(QHostAddress::LocalHost), oRemo.fRemoPort()});
    if (!oFollow.fFollOpen(&sErro)) {
        std::printf("cannot follow: %s\n", qPrintable(sErro));
        return 1;
    }
    // The leader's answer to the follower's first asking: from then on it gets the feedback.
    QElapsedTimer oWait;
    oWait.start();
    while (oFollow.gFollPack == 0 && oWait.elapsed() < 2000)
        QCoreApplication::processEvents();
    if (oFollow.gFollPack == 0) {
        std::printf("the leader did not answer\n");
        return 1;
    }

    bench::PaintProbe oProbe;
    oFoll.lineLabel(1)->installEventFilter(&oProbe);
    oSelf.lineLabel(1)->installEventFilter(&oProbe);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    // One step by pStart, timed to a watched first line's paint; the rest of the step (the leader's
    // own paint, its last feedback) outside the timing.
    auto measure = [&](const std::function<void()>& pStart) {
        const double d = oProbe.measure(pStart);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return d;
    };
    auto post = [](winMain& w) {
        QCoreApplication::postEvent(w.griText, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    };
    const int iStepBefore = oFollow.gFollStep;
    auto viaLeader = [&]() { return measure([&]() { post(oLead); }); };
    auto viaOwnKey = [&]() { return measure([&]() { post(oSelf); }); };

    const int iRuns = 1000;
    const bench::Pair p = bench::alternate(iRuns, viaLeader, viaOwnKey, 50);
    if (oProbe.lost) {
        std::printf("a step painted nothing within 2 s\n");
        return 1;
    }
    std::printf("leader and follower with %d titles each, each path %d times, alternating (leader at row %d, "
                "follower at row %d)\n",
                iTitl, iRuns, oLead.griText->currentRow(), oFoll.griText->currentRow());
    std::printf("%-44s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n",
                "leader's step -> follower's painted display", p.veltoMedian(), bench::quantile(p.velto, 0.9),
                bench::quantile(p.velto, 0.99));
    std::printf("%-44s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n",
                "a key -> the same window's painted display", p.floorMedian(), bench::quantile(p.floor, 0.9),
                bench::quantile(p.floor, 0.99));
    std::printf("%-44s %d leader datagrams read, %d of its changes applied\n", "follower", oFollow.gFollPack,
                oFollow.gFollStep - iStepBefore);
    bench::rowBound("follower: leader's step to follower's painted display (floor: a key)", p.veltoMedian(),
                    p.floorMedian(), "ms", 5.0);
    return 0;
}
