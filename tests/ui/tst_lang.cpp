/*
 * Checks how texts are read from a language table, looked up by key through fL and put on widgets.
 * Each test builds its own Sandbox and then its own winMain, so no table or file carries over from
 * one to the next. The user-file tests write Velto_Lang.txt under a relative name, have the window
 * read it, and compare what fL or the relabelled widgets then give. Reading changes only the
 * table: widgets keep their old text until relabelWidgets runs.
 */
#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "uitest.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>
#include <sys/stat.h>

// The interface language: the built-in English table, a user language file in the working
// folder, and switching between them.
class tst_lang : public QObject {
    Q_OBJECT
private slots:
    void builtInTable();
    void userFile_data();
    void userFile();
    void switchAndRelabel();
};

namespace {

// Builds one line of a language file: "butExit" gets 13 spaces, so its text starts at index 20.
// leftJustified does not cut, so a key over 20 characters would push the text out of its column.
QByteArray entry(const char* pKey, const QByteArray& pText) {
    return QByteArray(pKey).leftJustified(20, ' ') + pText + "\n";
}

// Replaces the whole file. It returns void because QVERIFY leaves the function with a bare return
// on failure.
void writeLang(const QByteArray& pBytes) {
    QFile f("Velto_Lang.txt");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(pBytes);
}

// Reads the language chosen by gLang; returns the text of the message box it showed, or
// an empty string when none showed.
QString readLang(winMain& pMain) {
    QString shown;
    uitest::Operator op;
    // Must be set before the read, as the box is answered while fLangFileRead is still running.
    // The last label with text wins, and the button texts follow it, each after a bar, as in
    // "...|OK".
    op.onNext = [&shown](QWidget* m) {
        for (QLabel* lab : m->findChildren<QLabel*>())
            if (!lab->text().isEmpty()) shown = lab->text();
        for (QPushButton* b : m->findChildren<QPushButton*>())
            shown += "|" + b->text();
        // Escape closes the box, so that the read can return.
        QTest::keyClick(m, Qt::Key_Escape);
    };
    pMain.fLangFileRead();
    return shown;
}

} // namespace

void tst_lang::builtInTable() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.gLang, 0);
    QCOMPARE(w.gLangName, QString("English"));
    QCOMPARE(w.gLangCode.size(), 172);
    QCOMPARE(w.gLangCode.first(), QString("butConfOkok"));
    QCOMPARE(w.gLangCode.last(), QString("widInfoRows"));
    // A set drops duplicates, so an equal size proves that no key occurs twice.
    QCOMPARE(QSet<QString>(w.gLangCode.begin(), w.gLangCode.end()).size(), 172);
    QCOMPARE(w.fL("butProjBack"), QString("Jump backward [←]"));
    QCOMPARE(w.fL("labGridFind"), QString("F3 → next"));
    QCOMPARE(w.fL("butProjDece"), QString("Decrease timer speed by 1%  [-] or [M]"));
    QCOMPARE(w.fL("FileProbOpenMess"), QString("Are you sure you want|to close the current file?"));
    // An unknown key comes back as its own name; the user file cases below rely on this.
    QCOMPARE(w.fL("noSuchKey"), QString("noSuchKey"));

    // Every entry line: key padded to 20 characters, its text from column 21 on.
    QFile f(":/Help/Velto_Lang_En.txt");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.first(), QByteArray("[English]"));
    int n = 0;
    for (const QByteArray& raw : lines.mid(1)) {
        // The newline after the last entry leaves an empty piece in the split.
        if (raw.isEmpty()) continue;
        // Decoded before it is measured, so that columns count characters and not UTF-8 bytes.
        const QString line = QString::fromUtf8(raw);
        const QString key = line.left(20).trimmed();
        // Index 19 must be blank, which limits a key to 19 characters, and index 20 must already
        // hold text.
        QVERIFY2(line.at(19) == ' ' && line.at(20) != ' ', qPrintable(line));
        QCOMPARE(key, w.gLangCode.at(n));
        QCOMPARE(line.mid(20), w.gLangText.at(n));
        ++n;
    }
    // Catches a file that ends before the table does.
    QCOMPARE(n, 172);
}

