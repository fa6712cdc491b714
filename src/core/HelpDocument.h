#pragma once

#include <QString>
#include <QStringView>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// The help window's document. It loads a picture or a style sheet only from the program's own
// resources (":/..." or "qrc:"), from the document's own text ("data:") or from a regular file
// in the folder of the help document or below it, each within kHelpResourceBytes and all
// together within kHelpLoadBytes; never a device, a pipe, a path outside that folder or a
// network address. Whatever it does not load is left out of the page.
class HelpDocument : public QTextDocument {
public:
    static constexpr qint64 kHelpFileBytes = 2 * 1024 * 1024;
    static constexpr qint64 kHelpResourceBytes = 8 * 1024 * 1024;
    static constexpr qint64 kHelpLoadBytes = 32 * 1024 * 1024;
    // Elements open at once; rows, cells, paragraphs and list items, which close themselves,
    // are not counted.
    static constexpr int kHelpDepth = 48;
    // Tables within tables: laying them out takes about twice as long with each level.
    static constexpr int kHelpTableDepth = 4;

    // pFolder: the folder of the help document (":/Help" for the built-in one).
    explicit HelpDocument(const QString& pFolder, QObject* pParent = nullptr);

    // Whether an HTML text is fit to be shown: at most kHelpFileBytes characters and nested at
    // most kHelpDepth deep, tables at most kHelpTableDepth (the file is read within kHelpFileBytes). False
    // with the reason.
    static bool checkHtml(QStringView pHtml, QString& pReason);

    // What loadResource gives for pName, for a test.
    QVariant resourceFor(int pType, const QUrl& pName) { return loadResource(pType, pName); }

protected:
    QVariant loadResource(int pType, const QUrl& pName) override;

private:
    QString sFolder; // canonical, or a resource folder
    qint64 iLoaded = 0;
};
