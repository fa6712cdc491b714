// The floors' way through a file without holding it: read 64 KB at a time, each piece decoded from
// UTF-8 as it comes (a character split between two pieces is finished by the next), and every line
// (without its LF) handed on once its end has arrived.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

namespace floorlines {

// Calls pLine for every line of the file pPath; false when it cannot be read.
template <class F> bool forEachLine(const char* pPath, F&& pLine) {
    QFile oFile(QString::fromLocal8Bit(pPath));
    if (!oFile.open(QIODevice::ReadOnly)) return false;
    QStringDecoder oDecoder(QStringDecoder::Utf8);
    QByteArray oPiece(64 * 1024, Qt::Uninitialized);
    QString sText; // the unfinished line of the last piece, then this piece's text
    for (;;) {
        const qint64 iRead = oFile.read(oPiece.data(), oPiece.size());
        if (iRead < 0) return false;
        const bool bEnd = iRead == 0;
        sText += oDecoder(QByteArrayView(oPiece.constData(), iRead));
        const QStringView oText(sText);
        qsizetype i = 0;
        for (;;) {
            qsizetype iEnd = oText.indexOf(u'\n', i);
            if (iEnd < 0) {
                if (!bEnd) break;
                iEnd = oText.size();
            }
            pLine(oText.sliced(i, iEnd - i));
            i = iEnd + 1;
            if (i >= oText.size()) break;
        }
        sText.remove(0, qMin(i, sText.size()));
        if (bEnd) return true;
    }
}

} // namespace floorlines