void tst_lang::userFile_data() {
    QTest::addColumn<QString>("setup"); // "missing", "folder" or "file"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("message");
    QTest::addColumn<QString>("exitText");
    QTest::addColumn<QString>("helpText");

    const QByteArray good =
        "[Deutsch]\n" + entry("butExit", "Beenden [Strg+Q]") + entry("butHelp", "Hilfe [F1]");
    QTest::newRow("good file") << "file" << good << false << "Beenden [Strg+Q]"
                               << "Hilfe [F1]";
    // Each carriage return stands before the newline and must not end up in the text; a line of
    // blanks alone is no entry.
    QTest::newRow("CR LF and blank lines")
        << "file"
        << QByteArray("[Deutsch]\r\n\r\n") + entry("butExit", "Beenden\r") + "   \r\n" +
               entry("butHelp", "Hilfe\r")
        << false << "Beenden"
        << "Hilfe";
    QTest::newRow("missing") << "missing" << QByteArray() << true << "Quit [Ctrl+Q]"
                             << "Help [F1]";
    QTest::newRow("a folder of that name") << "folder" << QByteArray() << true << "Quit [Ctrl+Q]"
                                           << "Help [F1]";
    // A plain blocking open for reading would wait for a writer, so this row ends only if the read
    // avoids that wait.
    QTest::newRow("a FIFO nobody writes to") << "fifo" << QByteArray() << true << "Quit [Ctrl+Q]"
                                             << "Help [F1]";
    // The device has no end, so reading until end of file would not return.
    QTest::newRow("a link to /dev/zero") << "zero" << QByteArray() << true << "Quit [Ctrl+Q]"
                                         << "Help [F1]";
    // An empty file still counts as read: no message appears and the English texts give way to
    // bare keys, whereas a missing file leaves them in force.
    QTest::newRow("empty: every key shows itself") << "file" << QByteArray() << false << "butExit"
                                                   << "butHelp";
    // The first line is taken as the header whatever it holds, so butExit is used up there and
    // only butHelp remains.
    QTest::newRow("no header: the first entry is lost")
        << "file" << entry("butExit", "Beenden") + entry("butHelp", "Hilfe") << false << "butExit"
        << "Hilfe";
    QTest::newRow("invalid UTF-8 stays on its line")
        << "file"
        << "[Deutsch]\n" + entry("butExit", "Be\xFF\xFE") + entry("butHelp", "Hilfe \xC3\xBC") << false
        << QString("Be\uFFFD\uFFFD") << QString("Hilfe ü");
    // 70300 bytes without a newline form a single line, which leaves no entries.
    QTest::newRow("binary junk") << "file" << QByteArray(70000, '\0') + QByteArray(300, '\xC3') << false
                                 << "butExit"
                                 << "butHelp";
}

void tst_lang::userFile() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, message);
    QFETCH(QString, exitText);
    QFETCH(QString, helpText);
    uitest::Sandbox box;
    winMain w;
    w.show();
    if (setup == "file") writeLang(bytes);
    if (setup == "folder") QVERIFY(QDir().mkdir("Velto_Lang.txt"));
    if (setup == "fifo") QCOMPARE(::mkfifo("Velto_Lang.txt", 0600), 0);
    if (setup == "zero") QVERIFY(QFile::link("/dev/zero", "Velto_Lang.txt"));
    // Selects the user file for the read below; the window was built before that file existed and
    // so starts with the English texts.
    w.gLang = 1;
    const QString shown = readLang(w);
    if (message) {
        QVERIFY2(shown.startsWith("Can't read file:\n./Velto_Lang.txt\n"), qPrintable(shown));
        QVERIFY(shown.section('\n', 2).size() > 0); // the system's reason
        QVERIFY(shown.endsWith("|OK"));
    } else {
        QCOMPARE(shown, QString());
    }
    QCOMPARE(w.fL("butExit"), exitText);
    QCOMPARE(w.fL("butHelp"), helpText);
}

