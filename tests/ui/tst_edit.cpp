#include "Velto_diaButt.h"
#include "Velto_winMain.h"
#include "titles.h"
#include "uitest.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Editing, flags and undo in the grid: the cells, marks, modified state and the command icons.
class tst_edit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editCommandIcons();
    void saveIconsFollowEdits_data();
    void saveIconsFollowEdits();

private:
    std::unique_ptr<uitest::Sandbox> box;
    std::unique_ptr<winMain> w;
};

namespace {

// The name of the built-in image a button shows ("edit_enab"), or "" when it is none of them.
QString iconName(QToolButton* pButt, const QStringList& pNames) {
    const QImage shown = pButt->icon().pixmap(28, 28).toImage();
    for (const QString& n : pNames) {
        if (QIcon(QPixmap(":/Imag/Velto_" + n + ".png")).pixmap(28, 28).toImage() == shown) return n;
    }
    return QString();
}

QString state(QToolButton* pButt, const QString& pBase) {
    return iconName(pButt, {pBase + "_enab", pBase + "_disa"});
}

} // namespace

void tst_edit::init() {
    box = std::make_unique<uitest::Sandbox>();
    w = std::make_unique<winMain>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void tst_edit::cleanup() {
    w.reset();
    box.reset();
}

// Starting the timer disables the commands that are not for a running timer; pausing brings
// them back. Save and Undo are not among them.
void tst_edit::editCommandIcons() {
    titles::load(*w, titles::three(), true);
    const QList<QPair<QToolButton*, QString>> five = {{w->butGridEdit, "edit"},
                                                      {w->butGridFind, "find"},
                                                      {w->butGridGoto, "goto"},
                                                      {w->butGridInfo, "info"},
                                                      {w->butHelp, "help"}};
    QVERIFY(w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_enab");

    w->fGridEditDisa();
    QVERIFY(!w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_disa");
    QCOMPARE(state(w->butGridSave, "save"), QString("save_disa"));

    w->fGridEditEnab();
    QVERIFY(w->gGridEdit);
    for (const auto& b : five)
        QCOMPARE(state(b.first, b.second), b.second + "_enab");
}

void tst_edit::saveIconsFollowEdits_data() {
    QTest::addColumn<int>("modi");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("undo");
    QTest::newRow("no edit") << 0 << "save_disa" << "undo_disa";
    QTest::newRow("one edit") << 1 << "save_enab" << "undo_enab";
    QTest::newRow("full store") << 98 << "save_enab" << "undo_enab";
    QTest::newRow("below zero counts as none") << -1 << "save_disa" << "undo_disa";
}

void tst_edit::saveIconsFollowEdits() {
    QFETCH(int, modi);
    titles::load(*w, titles::three(), true);
    w->gGridModi = modi;
    w->fGridSaveIcon();
    QTEST(state(w->butGridSave, "save"), "save");
    QTEST(state(w->butGridUndo, "undo"), "undo");
    // Back to nothing to save: the icons follow again.
    w->gGridModi = 0;
    w->fGridSaveIcon();
    QCOMPARE(state(w->butGridSave, "save"), QString("save_disa"));
    QCOMPARE(state(w->butGridUndo, "undo"), QString("undo_disa"));
}

QTEST_MAIN(tst_edit)
#include "tst_edit.moc"
