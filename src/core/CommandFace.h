#pragma once

// What an input path from outside the window (the remote control) sees of it: the command table
// and a read-only view of what is shown. Nothing of the window's layout is behind it.

#include "CommandTable.h"
#include "TitleRuns.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

struct ShownView {
    bool ready = false;  // the window has its title table
    int row = 0;         // the current title's row while a title is on the display, else 0
    QString text;        // its text without markup, at most 2000 characters; empty when none shows
    QByteArray state;    // "manual", "playing", "paused" or "none"
    bool hidden = false; // the display is hidden (row and text are then 0 and empty)

    // The whole state, for a remote that asks for it.
    QStringList lines; // every line of the title on the display, without markup; empty when none shows
    int current = 0;   // the current row, also while an empty line is on; 0 without a file
    double jump = 0;   // the jump step, seconds
    QString file;      // the title file's name (without its folder); empty when none is loaded
};

// What the web remote's page shows: the display's lines with their styles, the next title, the
// place in the file, the state and the clock.
struct PageView {
    bool ready = false;          // the window has its title table
    QByteArray state;            // "manual", "playing", "paused" or "none" (no file)
    bool hidden = false;         // the display is hidden
    int row = 0;                 // the table's current row (0: the start row)
    int count = 0;               // the titles of the file
    bool flagged = false;        // the current row carries a flag
    QVector<TitleRunLine> lines; // the display's lines, empty between two titles
    int nextRow = 0;             // the title the next title step shows, 0 for none
    QVector<TitleRunLine> next;  // its lines as the display will draw them
    QString clock; // the control bar's clock: the playback clock of a timed file, else the wall clock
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
    // What the web remote's page shows (nothing ready by default, for faces without a page).
    virtual PageView pageView() { return {}; }
    // PageView's clock alone, cheap enough to be looked at several times a second.
    virtual QString pageClock() { return {}; }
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
    // Why the command given with pValue may not run now; CommandRefusal::None when it may.
    virtual CommandRefusal commandRefusal(Command pId, int pValue) const = 0;
    // pJump is called after every change of the jump step, for as long as pContext lives.
    virtual void watchJump(QObject* pContext, std::function<void()> pJump) = 0;
    // pMark is called after every change of a row's flag (a key, a click, the page) or edit mark,
    // which changes no display, for as long as pContext lives.
    virtual void watchMarks(QObject* pContext, std::function<void()> pMark) = 0;

protected:
    ~CommandFace() = default;
};
