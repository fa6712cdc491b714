#pragma once

// Between velto-check and its fonts module (velto-check-fonts.so, built and installed with it):
// velto-check itself links Qt Core only and loads the module, and with it Qt Gui and the fonts, at
// the first line whose width its characters alone cannot settle, or at start-up when the command
// line may hold an option of Qt's own.

class LineJudge;

// Bumped whenever a function below changes; velto-check refuses a module of another version.
constexpr int kCheckFontsVersion = 1;

extern "C" {
// The version the module was built with.
using CheckFontsVersion = int (*)();
// Starts the application (on the offscreen platform unless QT_QPA_PLATFORM names another), which
// takes Qt's own options out of argv; argc and argv must outlive it.
using CheckFontsStart = void (*)(int* pArgc, char** pArgv);
// A measurer with the built-in settings' fonts for the usable display width pBasW; the caller owns
// it and deletes it before CheckFontsStop.
using CheckFontsMeasurer = LineJudge* (*)(int pBasW);
// Ends the application.
using CheckFontsStop = void (*)();
}
