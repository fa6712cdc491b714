// The fade overlay of the start logo.

#include "Velto_fadShow.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

FaderWidget::FaderWidget(QWidget* parent) : QWidget(parent) {
    startColor = parent ? parent->palette().window().color() : QColor(Qt::white);
    currentAlpha = 0;
    duration = 2000;
    timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent) resize(parent->size());
}

void FaderWidget::start() {
    currentAlpha = 0;
    timer->start();
    show();
}

// One step of the fade: 50 * 255 / 2000 = 6 more opacity per repaint, so the parent is covered
// after 43 repaints.
void FaderWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    QColor colour = startColor;
    colour.setAlpha(qBound(0, currentAlpha, 255));
    painter.fillRect(rect(), colour);
    currentAlpha += timer->interval() * 255 / duration;
    if (currentAlpha > 254) {
        timer->stop();
        hide();
        close();
    }
}
