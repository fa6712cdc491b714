#pragma once

// What an input path from outside the window (the remote control) sees of it: the command table
// and a read-only view of what is shown. Nothing of the window's layout is behind it.

#include "CommandTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

struct ShownView {
    bool ready = false; // the window has its title table
    int row = 0;        // the current title's row while a title is on the display, else 0
    QString text;       // its text without markup, at most 2000 characters; empty when none shows
    QByteArray state;   // "manual", "playing", "paused" or "none"

    // The whole state, for a remote that asks for it.
    QStringList lines; // every line of the title on the display, without markup; empty when none shows
    int current = 0;   // the current row, also while an empty line is on; 0 without a file
    double jump = 0;   // the jump step, seconds
    QString file;      // the title file's name (without its folder); empty when none is loaded
};

class CommandFace {
public:
    // Runs the command as its key does; false when it may not run now.
    virtual bool runCommand(Command pId, int pValue) = 0;
    virtual ShownView shownView() = 0;
    // The clock's speed and the speed the re-syncs suggest (0 for none), in ten-thousandths.
    virtual int shownRate() const = 0;
    virtual int shownSuggest() const = 0;
    // The object the face lives and dies with.
    virtual QObject* faceOwner() = 0;
    // pShown is called after every change of the display, pSpeed of the speed, pSuggest of the
    // suggestion, for as long as pContext lives.
    virtual void watchShown(QObject* pContext, std::function<void()> pShown, std::function<void()> pSpeed,
                            std::function<void()> pSuggest) = 0;

    // Why the command given with pValue may not run now; CommandRefusal::None when it may.
    virtual CommandRefusal commandRefusal(Command pId, int pValue) const = 0;
    // pJump is called after every change of the jump step, for as long as pContext lives.
    virtual void watchJump(QObject* pContext, std::function<void()> pJump) = 0;

protected:
    ~CommandFace() = default;
};