void tst_lang::switchAndRelabel() {
    uitest::Sandbox box;
    winMain w;
    w.show();
    // The last entry has a key but no text, which differs from an absent key: it shows as empty,
    // not as "labShedTit0".
    writeLang("[ABCDEFGHIJKLMNOPQRST]\n" + entry("butExit", "Beenden [Strg+Q]") +
              entry("labClok", "Uhrzeit") + entry("tabSett1", "Erweitert") + entry("labShedTit0", ""));
    QRadioButton* radEngl = w.radLangEngl;
    QRadioButton* radOthe = w.radLangOthe;
    auto* butExit = new butToolC(w.winWind, QPixmap(), "L" + w.fL("butExit"), false);
    auto* labClok = new QLabel(w.winWind);
    auto* labShedTit0 = new QLabel(w.fL("labShedTit0"), w.winWind);
    auto* tabSett = new QTabWidget(w.winWind);
    for (int i = 0; i < 4; ++i)
        tabSett->addTab(new QWidget(tabSett), w.fL(QString("tabSett%1").arg(i)));
    // The null widget checks that relabelling passes over an entry without one. The last field is
    // the tab index, used here for tab 1.
    const QList<objLangLabl> list = {{butExit, "butExit", objLangLabl::Text, 0},
                                     {labClok, "labClok", objLangLabl::ToolTip, 0},
                                     {nullptr, "butHelp", objLangLabl::Text, 0},
                                     {labShedTit0, "labShedTit0", objLangLabl::Text, 0},
                                     {tabSett, "tabSett1", objLangLabl::TabText, 1}};

    // The order matters: choose the button, let fLAll bring its table into force, then relabel
    // from that table.
    radOthe->setChecked(true);
    w.fLAll();
    w.relabelWidgets(list);
    QCOMPARE(w.gLang, 1);
    QCOMPARE(radOthe->text(), QString("ABCDEFGHIJKLMNOPQ")); // the header name, cut to 17
    QCOMPARE(butExit->text(), QString("Beenden [Strg+Q]"));
    QCOMPARE(labClok->toolTip(), QString("Uhrzeit"));
    QCOMPARE(labShedTit0->text(), QString("")); // a key without text shows nothing
    QCOMPARE(tabSett->tabText(1), QString("Erweitert"));
    // Tab 2 is not in the list, so it keeps the English text it was created with.
    QCOMPARE(tabSett->tabText(2), QString("General"));

    // The user file goes away: reported (in the words of the table in force, which has no
    // entry for the message), and the texts in force stay.
    QVERIFY(QFile::remove("Velto_Lang.txt"));
    const QString shown = readLang(w);
    QVERIFY2(shown.startsWith("FileProbWarnMess\n./Velto_Lang.txt\n"), qPrintable(shown));
    QVERIFY(shown.endsWith("|butOkOk"));
    // Relabelling again shows that the table itself survived the failed read, not just the text
    // already on the button.
    w.relabelWidgets(list);
    QCOMPARE(butExit->text(), QString("Beenden [Strg+Q]"));

    radEngl->setChecked(true);
    w.fLAll();
    w.relabelWidgets(list);
    QCOMPARE(w.gLang, 0);
    QCOMPARE(butExit->text(), QString("Quit [Ctrl+Q]"));
    QCOMPARE(labClok->toolTip(), QString("Current time"));
    QCOMPARE(labShedTit0->text(), QString("All lines"));
    QCOMPARE(tabSett->tabText(1), QString("Advanced"));
    QCOMPARE(radOthe->text(), QString("ABCDEFGHIJKLMNOPQ")); // not relabelled
}

QTEST_MAIN(tst_lang)
#include "tst_lang.moc"
