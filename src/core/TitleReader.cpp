#include "TitleReader.h"

#include "BoundedFile.h"
#include "TitlePaths.h"
#include "TitleReadSteps.h"

// The one way in to the title readers: a file's bytes read, checked against the memory left, their
// encoding decided, and the reader of the file's format run on their text.

using titleread::pause;

QStringList TitleFileResult::problemList() const {
    QStringList lProb = problems.split(QLatin1Char('|'));
    if (!lProb.isEmpty()) lProb.removeFirst();
    return lProb;
}

QString TitleFileResult::boundaryTime(bool pEndRow) const {
    if (!srt) return QString();
    return pEndRow ? QStringLiteral("99:99:99,999") : QStringLiteral("00:00:00,000");
}

bool loadTitleFile(const QString& pPath, QByteArray& pBytes, QString& pReason) {
    return readRegularFile(pPath, kMaxTitleFileBytes, pBytes, pReason);
}

TitleFileResult readTitleText(TitleText& pText, const TitleEncoding& pEnco, bool pSrt, TitleReadState& pState,
                              const TitleReadOptions& pOptions) {
    TitleReadOptions oOpts = pOptions;
    oOpts.markInvalid = pEnco.invalid > 0;
    TitleFileResult oRead;
    if (!pSrt)
        oRead = readPlainText(pText, pState, oOpts);
    else if (oOpts.repair)
        oRead = SubRipReader(pState, oOpts).readRepaired(pText);
    else
        oRead = SubRipReader(pState, oOpts).read(pText);
    oRead.encoding = pEnco;
    return oRead;
}

namespace {

// The encoding of a file: the one the options name, else the one its bytes tell.
bool chooseEncoding(TitleBytes& pBytes, const TitleReadOptions& pOptions, TitleEncoding& pEnco,
                    QString& pReason) {
    if (pOptions.encoding.isEmpty()) {
        pEnco = fFileEncoding(pBytes);
        return true;
    }
    if (namedEncoding(pOptions.encoding, pBytes, pEnco)) return true;
    pReason = QStringLiteral("Unknown encoding: %1").arg(pOptions.encoding);
    return false;
}

} // namespace

TitleFileResult readTitleBytes(const QByteArray& pBytes, bool pSrt, TitleReadState& pState,
                               const TitleReadOptions& pOptions) {
    TitleBytes oBytes(pBytes);
    TitleEncoding oEnco;
    TitleFileResult oFail;
    oFail.loaded = false;
    if (!chooseEncoding(oBytes, pOptions, oEnco, oFail.reason)) return oFail;
    TitleText oText(oBytes, oEnco);
    return readTitleText(oText, oEnco, pSrt, pState, pOptions);
}

TitleFileResult readTitleFile(const QString& pPath, TitleReadState& pState,
                              const TitleReadOptions& pOptions) {
    TitleFileResult oFail;
    oFail.loaded = false;
    // The file is read a part at a time, never held whole: once to count its titles, once to
    // decide its encoding, and once as its text is read.
    BoundedFile oFile;
    if (!oFile.open(pPath, kMaxTitleFileBytes, oFail.reason)) return oFail;
    TitleBytes oBytes(oFile);
    const bool bSrt = isSubRipPath(pPath);
    const bool bFits = titleFileFits(oBytes, bSrt, pOptions, availableMemory(), oFail.reason);
    if (!oBytes.error().isEmpty()) oFail.reason = oBytes.error();
    pause(pOptions);
    if (!bFits || !oBytes.error().isEmpty()) return oFail;
    // A file without a byte order mark is most often strict UTF-8 (or ASCII) throughout: read so
    // at once, it needs no pass of its own to tell its encoding. At the first malformed sequence
    // the reading starts again on the encoding its bytes tell. Not where a progress is shown,
    // which would go back to the start.
    if (pOptions.encoding.isEmpty() && !pOptions.progress && !startsWithByteOrderMark(oBytes)) {
        const TitleReadState oBefore = pState;
        TitleText oText = TitleText::strictUtf8(oBytes);
        TitleFileResult oRead = readTitleText(oText, oText.strictEncoding(), bSrt, pState, pOptions);
        // a reading that stopped early has not seen the rest
        oText.decodeRest();
        if (!oText.failed()) {
            oRead.encoding = oText.strictEncoding();
            return oRead;
        }
        pState = oBefore;
    }
    TitleEncoding oEnco;
    if (!chooseEncoding(oBytes, pOptions, oEnco, oFail.reason)) return oFail;
    pause(pOptions);
    TitleText oText(oBytes, oEnco);
    return readTitleText(oText, oEnco, bSrt, pState, pOptions);
}
