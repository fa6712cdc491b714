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

// The speed of the clock is kept in ten-thousandths of the normal speed: kRateOne is normal,
// 1.0427 is 10427. The speed keys move it by kRateStep, within kRateMin and kRateMax.
constexpr int kRateOne = 10000;
constexpr int kRateStep = 100;
constexpr int kRateMin = 5000;
constexpr int kRateMax = 90000;

// Whole milliseconds one tick of pPuls nominal milliseconds advances the clock at speed pRate.
// The part of a millisecond left over is carried in pRest (in ten-thousandths of a millisecond)
// to the next tick, so that a speed of 1.0427 gains exactly 4.27 ms a tick over time.
int playClockBeat(int pPuls, int pRate, int& pRest);

// A speed given as a number (1.0427) in ten-thousandths, rounded; 0 when it is not a number or
// lies outside kRateMin to kRateMax.
int playRateUnits(double pSpeed);
double playRateValue(int pRate);

// The speed read-out: "" at normal speed, two decimals (1.01, 0.97), four when the speed has
// finer digits (1.0427).
QString playSpeedText(int pRate);

// The speeds that make up for a film and its titles made for different frame rates: the
// film's rate over the titles' rate, and 1.
struct FrameRatio {
    const char* name; // "25/23.976"
    int rate;         // ten-thousandths
};
constexpr FrameRatio kFrameRatios[] = {
    {"25/23.976", 10427}, {"25/24", 10417}, {"24/23.976", 10010}, {"1", 10000},
    {"23.976/24", 9990},  {"24/25", 9600},  {"23.976/25", 9590},
};
