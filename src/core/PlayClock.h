#pragma once

#include <QString>
#include <QTime>

// The arithmetic of the timed playback clock, kept apart from the window so that it can be
// checked on its own.

// A SubRip time text "hh:mm:ss,zzz" as a clock time. Each part is read from its fixed place
// and counts as 0 when it is not a number; hours 99 (the end row's "99:99:99,999") give
// 00:00:00.000. A part out of range gives the null time, which is earlier than every valid one.
QTime playClockTime(const QString& pText);

// pClok moved by pMsec milliseconds, held within the day: a backward move never goes below
// 00:00:00.000 and a forward one never past 23:59:59.999, where QTime would wrap round. A null
// clock counts as 00:00:00.000, so the clock always runs.
QTime playClockMove(const QTime& pClok, int pMsec);

// The jump step in seconds as whole milliseconds, truncated toward zero; a step of 0.8 held as
// 0.7999... still gives 800.
int playJumpMsec(double pBase);

// The speed factor (pPuls + pAcce) / pPuls with two decimals, "" at normal speed.
QString playSpeedText(int pPuls, int pAcce);
