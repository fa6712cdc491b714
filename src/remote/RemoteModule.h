#pragma once

// Between velto and its remote control module (velto-remote.so, built and installed with it): the
// OSC remote control and Qt Network live in the module, which velto loads only when the command
// line names --osc, --osc-feedback or --follow, so that a start without them loads no network library. The
// module sees the main window only through its CommandFace: the command table and a view of what
// is shown; the program exports nothing of the window to it.

#include <QString>
#include <QStringList>

class QObject;
class CommandFace;

// Bumped whenever a function below changes; velto refuses a module of another version.
constexpr int kRemoteModuleVersion = 7;

extern "C" {
// The version the module was built with.
using RemoteModuleVersion = int (*)();
// Checks the values of --osc (pAt: none or one) and of --osc-feedback, as the command line gives
// them; false with the message for the command line in *pError, the option first
// ("--osc: bad port '0' (1 to 65535)").
using RemoteModuleCheck = bool (*)(const QStringList& pAt, const QStringList& pFeed, QString* pError);
// Opens the remote control of the window pMain on pAt with the feedback addresses pFeed, both checked: the
// control, which the caller deletes before pMain, or nullptr with the reason in *pError
// ("cannot take OSC messages on 127.0.0.1:9000: ..."). *pWarning gets a line for the operator when
// hosts other than this computer can reach it, and stays empty otherwise.
using RemoteModuleOpen = QObject* (*)(CommandFace* pMain, const QString& pAt, const QStringList& pFeed,
                                      QString* pError, QString* pWarning);
// Checks the value of --follow (HOST:PORT, or PORT on this computer; a name is looked up only
// when the follower opens); false with the message for the command line in *pError ("--follow: ...").
using RemoteModuleFollowCheck = bool (*)(const QString& pLeader, QString* pError);
// Makes the window pMain follow the leader pLeader (checked): the follower, which the caller
// deletes before pMain, or nullptr with the reason in *pError (a name not found, say). *pWarning gets a line
// for the operator when the leader is on another host, and stays empty otherwise.
using RemoteModuleFollow = QObject* (*)(CommandFace* pMain, const QString& pLeader, QString* pError,
                                        QString* pWarning);
}
