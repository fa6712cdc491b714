#pragma once

// Shared by the opening and reading suites: the fixtures and reading and writing test files.

#include "Velto_winMain.h"
#include "uitest.h"

#include <QFile>
#include <QTableWidget>

inline QString fixture(const QString& pName) {
    return QStringLiteral(VELTO_TEST_DATA "/") + pName;
}

// Writes pBytes to pPath; the test fails when that is not possible.
inline bool writeFile(const QString& pPath, const QByteArray& pBytes) {
    QFile f(pPath);
    return f.open(QIODevice::WriteOnly) && f.write(pBytes) == pBytes.size();
}

inline QByteArray readFile(const QString& pPath) {
    QFile f(pPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a cell of the title table; a cell without an item is an empty one.
inline QString cell(winMain& w, int pRow, int pCol) {
    QTableWidgetItem* item = w.griText->item(pRow, pCol);
    return item ? item->text() : QString();
}
