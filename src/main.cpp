#include "Velto_winMain.h"

#include <QApplication>
#include <QStyleFactory>

int qMain(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    int code = 0;
    {
        winMain window;
        window.show();
        // Without a window manager nobody else gives us the keyboard.
        window.activateWindow();
        window.raise();
        code = QApplication::exec();
    }
    return code;
}

int main(int argc, char** argv) {
    return qMain(argc, argv);
}
