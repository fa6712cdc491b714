#pragma once

// Shared helpers of the ui suites: a private home and working folder per test run, the one
// answerer of modal windows, and the window suites' common set-up.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace uitest {

// A new main window shown and exposed, its clock stopped (a test calls the tick itself); null
// when it never showed.
template <class Window> std::unique_ptr<Window> shownWindow() {
    auto w = std::make_unique<Window>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    w->tmrClok->stop();
    return w;
}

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

// Answers the modal windows that open while it lives, the way an operator would, from queues the
// test fills beforehand: message boxes (recording their texts), the edit dialog and the save-file
// dialog; the settings choice of an opening is confirmed as it stands (its preselected set). Anything that
// opens with its queue empty is cancelled, so a test never hangs. It looks every few milliseconds, also
// inside the modal windows' own event loops.
class Operator : public QObject {
public:
    // pAnswer: the button pressed in a message box when qMess is empty; empty: the first button.
    explicit Operator(QString pAnswer = QString()) : sAnswer(std::move(pAnswer)) {
        oTick.setInterval(5);
        connect(&oTick, &QTimer::timeout, this, &Operator::fPoll);
        oTick.start();
    }

    // Runs once, on the next modal window of any kind, in place of answering it (to look at it,
    // or to answer a window none of the queues is for).
    std::function<void(QWidget*)> onNext;
    // Button texts for the next message boxes; an empty queue presses the default answer.
    QQueue<QString> qMess;
    // For the next edit dialogs: "confirm:TEXT", "return:TEXT", "cancel:TEXT", "escape:TEXT"
    // (TEXT typed over the cell's text) or "untouched" (confirmed as it opened).
    QQueue<QString> qEdit;
    // For the next save-file dialogs: the path to save as; "" cancels.
    QQueue<QString> qFile;

    QStringList lSeen;       // every message box's text, lines joined by "|"
    QStringList lEditOpen;   // the text each edit dialog opened with
    QStringList lFileStart;  // the file each save dialog proposed
    QRect rEdit;             // geometry of the last edit dialog
    bool bEditFocus = false; // its text field had the focus
    int iConf = 0;           // settings choices confirmed

private:
    static QPushButton* button(QWidget* pW, const QString& pText) {
        const QList<QPushButton*> lButt = pW->findChildren<QPushButton*>();
        for (QPushButton* b : lButt)
            if (b->text().trimmed() == pText) return b;
        return pText.isEmpty() && !lButt.isEmpty() ? lButt.first() : nullptr;
    }

    void fPoll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (onNext) {
            const std::function<void(QWidget*)> act = std::move(onNext);
            onNext = nullptr;
            act(modal);
            return;
        }
        if (modal->inherits("diaConfSkin")) {
            // The settings choice of an opening: confirmed as it stands.
            if (QPushButton* b = button(modal, QString())) {
                ++iConf;
                b->click();
            }
        } else if (modal->inherits("messSkin")) {
            QString sText;
            for (QLabel* lab : modal->findChildren<QLabel*>())
                if (!lab->text().isEmpty()) sText = lab->text();
            QPushButton* b = button(modal, qMess.isEmpty() ? sAnswer : qMess.dequeue());
            if (!b) b = button(modal, QString());
            lSeen << sText.replace('\n', '|');
            b->click();
        } else if (auto* file = qobject_cast<QFileDialog*>(modal)) {
            const QStringList lSel = file->selectedFiles();
            lFileStart << (lSel.isEmpty() ? QString() : lSel.first());
            const QString sPath = qFile.isEmpty() ? QString() : qFile.dequeue();
            if (sPath.isEmpty()) {
                file->reject();
                return;
            }
            file->setOption(QFileDialog::DontConfirmOverwrite);
            file->selectFile(sPath);
            QMetaObject::invokeMethod(file, "accept");
        } else if (auto* dia = qobject_cast<QDialog*>(modal)) {
            auto* line = dia->findChild<QLineEdit*>();
            if (!line) return;
            lEditOpen << line->text();
            rEdit = dia->geometry();
            bEditFocus = dia->focusWidget() == line;
            const QString sAct = qEdit.isEmpty() ? QStringLiteral("escape:") : qEdit.dequeue();
            const QString sHow = sAct.section(':', 0, 0);
            if (sHow != "untouched") {
                line->selectAll();
                QTest::keyClick(line, Qt::Key_Delete);
                QTest::keyClicks(line, sAct.section(':', 1));
            }
            if (sHow == "confirm" || sHow == "untouched")
                button(dia, "Confirm")->click();
            else if (sHow == "cancel")
                button(dia, "Cancel")->click();
            else if (sHow == "return")
                QTest::keyClick(line, Qt::Key_Return);
            else
                QTest::keyClick(line, Qt::Key_Escape);
        }
    }

    QString sAnswer;
    QTimer oTick;
};

// The set-up the window suites share, as their base class: a private home and working folder
// (box), the operator who answers modal windows (op, for the suites that ask for one) and a main
// window shown and exposed with its clock stopped (w). A suite calls QVERIFY(start()) in init()
// (or initTestCase()) and stop() in cleanup().
template <class Window> class WindowSuite : public QObject {
protected:
    enum Answering { NoOperator, WithOperator };

    bool start(Answering pOp = NoOperator) {
        box = std::make_unique<Sandbox>();
        return restart(pOp);
    }
    // A new window, and operator when asked, over the same folders: the program started again.
    bool restart(Answering pOp = NoOperator) {
        w.reset();
        op.reset();
        if (pOp == WithOperator) op = std::make_unique<Operator>();
        w = shownWindow<Window>();
        return w != nullptr;
    }
    // The window goes first, while the operator can still answer, then the folders.
    void stop() {
        w.reset();
        op.reset();
        box.reset();
    }

    std::unique_ptr<Sandbox> box;
    std::unique_ptr<Operator> op;
    std::unique_ptr<Window> w;
};

} // namespace uitest
