#pragma once

// Shared helpers of the ui suites: a private home and working folder per test run,
// and answering modal dialogs from inside their own event loop.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace uitest {

// Gives the process a fresh HOME and current folder; keep the object alive for the test run.
class Sandbox {
public:
    Sandbox() {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir::setCurrent(work.path());
    }
    QString homePath() const { return home.path(); }
    QString workPath() const { return work.path(); }

private:
    QTemporaryDir home;
    QTemporaryDir work;
};

// Runs pAct on the first modal widget that opens after this call (polling with a bound).
inline void onModal(std::function<void(QWidget*)> pAct, int pTimeoutMs = 5000) {
    auto waited = std::make_shared<int>(0);
    auto tick = std::make_shared<std::function<void()>>();
    *tick = [pAct, waited, tick, pTimeoutMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            pAct(modal);
            return;
        }
        *waited += 10;
        if (*waited < pTimeoutMs) QTimer::singleShot(10, *tick);
    };
    QTimer::singleShot(0, *tick);
}

// Clicks the push button with the given text in the next modal dialog.
inline void clickInModal(const QString& pText) {
    onModal([pText](QWidget* modal) {
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            if (b->text().trimmed() == pText) {
                b->click();
                return;
            }
        }
    });
}

} // namespace uitest
