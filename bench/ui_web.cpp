// The web remote's round trip, offscreen, in a real browser (headless Chromium over its DevTools
// protocol): from the tap on the page's Next button (the press and release sent to the browser's
// input) through the page's script and its WebSocket to velto --web, the step, to the moment the
// display's first line has painted its new image. Beside it, in the same run and alternating, the
// floor: the same tap on a bare button put into the same page, whose script sends one message over
// a WebSocket of its own to a bare Qt WebSocket server in this process, which sets a label's text
// and paints it. Goal: velto's median at most 20 ms on loopback.

#include "Velto_winMain.h"
#include "WebRemote.h"
#include "benchfloor.h"
#include "benchstep.h"
#include "ui/devtools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebSocketServer>

#include <cstdio>

int main(int argc, char** argv) {
    QTemporaryDir tmp;
    if (!bench::offscreenProgram(tmp.path())) return 1;
    QApplication app(argc, argv);
    if (DevTools::browser().isEmpty()) {
        std::printf("chromium is not installed (Debian package chromium): no browser to tap in\n");
        return 1;
    }
    // The browser's processes need CPUs of their own beside the program's.
    std::printf("%s\n", qPrintable(bench::pinToIdlestCpus(4)));

    winMain w;
    w.show();
    w.fWindLogoHide();
    const int iTitl = 5000;
    if (!bench::readSteppingTitles(w, tmp.path(), iTitl)) return 1;

    WebRemote oWeb(&w);
    QString sErro;
    if (!oWeb.fWebListen(QHostAddress(QHostAddress::LocalHost), 0, &sErro)) {
        std::printf("cannot listen: %s\n", qPrintable(sErro));
        return 1;
    }
    // The floor: a bare server whose one message sets a label.
    QWebSocketServer oBare(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
    if (!oBare.listen(QHostAddress::LocalHost, 0)) return 1;
    QLabel labFloor;
    labFloor.setGeometry(0, 0, 400, 60);
    labFloor.show();
    int iFloor = 0;
    QObject::connect(&oBare, &QWebSocketServer::newConnection, [&]() {
        QWebSocket* s = oBare.nextPendingConnection();
        s->setParent(&oBare);
        QObject::connect(s, &QWebSocket::textMessageReceived,
                         [&]() { labFloor.setText(QString("Floor step %1").arg(++iFloor)); });
    });

    DevTools oTool;
    if (!oTool.start(360, 740)) {
        std::printf("the browser: %s\n%s\n", qPrintable(oTool.sError), qPrintable(oTool.log()));
        return 1;
    }
    // The floor's socket goes elsewhere than the page's own server allows.
    oTool.call("Page.setBypassCSP", {{"enabled", true}});
    oTool.open(oWeb.fWebAddress());
    if (!oTool.waitEval("document.getElementById('state').textContent", "Manual")) {
        std::printf("the page: %s\n", qPrintable(oTool.sError));
        return 1;
    }
    oTool.eval(
        QString("(() => { const ws = new WebSocket('ws://127.0.0.1:%1/'); window.floorWs = ws;"
                " const b = document.createElement('button'); b.id = 'floorBtn'; b.textContent = 'floor';"
                " b.style.cssText = 'position:fixed;left:0;top:0;width:60px;height:48px;z-index:9';"
                " b.onclick = () => ws.send('x'); document.body.appendChild(b); return 1; })()")
            .arg(oBare.serverPort()));
    if (!oTool.waitEval("window.floorWs.readyState", 1)) {
        std::printf("the floor's socket: %s\n", qPrintable(oTool.sError));
        return 1;
    }
    const QPointF ptNext = oTool.centre("btnNext");
    const QPointF ptFloor = oTool.centre("floorBtn");

    bench::PaintProbe oVelto;
    w.lineLabel(1)->installEventFilter(&oVelto);
    bench::PaintProbe oFloor;
    labFloor.installEventFilter(&oFloor);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    bool bLost = false;
    // One tap at pAt, then the event loop until the label has painted (bounded); then the
    // browser's answers and the page's update, outside the timing.
    auto measure = [&](bench::PaintProbe& pProbe, const QPointF& pAt) {
        pProbe.paintedAt = -1;
        pProbe.clock.start();
        const QList<int> lIds = oTool.clickAt(pAt);
        while (pProbe.paintedAt < 0 && pProbe.clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        const double d = pProbe.paintedAt;
        if (d < 0) bLost = true;
        DevTools::waitFor([&]() { return oTool.answered(lIds); }, 5000);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return d;
    };

    const int iRuns = 300;
    const int iRow0 = w.griText->currentRow();
    const bench::Pair p = bench::alternate(
        iRuns, [&]() { return measure(oVelto, ptNext); }, [&]() { return measure(oFloor, ptFloor); }, 10);
    if (bLost) {
        std::printf("a tap painted nothing within 5 s\n");
        return 1;
    }
    std::printf("taps Next %d times through %d titles (from row %d to row %d), alternating with the floor\n",
                iRuns + 10, iTitl, iRow0, w.griText->currentRow());
    std::printf("%-40s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n",
                "browser tap -> velto's painted display", p.veltoMedian(), bench::quantile(p.velto, 0.9),
                bench::quantile(p.velto, 0.99));
    std::printf("%-40s median %.3f ms  90%% %.3f ms  99%% %.3f ms\n", "browser tap -> bare socket's label",
                p.floorMedian(), bench::quantile(p.floor, 0.9), bench::quantile(p.floor, 0.99));
    std::printf("%-40s %d messages sent to the page\n", "web remote", oWeb.gWebSent);
    bench::rowBound("web: browser tap to painted display (floor: bare socket, label)", p.veltoMedian(),
                    p.floorMedian(), "ms", 20.0);
    return 0;
}
