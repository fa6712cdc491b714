#include "Velto_winMain.h"
#include "uitest.h"

#include <QMainWindow>

class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void windowCoversScreen();
};

void tst_startup::windowCoversScreen() {
    uitest::Sandbox box;
    winMain w;
    QCOMPARE(w.geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(w.objRowsWidt.maxi, 1918);
    QVERIFY(QDir(box.homePath() + "/.velto").exists());
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
