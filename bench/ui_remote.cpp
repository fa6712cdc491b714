// The remote control's way to the screen, offscreen: from an OSC datagram sent to velto --osc
// (over loopback it is there within microseconds and readyRead follows in the next turn of the
// event loop) to the moment the display's first line has painted its new image; beside it, in
// the same run and alternating, the key press path: a Down key event posted to the window, the
// same step, to the same painted image. Goal: the remote's median at most 2 ms.

#include "RemoteControl.h"
#include "Velto_winMain.h"
#include "benchfloor.h"
#include "benchstep.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    if (!bench::offscreenProgram(tmp.path())) return 1;
    QApplication app(argc, argv);
    std::printf("%s\n", qPrintable(bench::pinToOneCpu()));

    winMain w;
    w.show();
    w.fWindLogoHide();
    // 5,000 titles of two lines: stepping never reaches the end.
    const int iTitl = 5000;
    if (!bench::readSteppingTitles(w, tmp.path(), iTitl)) return 1;

    RemoteControl oRemo(&w);
    QString sErro;
    if (!oRemo.fRemoBind({QHostAddress(QHostAddress::LocalHost), 0}, &sErro)) {
        std::printf("cannot listen: %s\n", qPrintable(sErro));
        return 1;
    }
    QUdpSocket oSend;
    oSend.bind(QHostAddress::LocalHost, 0);
    const QByteArray oNext = oscMessageBytes("/velto/next");

    bench::PaintProbe oProbe;
    QLabel* lab = w.lineLabel(1);
    lab->installEventFilter(&oProbe);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    // One step by pStart, timed to the first line's paint; the feedback it sent back is read
    // outside the timing.
    auto measure = [&](const std::function<void()>& pStart) {
        const double d = oProbe.measure(pStart);
        QCoreApplication::processEvents();
        while (oSend.hasPendingDatagrams())
            oSend.receiveDatagram();
        return d;
    };
    auto viaRemote = [&]() {
        return measure([&]() { oSend.writeDatagram(oNext, QHostAddress::LocalHost, oRemo.fRemoPort()); });
    };
    auto viaKey = [&]() {
        return measure([&]() {
            QCoreApplication::postEvent(w.griText,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        });
    };

    const int iRuns = 1500;
    const bench::Pair p = bench::alternate(iRuns, viaRemote, viaKey, 50);
    if (oProbe.lost) {
        std::printf("a step painted nothing within 2 s\n");
        return 1;
    }
    std::printf("steps through %d titles, each path %d times, alternating (now at row %d)\n", iTitl, iRuns,
                w.griText->currentRow());
    std::printf("%-34s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n", "OSC datagram -> painted display",
                p.veltoMedian(), bench::quantile(p.velto, 0.9), bench::quantile(p.velto, 0.99));
    std::printf("%-34s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n", "key event -> painted display",
                p.floorMedian(), bench::quantile(p.floor, 0.9), bench::quantile(p.floor, 0.99));
    std::printf("%-34s %d datagrams read, %d feedback datagrams sent\n", "remote control", oRemo.gRemoPack,
                oRemo.gRemoSent);
    bench::rowBound("remote: OSC datagram to painted display (floor: key event)", p.veltoMedian(),
                    p.floorMedian(), "ms", 2.0);
    return 0;
}
