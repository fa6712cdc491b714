#include "LineRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

QString lineStyleHead(const QFont& pFont, const QColor& pColF, int pHori) {
    QString s = QStringLiteral("<body><style>body{border:none;background-color:transparent;}p{border:none;");
    s += QStringLiteral("color:%1;").arg(pColF.name());
    s += QStringLiteral("font-family:%1;").arg(pFont.family());
    const int size = pFont.pointSize() > 0 ? pFont.pointSize() : pFont.pixelSize();
    s += QStringLiteral("font-size:%1px;").arg(size);
    if (pFont.weight() > QFont::Normal) s += QStringLiteral("font-weight:bold;");
    if (pFont.italic()) s += QStringLiteral("font-style:italic;");
    if (pFont.underline()) s += QStringLiteral("text-decoration:underline;");
    s += QStringLiteral("}</style>");
    if (pHori < 0)
        s += QStringLiteral("<p align=left>");
    else if (pHori == 0)
        s += QStringLiteral("<p align=center>");
    else
        s += QStringLiteral("<p align=right>");
    return s;
}

QString lineDocumentHtml(const objRows& pRow) {
    return lineStyleHead(pRow.font, pRow.colF, pRow.hori) + pRow.text + QStringLiteral("</p>");
}

namespace {

void setUpDocument(QTextDocument& pDoc, const QString& pHtml, int w, int h) {
    pDoc.setDocumentMargin(0);
    pDoc.setPageSize(QSizeF(w, h));
    pDoc.setTextWidth(w);
    pDoc.setHtml(pHtml);
}

} // namespace

void paintLine(QPainter& pPainter, const objRows& pRow, int w, int h) {
    pPainter.fillRect(QRect(0, 0, w, h), pRow.colB);
    pPainter.setRenderHint(QPainter::Antialiasing);
    pPainter.setRenderHint(QPainter::TextAntialiasing);

    const QString html = lineDocumentHtml(pRow);
    QTextDocument fill;
    setUpDocument(fill, html, w, h);

    // The text is shifted into place first and then turned about the box's centre: the
    // rotation is set up before the shift, since a painter applies the last transformation
    // it was given first.
    if (pRow.rota != 0.0) {
        pPainter.translate(w / 2, h / 2);
        pPainter.rotate(pRow.rota);
        pPainter.translate(-(w / 2), -(h / 2));
    }
    const qreal H = fill.size().height();
    if (pRow.vert == 0)
        pPainter.translate(0, h / 2 - H / 2.0);
    else if (pRow.vert < 0)
        pPainter.translate(0, h - H);
    // The box, in document coordinates: the document is cut at the box's edges only.
    const QRectF clip = pPainter.transform().inverted().mapRect(QRectF(0, 0, w, h));

    if (pRow.outl != 0) {
        QTextDocument outline;
        setUpDocument(outline, html, w, h);
        QPen pen(pRow.colO, pRow.outl, Qt::SolidLine);
        QTextCharFormat format;
        format.setTextOutline(pen);
        QTextCursor cursor(&outline);
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(format);
        outline.drawContents(&pPainter, clip);
    }
    fill.drawContents(&pPainter, clip);
}

QImage renderLineImage(const objRows& pRow, int w, int h) {
    if (w <= 0 || h <= 0) return QImage();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&img);
    paintLine(painter, pRow, w, h);
    painter.end();
    return img;
}

QPixmap renderLinePixmap(const objRows& pRow, int w, int h) {
    if (w <= 0 || h <= 0) return QPixmap();
    QPixmap pix(w, h);
    QPainter painter(&pix);
    paintLine(painter, pRow, w, h);
    painter.end();
    return pix;
}

QString invertItalic(const QString& pText) {
    if (pText.contains(QLatin1String("<i>"))) {
        QString s = pText;
        s.remove(QLatin1String("<i>"));
        s.remove(QLatin1String("</i>"));
        return s;
    }
    return QStringLiteral("<i>") + pText + QStringLiteral("</i>");
}

void applySecondLineOptions(QString& pLine1, QString& pLine2, int pCols, bool pSecoText, bool pSecoItal) {
    if (pCols < 2) return;
    if (pSecoText && pLine2.isEmpty()) {
        pLine2 = pLine1;
        pLine1.clear();
    }
    if (pSecoItal) pLine2 = invertItalic(pLine2);
}
