#pragma once

// What an input path from outside the window (the remote control) sees of it: the command table
// and a read-only view of what is shown. Nothing of the window's layout is behind it.

#include "CommandTable.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

struct ShownView {
    bool ready = false; // the window has its title table
    int row = 0;        // the current title's row while a title is on the display, else 0
    QString text;       // its text without markup, at most 2000 characters; empty when none shows
    QByteArray state;   // "manual", "playing", "paused" or "none"
};

// What the control bar says of the leader a follower takes its steps from.
enum class FollowNote : int {
    None,      // not following
    Asking,    // asked, no answer yet
    Following, // the leader answers
    NoFile,    // the leader answers and has no title file open
    Beyond,    // the leader shows a title this file does not have
    Lost,      // the leader has stopped answering; the last title stays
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

    // The number of titles of the file loaded, 0 while none is (or while it loads).
    virtual int shownTitles() const = 0;
    // Puts the note on the control bar; pLeader names the leader, pRow the title of Beyond.
    virtual void showFollow(FollowNote pNote, const QString& pLeader, int pRow) = 0;

protected:
    ~CommandFace() = default;
};
