#pragma once

// What the remote control understands, decided without a window: the command of a message,
// the peers that get the feedback, and the gate that keeps complaints to one a second.

#include "CommandTable.h"
#include "OscPacket.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum class RemoteFault : int { None, UnknownAddress, WrongArguments };

// What a message asks for: a command of the window, or an answer of the remote control itself.
enum class RemoteAsk : int {
    Command, // the command (Command::None: a button's release, which does nothing)
    Query,   // "/velto/query": the whole state, to the sender; it gets the feedback from then on
    Hello,   // "/velto/hello": the sender gets the feedback from then on
};

struct RemoteOrder {
    RemoteAsk ask = RemoteAsk::Command;
    Command command = Command::None;
    int value = 0; // the title of GridGotoRow; 1 for a ClearGrid without question; the speed of
                   // AutoRate in ten-thousandths
};

// The orders of one message. An address as it stands names one command of the command table or
// an ask. Arguments are taken as senders send them: "/velto/goto" one integer (int32, int64, a
// float or double that is integral, or a decimal string: 5, 5.0, "5"); "/velto/rate" one number
// from 0.5 to 9 (those and decimal strings too); the others no argument, or one number or truth
// value as a tablet's button sends it: a press (not zero, T, I) gives the command, a release (zero,
// F) gives Command::None, a valid message that does nothing. "/velto/clear" with no argument (or
// T, or another integer) asks first, with 1 resets without its question, with 0 does nothing.
// An OSC 1.0 pattern after "/velto/" reaches, in the order of the command table, every address it
// matches whose arguments fit (WrongArguments when none does); "/velto/clear" is reached only by
// its own address. pOut gets the orders only when the result is RemoteFault::None.
RemoteFault remoteOrders(const OscMessage& pMessage, QVector<RemoteOrder>* pOut);

// The feedback messages. "/velto/title" with the row of the title on the display and each of its
// lines (row 0 and one empty line while none shows), "/velto/row" with the current row (an empty
// line's too), "/velto/state" with "manual", "playing", "paused" or "none", "/velto/file" with
// the title file's name, "/velto/shown" with 1 while the display is shown and 0 while it is hidden.
QByteArray remoteTitleBytes(int pRow, const QStringList& pLines);
QByteArray remoteRowBytes(int pRow);
QByteArray remoteStateBytes(const QByteArray& pState);
QByteArray remoteFileBytes(const QString& pName);
QByteArray remoteShownBytes(bool pShown);
// "/velto/speed" with the clock's speed, "/velto/suggest" with the speed the re-syncs suggest
// (both float32; pRate in ten-thousandths), "/velto/jump" with the jump step in seconds.
QByteArray remoteSpeedBytes(int pRate);
QByteArray remoteSuggestBytes(int pRate);
QByteArray remoteJumpBytes(double pSeconds);
// "/velto/refused" with the address of a message that could not run now and the reason.
QByteArray remoteRefusedBytes(const QByteArray& pAddress, const QByteArray& pReason);
// "/velto/received" with the datagrams read, "/velto/dropped" with those the system dropped
// before they could be read (its receive buffer full), since the remote control opened.
QByteArray remoteCountBytes(const QByteArray& pAddress, qint64 pCount);

// Addresses that asked for the feedback, each for kLife milliseconds after its latest ask; at most
// kMaxPeers at a time (the oldest goes), so that forged senders cannot make the feedback grow.
class RemotePeers {
public:
    struct Peer {
        QString address;
        quint16 port = 0;
        qint64 last = 0;
    };
    static constexpr int kMaxPeers = 16;
    static constexpr qint64 kLife = 10 * 60 * 1000;

    void touch(const QString& pAddress, quint16 pPort, qint64 pNow);
    // The peers heard from within their life; the others are dropped.
    QVector<Peer> alive(qint64 pNow);

private:
    QVector<Peer> lPeer;
};

// Lets one event through per second; counts the ones held back meanwhile.
class RateGate {
public:
    // True when pNow is a second or more after the last event let through (or there was none).
    // pHeld then receives how many were held back since.
    bool pass(qint64 pNow, int* pHeld);
    // The events held back, once a second has gone by since the last one let through (then
    // they count as told); 0 otherwise.
    int held(qint64 pNow);
    // Milliseconds until held() can give them, 0 when none are held.
    qint64 wait(qint64 pNow) const;

private:
    qint64 iLast = 0;
    bool bAny = false;
    int iHeld = 0;
};

// At most kPerSecond answers in any second, a few more after a quiet while (a bucket of
// kPerSecond that refills at kPerSecond a second): a sender's address is not checked by UDP, and
// an answer to a forged one must not turn a flood of small questions into a larger flood elsewhere.
class AnswerBudget {
public:
    static constexpr int kPerSecond = 20;
    // True when an answer may go at pNow (milliseconds); it is then taken from the budget.
    bool take(qint64 pNow);

private:
    qint64 iFill = kPerSecond * 1000LL; // thousandths of an answer
    qint64 iLast = 0;
};

// A text from outside made safe for a terminal: printable ASCII kept, every other byte as \xNN,
// at most pMax bytes of the input.
QString remoteSafeText(const QByteArray& pBytes, int pMax = 64);
