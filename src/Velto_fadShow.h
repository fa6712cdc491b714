#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A translucent overlay that covers its parent and paints the parent's background colour over
// it, a little more opaque on every repaint, then closes and deletes itself. Used to fade the
// start logo out.
class FaderWidget : public QWidget {
    Q_OBJECT
public:
    explicit FaderWidget(QWidget* parent);

    void start();

    QTimer* timer = nullptr;
    QColor startColor;
    int currentAlpha = 0;
    int duration = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
};
