#pragma once

// The messages between the web remote and its page, decided without a network: the view the
// server pushes, the commands the page sends and the replies, the pairing code and its check.

#include "CommandFace.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// What the page asks for by name: "next", "back", "blank", "show" (show / hide), "play" (play /
// pause) and "flag". A toggle becomes the command of the state it finds, so that it is refused
// where that command's key is (play: pause while playing, else play, which only a timed file
// takes). Command::None for any other name.
Command webCommand(QStringView pName, const PageView& pNow);

// A command message of the page, {"c":NAME,"id":N}; false when it is not one (pName and pId
// untouched then). pId is 0 when the message has none.
bool webParseCommand(const QByteArray& pText, QString* pName, qint64* pId);

// The answer to one command message: {"t":"reply","id":N,"c":NAME,"ok":true|false,"why":...}
// with why "refused" (the command may not run now) or "unknown" (no such command).
QByteArray webReplyJson(qint64 pId, const QString& pName, bool pOk, const char* pWhy);

// The whole view: {"t":"view","state":...,"hidden":...,"row":...,"count":...,"flagged":...,"lines":[LINE...],
// "next":{"row":...,"lines":[LINE...]},"clock":...} where a LINE is [[TEXT,STYLE]...] and STYLE
// is the sum of 1 bold, 2 italic, 4 underline.
QByteArray webViewJson(const PageView& pView);
// Only the clock: {"t":"clock","clock":...}.
QByteArray webClockJson(const QString& pClock);

// A new pairing code from the system's random source: 16 characters of an alphabet without the
// look-alikes 0 O 1 l, 80 bits.
QString webNewCode();
// Whether pGiven is pCode, in a time that does not tell how much of it was right.
bool webCodeMatches(QStringView pGiven, QStringView pCode);
