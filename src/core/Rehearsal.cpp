#include "Rehearsal.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <algorithm>

void RehearsalRecorder::start(int pTitles, int pRowUp) {
    lSpan = QVector<Span>(qMax(0, pTitles) + 1);
    iUp = valid(pRowUp) ? pRowUp : 0;
    bRecording = true;
    bBegun = false;
    iZero = 0;
}

void RehearsalRecorder::step(int pRow, qint64 pNow) {
    if (!bRecording) return;
    const int iRow = valid(pRow) ? pRow : 0;
    if (iRow == iUp) return;
    begin(pNow);
    const qint64 t = qMax<qint64>(0, pNow - iZero);
    // The title shown before the recording began has no time in: it stays as it was.
    if (iUp != 0 && lSpan[iUp].in >= 0 && lSpan[iUp].out < 0) lSpan[iUp].out = t;
    if (iRow != 0) lSpan[iRow] = {t, -1};
    iUp = iRow;
}

void RehearsalRecorder::begin(qint64 pNow) {
    if (!bRecording || bBegun) return;
    bBegun = true;
    iZero = pNow;
}

void RehearsalRecorder::stop(qint64 pNow) {
    if (!bRecording) return;
    if (bBegun && iUp != 0 && lSpan[iUp].in >= 0 && lSpan[iUp].out < 0)
        lSpan[iUp].out = qMax<qint64>(0, pNow - iZero);
    bRecording = false;
}

RehearsalRecorder::Span RehearsalRecorder::span(int pRow) const {
    return valid(pRow) ? lSpan[pRow] : Span{};
}

QList<TitleRecord> RehearsalRecorder::timedTitles(const QList<TitleRecord>& pTitles,
                                                  QList<int>* pUnshown) const {
    // One display: the showings never overlap, and in the order they were up they make a file
    // whose every time in follows the time out before it.
    QVector<int> lRows;
    for (int i = 0; i < pTitles.size(); ++i) {
        const TitleRecord& t = pTitles.at(i);
        bool bText = false;
        for (const QString& s : t.lines)
            if (!s.isEmpty()) bText = true;
        if (!bText) continue;
        const Span s = span(i + 1);
        if (s.in < 0 || s.out < 0) {
            if (pUnshown) *pUnshown << i + 1;
            continue;
        }
        lRows << i + 1;
    }
    std::stable_sort(lRows.begin(), lRows.end(), [this](int a, int b) { return lSpan[a].in < lSpan[b].in; });
    QList<TitleRecord> lOut;
    qint64 iLast = 0; // time out of the title written before
    for (int r : qAsConst(lRows)) {
        // Two steps within the same millisecond leave a title no time on the screen: it gets one.
        const qint64 iIn = qMax(lSpan[r].in, iLast);
        const qint64 iOut = qMax(lSpan[r].out, iIn + 1);
        TitleRecord t = pTitles.at(r - 1);
        t.timeIn = subRipTimeText(iIn);
        t.timeOut = subRipTimeText(iOut);
        lOut << t;
        iLast = iOut;
    }
    return lOut;
}

QString subRipTimeText(qint64 pMsec) {
    return QTime::fromMSecsSinceStartOfDay(int(qBound(qint64(0), pMsec, qint64(86399999))))
        .toString("hh:mm:ss,zzz");
}

QString rehearsalPath(const QString& pTitleFile) {
    const QFileInfo oInfo(pTitleFile);
    const QDir oDir = oInfo.absoluteDir();
    const QString sBase = oInfo.completeBaseName();
    for (int n = 1;; ++n) {
        const QString sPath = oDir.filePath(QStringLiteral("%1.rehearsal-%2.srt").arg(sBase).arg(n));
        if (!QFileInfo::exists(sPath) && !QFileInfo(sPath).isSymLink()) return sPath;
    }
}
