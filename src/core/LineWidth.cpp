#include "LineWidth.h"

#include <QGuiApplication>

LineWidthCheck::LineWidthCheck(const QFont& pDisplayFont, int pBasW) : oMetr(pDisplayFont), iBasW(pBasW) {}

int LineWidthCheck::displayWidth(const QString& pBare) const {
    return pBare.isEmpty() ? 0 : oMetr.horizontalAdvance(pBare);
}

QString LineWidthCheck::tooWideProblem(int pLine) {
    return QStringLiteral("|%1 - Line is too wide").arg(pLine);
}

QFont LineWidthCheck::defaultDisplayFont() {
    return QFont(QGuiApplication::font().family(), 22, QFont::Normal);
}
