#include "Velto_winMain.h"

#include <QFile>
#include <QTextStream>

// The text of the first entry for key, or the key itself when the table has none.
QString winMain::fL(const QString& key) const {
    const int i = gLangCode.indexOf(key);
    return i < 0 || i >= gLangText.size() ? key : gLangText.at(i);
}

void winMain::fLangFileRead() {
    oLang.setFileName(gLang == 1 ? "./Velto_Lang.txt" : ":/Help/Velto_Lang_En.txt");
    if (!oLang.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&oLang);
    in.readLine();
    gLangCode.clear();
    gLangText.clear();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty()) continue;
        gLangCode << line.left(19).trimmed();
        gLangText << line.mid(20, 99).trimmed();
    }
    oLang.close();
}
