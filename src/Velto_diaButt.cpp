// Skinned widgets: the control bar's tool buttons and the number fields.

#include "Velto_diaButt.h"

#include "Velto_palette.h"
#include "Velto_diaSkin.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QToolTip>

#include <cstring>

namespace {

const char* const kButtonStyle = "border:none;";
const char* const kFieldStyle =
    "background-color:" PAL_WHITE ";color:" PAL_BLACK ";border:1px solid " PAL_FRAME ";";

QSize sizeForLetter(QChar c) {
    switch (c.unicode()) {
    case 'L':
        return {35, 35};
    case 'M':
        return {28, 28};
    case 'S':
        return {17, 17};
    case 'R':
        return {65, 35};
    default:
        return {17, 17};
    }
}

// Tooltip requests show the button text at the pointer; returns true when handled. A tip takes
// its looks from the widget it is shown for, and the bars' dark sheets would reach it: it is
// shown for the top-level window, which has none, over the button's area, so it looks like every
// other tip and still goes when the pointer leaves the button.
bool showTooltip(QToolButton* pButt, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QWidget* top = pButt->window();
    const QRect area(pButt->mapTo(top, QPoint(0, 0)), pButt->size());
    QToolTip::showText(help->globalPos(), pButt->text(), top, area);
    return true;
}

// Space and Shift+Space walk the focus; Escape, Return and Enter are swallowed.
// Returns true when the key was dealt with here.
bool buttonKey(QToolButton* pButt, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Space && mods == Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString());
        QApplication::sendEvent(pButt, &down);
        return true;
    }
    if (key == Qt::Key_Space && mods == Qt::ShiftModifier) {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString());
        QApplication::sendEvent(pButt, &up);
        return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return true;
    }
    return false;
}

