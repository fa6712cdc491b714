#pragma once

// Between velto and its web remote module (velto-web.so, built and installed with it): the HTTP
// server, the WebSockets and Qt Network live in the module, which velto loads only when the
// command line names --web, so that a start without it loads no network library. The module sees
// the main window only through its CommandFace.

#include <QString>

class QObject;
class CommandFace;

// Bumped whenever a function below changes; velto refuses a module of another version.
constexpr int kWebModuleVersion = 2;

extern "C" {
// The version the module was built with.
using WebModuleVersion = int (*)();
// Checks the value of --web as the command line gives it ("PORT" or "ADDRESS:PORT"); false with
// the message for the command line in *pError ("--web: bad port '0' (1 to 65535)").
using WebModuleCheck = bool (*)(const QString& pAt, QString* pError);
// Opens the web remote of the window pMain on pAt, checked: the server, which the caller deletes
// before pMain, or nullptr with the reason in *pError. *pAddress gets the page's address with its
// pairing code; *pWarning a line for the operator when hosts other than this computer can reach
// it, empty otherwise.
using WebModuleOpen = QObject* (*)(CommandFace* pMain, const QString& pAt, QString* pError, QString* pWarning,
                                   QString* pAddress);
}
