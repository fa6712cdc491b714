// Floor of the key-to-projector benchmark: the least a Qt program does to put a title up on a
// key press. One black frameless window over the screen with a label at the top; every keypad 2
// puts the next title of the file on the label, or clears it when a title is shown.
//   floor_keylabel FILE   (a .txt title file: one title a line, "\" between its lines)

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

class Window : public QWidget {
public:
    explicit Window(QStringList pTitles) : QWidget(nullptr), lTitles(std::move(pTitles)) {
        setWindowFlags(Qt::FramelessWindowHint);
        setStyleSheet("background-color:#000000;");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screen);
        labText = new QLabel(this);
        QFont f = font();
        f.setPixelSize(22);
        labText->setFont(f);
        labText->setStyleSheet("color:#ffffff;background-color:#000000;");
        labText->setAlignment(Qt::AlignCenter);
        labText->setGeometry(1, 31, screen.width() - 2, 60);
    }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override {
        if (!(pEvent->modifiers() & Qt::KeypadModifier) ||
            (pEvent->key() != Qt::Key_2 && pEvent->key() != Qt::Key_Down))
            return;
        if (bShown || lTitles.isEmpty()) {
            labText->clear();
        } else {
            labText->setText(lTitles[iNext]);
            iNext = (iNext + 1) % lTitles.size();
        }
        bShown = !bShown;
    }

private:
    QStringList lTitles;
    QLabel* labText = nullptr;
    qsizetype iNext = 0;
    bool bShown = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList lTitles;
    if (argc > 1) {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.isEmpty()) lTitles << QString::fromUtf8(l).replace('\\', '\n');
    }
    Window w(lTitles);
    w.show();
    w.activateWindow();
    w.raise();
    return QApplication::exec();
}
