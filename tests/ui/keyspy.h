#pragma once

// Records the key presses that reach a widget (the main window's keyboard handler).

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>

class KeySpy : public QObject {
public:
    explicit KeySpy(QObject* pTarget) : target(pTarget) { target->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == target && e->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(e)->key();
        return false;
    }

private:
    QObject* target;
};