// The number fields keep their own editing keys and hand all others to their parent.
bool fieldKeepsKey(QKeyEvent* event) {
    const int key = event->key();
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Minus || key == Qt::Key_Delete ||
           key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

QPixmap builtInPicture(const QString& pPath) {
    // The first picture's images are also built in undecoded (velto-raw-image): no decoder, no
    // image plugin and no inflating before the first window.
    if (pPath.startsWith(QLatin1String(":/Imag/")) && pPath.endsWith(QLatin1String(".png"))) {
        const QResource oRaw(":/Raw/Imag/" + pPath.mid(7).chopped(4) + ".raw");
        const qint64 iSize = oRaw.isValid() ? oRaw.size() : 0;
        quint32 aHead[3] = {0, 0, 0};
        if (iSize >= 16 && oRaw.compressionAlgorithm() == QResource::NoCompression &&
            std::memcmp(oRaw.data(), "VRAW", 4) == 0) {
            std::memcpy(aHead, oRaw.data() + 4, sizeof aHead);
            const qint64 iLine = aHead[2];
            if (aHead[0] > 0 && aHead[1] > 0 && iLine >= qint64(aHead[0]) * 4 && iLine % 4 == 0 &&
                16 + iLine * aHead[1] == iSize) {
                const uchar* pBits = oRaw.data() + 16;
                QImage oImag(static_cast<int>(aHead[0]), static_cast<int>(aHead[1]),
                             QImage::Format_ARGB32_Premultiplied);
                // copied line by line: the resource data need not be aligned as pixels must be
                for (int y = 0; y < oImag.height(); ++y)
                    std::memcpy(oImag.scanLine(y), pBits + y * iLine, size_t(aHead[0]) * 4);
                return QPixmap::fromImage(std::move(oImag));
            }
        }
    }
    QImageReader oRead(pPath, "png");
    oRead.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(oRead.read());
}

QIcon builtInIcon(const QString& pPath) {
    static QHash<QString, QIcon> lIcon;
    auto it = lIcon.find(pPath);
    if (it == lIcon.end()) it = lIcon.insert(pPath, QIcon(builtInPicture(pPath)));
    return *it;
}

butToolC::butToolC(QWidget* pPare, QPixmap pIcon, QString pText, bool pAuto) : QToolButton(pPare) {
    const QSize size = sizeForLetter(pText.isEmpty() ? QChar('S') : pText.at(0));
    setIcon(QIcon(pIcon));
    setIconSize(QSize(size.width() - 3, size.height() - 3));
    setText(pText.mid(1));
    setStyleSheet(kButtonStyle);
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(size);
    setAutoRepeat(pAuto);
    setAutoRepeatDelay(200);
    setAutoRepeatInterval(50);
    show();
}

bool butToolC::event(QEvent* event) {
    if (showTooltip(this, event)) return true;
    return QWidget::event(event);
}

void butToolC::keyPressEvent(QKeyEvent* event) {
    if (!buttonKey(this, event)) QToolButton::keyPressEvent(event);
}

butToolX::butToolX(QWidget* wParent) : QToolButton(wParent) {
    setStyleSheet(kButtonStyle);
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(17, 17);
    setIconSize(QSize(16, 16));
    setAutoRepeat(true);
    setAutoRepeatDelay(200);
    setAutoRepeatInterval(50);
}

bool butToolX::event(QEvent* event) {
    if (showTooltip(this, event)) return true;
    return QWidget::event(event);
}

void butToolX::keyPressEvent(QKeyEvent* event) {
    if (!buttonKey(this, event)) QToolButton::keyPressEvent(event);
}

butSpin::butSpin(QWidget* wParent, int iX, int iY, int iMin, int iMax, int iStep, int iValu)
    : QSpinBox(wParent), parWin(wParent) {
    setStyleSheet(kFieldStyle);
    setFocusPolicy(Qt::StrongFocus);
    move(iX, iY);
    setRange(iMin, iMax);
    setSingleStep(iStep);
    setValue(iValu);
    show();
}

void butSpin::keyPressEvent(QKeyEvent* event) {
    if (fieldKeepsKey(event)) {
        QSpinBox::keyPressEvent(event);
        event->accept();
        return;
    }
    sendKeyCopy(parWin, event);
}

butDspi::butDspi(QWidget* wParent, int iX, int iY, double dMin, double dMax, double dStep, double dValu,
                 int iDeci)
    : QDoubleSpinBox(wParent), parWin(wParent) {
    setStyleSheet(kFieldStyle);
    move(iX, iY);
    setDecimals(iDeci);
    setRange(dMin, dMax);
    setSingleStep(dStep);
    setValue(dValu);
    show();
}

void butDspi::keyPressEvent(QKeyEvent* event) {
    if (fieldKeepsKey(event)) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    sendKeyCopy(parWin, event);
}

// ---------------------------------------------------------------- focus ring

namespace {

// The ring itself: drawn over (push button) or around (radio button, check box) the focused
// button, never in the way of the mouse.
class ringWidget : public QWidget {
public:
    explicit ringWidget(QWidget* pPare) : QWidget(pPare) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(focusRing::colour(), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // a 2-pixel pen on the half pixels 1 in from the edge covers the outer two rows exactly
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// Every kind of button shows a ring; push buttons and the icon buttons have it over their edge.
bool ringed(QWidget* pWidg) {
    return qobject_cast<QAbstractButton*>(pWidg);
}

bool ringInside(QWidget* pWidg) {
    return qobject_cast<QPushButton*>(pWidg) || qobject_cast<QToolButton*>(pWidg);
}

} // namespace

focusRing::focusRing(QObject* pPare) : QObject(pPare) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { fRingFocu(now); });
    fRingFocu(QApplication::focusWidget());
}

const QColor& focusRing::colour() {
    static const QColor c(PAL_FOCUS);
    return c;
}

void focusRing::fRingFocu(QWidget* pNow) {
    if (oButt) oButt->removeEventFilter(this);
    oButt = ringed(pNow) ? pNow : nullptr;
    if (!oButt) {
        if (oRing) oRing->hide();
        return;
    }
    oButt->installEventFilter(this);
    // On a push button the ring is its child, over its border; around the others it stands beside
    // them, in their parent.
    QWidget* pare = ringInside(oButt) ? oButt.data() : oButt->parentWidget();
    if (!oRing)
        oRing = new ringWidget(pare);
    else if (oRing->parentWidget() != pare)
        oRing->setParent(pare);
    fRingPlac();
}

void focusRing::fRingPlac() {
    if (!oRing || !oButt) return;
    if (oRing->parentWidget() == oButt)
        oRing->setGeometry(oButt->rect());
    else
        oRing->setGeometry(oButt->geometry().adjusted(-3, -3, 3, 3));
    oRing->setVisible(oButt->isVisible());
    oRing->raise();
    oRing->update();
}

bool focusRing::eventFilter(QObject* o, QEvent* e) {
    if (o == oButt) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            fRingPlac();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(o, e);
}
