// Floor of the start-up benchmark: a Qt program of our own that shows one black frameless window
// over the whole screen, the least a Qt program does before its first window is mapped.

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setStyleSheet("background-color:#000000;");
    w.setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
    w.show();
    return QApplication::exec();
}
