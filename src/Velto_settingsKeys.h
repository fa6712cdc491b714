#pragma once

#include "SettingsFile.h"

#include <QList>
#include <QString>
#include <QStringView>

class winMain;
struct objRows;

// One value as a key's reader gets it: the text, the decimal integer it holds (0 for anything
// else), that integer held to the key's range, the decimal number it holds held to the key's
// decimal range, and the flag it names.
struct confValue {
    QString text;
    int integer = 0;
    int held = 0;
    double decimal = 0.0;
    bool flag = false;
};

// What every key of the settings file has: its name (for a line key the suffix after "Row" and
// the line number), the kind of its value, the range a number read is held to, its value in the
// built-in file, the comment written after it and the built-in file's other wording of it.
struct confKey {
    const char* name;
    SettingsType type;
    SettingsRange range;
    const char* value;
    const char* comment;
    const char* builtIn = nullptr;
};

// A general key: how it is read into the window's state (nullptr: written only) and written from it.
struct confGeneralKey {
    confKey key;
    void (*read)(winMain& w, const confValue& v);
    QString (*write)(const winMain& w);
};

// A key of each display line 0 to 4, read into and written from the line's record. A comment
// holding "%1" names the line. A key with values gives one per line; one missing on line 4
// is written for it but neither read nor in the built-in file.
struct confLineKey {
    confKey key;
    void (*read)(winMain& w, objRows& r, int line, const confValue& v);
    QString (*write)(const objRows& r);
    const char* const* values = nullptr;
    bool noLine4 = false;
};

namespace confKeys {

// The general keys in the order they are written; the line keys go before "RowsHone".
const QList<confGeneralKey>& general();
// The line keys in the order they are written for each line.
const QList<confLineKey>& lines();

// One line of a settings file as the program writes it.
struct fileKey {
    QString name;
    const confKey* key;
    int line; // -1 for a general key
    const confGeneralKey* general;
    const confLineKey* lineKey;
    // The value the built-in file gives, and the comment written.
    QString value() const;
    QString comment() const;
    // Whether the built-in file holds it, and its comment there.
    bool inBuiltIn() const;
    QString builtInComment() const;
};
// The general key of that name, or the line key of that suffix ("Heig"): the spin boxes take their
// ranges from it. Every name asked for is one of the table's; another gets an empty key.
const confKey& key(QStringView pName);
// Every key of a written file, in order: 110 of them.
const QList<fileKey>& file();
// The written key of that name; nullptr for a key the program does not write.
const fileKey* find(QStringView pName);
// The built-in file as the table gives it, byte for byte.
QByteArray builtInBytes();

} // namespace confKeys
