#pragma once

// Shared by the opening and reading suites: answers every message box that opens while it lives
// and records what each one said, so a test can count the boxes and read their texts. The
// settings choice of each opening is confirmed as it stands (its preselected set) and counted
// apart.

#include "Velto_winMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

class MessWatch : public QObject {
public:
    // pAnswer: the text of the button to press in each box; empty presses the first button.
    explicit MessWatch(QString pAnswer = QString()) : sAnswer(std::move(pAnswer)) {
        oTick.setInterval(5);
        connect(&oTick, &QTimer::timeout, this, &MessWatch::fPoll);
        oTick.start();
    }

    // The text of every box answered so far, its lines joined by "|".
    QStringList lSeen;
    // Settings choices confirmed so far.
    int iConf = 0;

private:
    void fPoll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (modal->inherits("diaConfSkin")) {
            if (QPushButton* butt = modal->findChild<QPushButton*>()) {
                ++iConf;
                butt->click();
            }
            return;
        }
        if (!modal->inherits("messSkin")) return;
        QString sText;
        for (QLabel* lab : modal->findChildren<QLabel*>())
            if (!lab->text().isEmpty()) sText = lab->text();
        const QList<QPushButton*> lButt = modal->findChildren<QPushButton*>();
        QPushButton* butt = lButt.isEmpty() ? nullptr : lButt.first();
        for (QPushButton* b : lButt)
            if (!sAnswer.isEmpty() && b->text().trimmed() == sAnswer) butt = b;
        if (!butt) return;
        lSeen << sText.replace('\n', '|');
        butt->click();
    }

    QString sAnswer;
    QTimer oTick;
};

inline QString fixture(const QString& pName) {
    return QStringLiteral(VELTO_TEST_DATA "/") + pName;
}

// Writes pBytes to pPath; the test fails when that is not possible.
inline bool writeFile(const QString& pPath, const QByteArray& pBytes) {
    QFile f(pPath);
    return f.open(QIODevice::WriteOnly) && f.write(pBytes) == pBytes.size();
}

inline QByteArray readFile(const QString& pPath) {
    QFile f(pPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a cell of the title table; "<none>" where the cell has no item.
inline QString cell(winMain& w, int pRow, int pCol) {
    QTableWidgetItem* item = w.griText->item(pRow, pCol);
    return item ? item->text() : QStringLiteral("<none>");
}
