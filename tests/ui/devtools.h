#pragma once

// A real browser for the web remote's tests and benchmark: Debian's headless Chromium, driven over
// its DevTools protocol (JSON messages over a WebSocket) by this small client of our own.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>

#include <functional>
#include <memory>

class DevTools {
public:
    // The browser's program, empty when it is not installed.
    static QString browser() {
        for (const char* name : {"chromium", "chromium-browser"}) {
            const QString s = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!s.isEmpty()) return s;
        }
        return QString();
    }

    ~DevTools() {
        sock.abort();
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(10000);
        }
        // The browser leaves files without write permission in its profile.
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts the browser with one empty page of pWidth x pHeight and connects to that page; false
    // with the reason in sError.
    bool start(int pWidth, int pHeight) {
        if (!home.isValid()) return fail("no temporary folder");
        proc.setProgram(browser());
        proc.setArguments({"--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                           "--no-default-browser-check", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync", "--disable-extensions",
                           "--mute-audio", "--remote-debugging-address=127.0.0.1",
                           "--remote-debugging-port=0", "--user-data-dir=" + home.path(),
                           QString("--window-size=%1,%2").arg(pWidth).arg(pHeight), "about:blank"});
        proc.setStandardOutputFile(home.filePath("browser.log"));
        proc.setStandardErrorFile(home.filePath("browser.log"));
        proc.start();
        if (!proc.waitForStarted(20000)) return fail("the browser did not start: " + proc.errorString());
        // The browser writes its port here once it listens (the file may be seen half written).
        int iPort = 0;
        const bool bPort = waitFor(
            [&]() {
                QFile f(home.filePath("DevToolsActivePort"));
                if (f.open(QIODevice::ReadOnly)) iPort = f.readLine().trimmed().toInt();
                return iPort > 0;
            },
            30000);
        if (!bPort) return fail("the browser gave no DevTools port: " + log());
        // Its page, listed by the browser's own HTTP end point.
        QNetworkAccessManager oNet;
        QString sPage;
        waitFor(
            [&]() {
                QNetworkReply* r =
                    oNet.get(QNetworkRequest(QUrl(QString("http://127.0.0.1:%1/json/list").arg(iPort))));
                waitFor([r]() { return r->isFinished(); }, 10000);
                for (const QJsonValue& v : QJsonDocument::fromJson(r->readAll()).array())
                    if (v.toObject().value("type").toString() == "page")
                        sPage = v.toObject().value("webSocketDebuggerUrl").toString();
                r->deleteLater();
                return !sPage.isEmpty();
            },
            20000);
        if (sPage.isEmpty()) return fail("the browser lists no page");
        QObject::connect(&sock, &QWebSocket::textMessageReceived, [this](const QString& t) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (o.contains("id")) lReply.insert(o.value("id").toInt(), o);
        });
        sock.open(QUrl(sPage));
        if (!waitFor([this]() { return sock.state() == QAbstractSocket::ConnectedState; }, 20000))
            return fail("no connection to the page: " + sock.errorString());
        call("Emulation.setDeviceMetricsOverride",
             {{"width", pWidth}, {"height", pHeight}, {"deviceScaleFactor", 1}, {"mobile", true}});
        return sError.isEmpty();
    }

    // Sends one command and waits for its answer (bounded): its result, or an empty object with
    // the reason in sError.
    QJsonObject call(const QString& pMethod, const QJsonObject& pParams = {}, int pWait = 20000) {
        const int id = send(pMethod, pParams);
        if (!waitFor([&]() { return lReply.contains(id); }, pWait)) {
            fail(pMethod + ": no answer");
            return {};
        }
        const QJsonObject o = lReply.take(id);
        if (o.contains("error")) {
            fail(pMethod + ": " + QJsonDocument(o.value("error").toObject()).toJson(QJsonDocument::Compact));
            return {};
        }
        return o.value("result").toObject();
    }
    // Sends one command without waiting for its answer; its id.
    int send(const QString& pMethod, const QJsonObject& pParams = {}) {
        const int id = ++iId;
        sock.sendTextMessage(QJsonDocument(QJsonObject{{"id", id}, {"method", pMethod}, {"params", pParams}})
                                 .toJson(QJsonDocument::Compact));
        sock.flush();
        return id;
    }

    // The value of a script expression in the page (strings, numbers, truth values).
    QJsonValue eval(const QString& pExpression) {
        return call("Runtime.evaluate", {{"expression", pExpression}, {"returnByValue", true}})
            .value("result")
            .toObject()
            .value("value");
    }
    void open(const QString& pUrl) { call("Page.navigate", {{"url", pUrl}}); }
    // Waits (bounded) until the expression gives pWant; false with the last value in sError.
    bool waitEval(const QString& pExpression, const QJsonValue& pWant, int pWait = 20000) {
        QJsonValue v;
        if (waitFor([&]() { return (v = eval(pExpression)) == pWant; }, pWait)) return true;
        return fail(QString("%1 is %2, not %3")
                        .arg(pExpression, QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact),
                             QJsonDocument(QJsonArray{pWant}).toJson(QJsonDocument::Compact)));
    }
    // The centre of the element with the id, in the page's pixels.
    QPointF centre(const QString& pId) {
        const QJsonObject r =
            QJsonDocument::fromJson(
                eval(
                    QString("JSON.stringify(document.getElementById('%1').getBoundingClientRect())").arg(pId))
                    .toString()
                    .toUtf8())
                .object();
        return {r.value("x").toDouble() + r.value("width").toDouble() / 2,
                r.value("y").toDouble() + r.value("height").toDouble() / 2};
    }
    // A tap of the left button at pAt, as the browser's input gets it; the press and the release are
    // sent at once, their answers taken later.
    QList<int> clickAt(const QPointF& pAt) {
        QList<int> l;
        for (const char* type : {"mousePressed", "mouseReleased"})
            l << send("Input.dispatchMouseEvent", {{"type", type},
                                                   {"x", pAt.x()},
                                                   {"y", pAt.y()},
                                                   {"button", "left"},
                                                   {"buttons", 1},
                                                   {"clickCount", 1}});
        return l;
    }
    bool answered(const QList<int>& pIds) {
        for (int id : pIds)
            if (!lReply.contains(id)) return false;
        for (int id : pIds)
            lReply.remove(id);
        return true;
    }
    // The page as a PNG picture.
    QByteArray screenshot() {
        return QByteArray::fromBase64(
            call("Page.captureScreenshot", {{"format", "png"}}).value("data").toString().toLatin1());
    }

    static bool waitFor(const std::function<bool()>& pDone, int pWait) {
        QDeadlineTimer oLimit(pWait);
        while (!pDone()) {
            if (oLimit.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return true;
    }

    QString log() const {
        QFile f(home.filePath("browser.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(2000)) : QString();
    }

    QString sError;

private:
    bool fail(const QString& pWhy) {
        sError = pWhy;
        return false;
    }

    QTemporaryDir home;
    QProcess proc;
    QWebSocket sock;
    QHash<int, QJsonObject> lReply;
    int iId = 0;
};
