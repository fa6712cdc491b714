// One fuzz target for everything that reads outside input without a window: both title readers
// and the repaired SubRip read (with the writers fed what they read), the line formatter, the tag
// cleaner, the display's markup and the drawing of a line (its look from the bytes too), the
// settings reader with its ranges, the help document's checks, the language table, and the OSC
// packets of the remote control. Built as a libFuzzer target with
// clang (make fuzz), and with replay_main.cpp as a plain program that runs saved inputs as a regression test
// in every build.

#include "HelpDocument.h"
#include "LanguageTable.h"
#include "LineForm.h"
#include "LineRenderer.h"
#include "OscPacket.h"
#include "PlayClock.h"
#include "RemoteCommand.h"
#include "SettingsFile.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

// Whether every "<" of a text given to widgets starts one of the tags the display keeps.
bool onlyDisplayTags(const QString& pText) {
    static const char* const kTags[] = {"<b>",    "<i>",    "<u>", "</b>", "</i>", "</u>", "<font color=\"#",
                                        "<font>", "</font>"};
    for (qsizetype i = pText.indexOf(QLatin1Char('<')); i >= 0; i = pText.indexOf(QLatin1Char('<'), i + 1)) {
        bool bKnown = false;
        for (const char* t : kTags)
            bKnown |= QStringView(pText).sliced(i).startsWith(QLatin1String(t));
        if (!bKnown) return false;
    }
    return true;
}

// One display line drawn from the bytes: its look from the first eight, its text from the rest, as
// the formatter leaves it.
void drawLine(const QByteArray& pBytes) {
    if (pBytes.size() < 8) return;
    auto u = [&](int i) { return uchar(pBytes[i]); };
    LineFormState oForm;
    objRows r;
    r.text = fFileLineForm(QString::fromUtf8(pBytes.mid(8)), oForm);
    r.font = QFont(QStringLiteral("DejaVu Sans"), 8 + u(0) % 57);
    r.font.setBold(u(1) & 1);
    r.font.setItalic(u(1) & 2);
    r.font.setUnderline(u(1) & 4);
    r.colB = QColor(0, 0, 0);
    r.colF = QColor(255, 255, 255);
    r.colO = QColor(255, 255, 0);
    r.outl = u(2) % 31;
    r.rota = (u(3) % 101 - 50) / 10.0;
    r.hori = u(4) % 3 - 1;
    r.vert = u(5) % 3 - 1;
    const int w = 1 + u(6) * 2, h = 1 + u(7) % 120;
    const QImage oImg = renderLineImage(r, w, h, u(1) & 8 ? LinePath::Document : LinePath::Direct);
    if (oImg.size() != QSize(w, h)) __builtin_trap();
}

// The settings reader: every entry of the bytes, each number held to every kind of range.
void readSettings(const QByteArray& pBytes) {
    const QSize oDesk(1920, 1080);
    const SettingsRange kRange[] = {SettingsRange::fixed(-1, 1), SettingsRange::fixed(8, 512),
                                    SettingsRange::within(0, 100), SettingsRange::deskWidth(),
                                    SettingsRange::deskHeight()};
    for (const SettingsEntry& e : SettingsFile::parse(pBytes)) {
        const int iRead = SettingsFile::toInt(e.value);
        for (const SettingsRange& r : kRange) {
            const int iValu = r.clamp(iRead, oDesk, 30);
            const int iMaxi = r.kind == SettingsRange::DeskWidth    ? oDesk.width()
                              : r.kind == SettingsRange::DeskHeight ? oDesk.height()
                                                                    : r.maxi;
            if (iValu < r.mini || iValu > iMaxi) __builtin_trap();
        }
        if (SettingsRange().clamp(iRead, oDesk, 30) != iRead) __builtin_trap();
        const double dRota = SettingsRange::decimal(-5.0, 5.0).clamp(SettingsFile::toDecimal(e.value));
        if (!(dRota >= -5.0 && dRota <= 5.0)) __builtin_trap();
        (void)SettingsFile::toColour(e.value, QStringLiteral("#ffffff"));
        if (SettingsFile::toScreenColour(e.value).size() != 7) __builtin_trap();
        (void)SettingsFile::line(e.key + QLatin1Char('=') + e.value, e.value);
    }
}

} // namespace

// The line renderer measures fonts: it needs an application of the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* oApp = new QGuiApplication(*pArgc, *pArgv);
    (void)oApp;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    const QByteArray oBytes(reinterpret_cast<const char*>(pData), qsizetype(pSize));

    // The readers, and the writers on what they read: everything read can be written again.
    for (const bool bSrt : {false, true}) {
        TitleReadState oState;
        const TitleFileResult oRead = readTitleBytes(oBytes, bSrt, oState);
        if (oRead.titles.size() != oRead.titleCount) __builtin_trap();
        (void)oRead.problemList();
        (void)plainTextBytes(oRead.titles, 4, false);
        (void)subRipBytes(oRead.titles, true);
        for (const TitleRecord& oTitl : oRead.titles) {
            (void)playClockTime(oTitl.timeIn);
            (void)playClockTime(oTitl.timeOut);
        }
    }
    // Bytes without a byte order mark read at once as strict UTF-8, as a file is where no progress
    // is shown: read to their end so, they give what the reading that decides the encoding first
    // gives.
    {
        TitleBytes oMem(oBytes);
        if (!startsWithByteOrderMark(oMem)) {
            TitleText oTrial = TitleText::strictUtf8(oMem, 64);
            TitleReadState oTrialState, oState;
            const TitleFileResult oOnce = readTitleText(oTrial, oTrial.strictEncoding(), true, oTrialState);
            oTrial.decodeRest();
            if (!oTrial.failed()) {
                const TitleFileResult oRead = readTitleBytes(oBytes, true, oState);
                if (oOnce.problems != oRead.problems || oOnce.titleCount != oRead.titleCount ||
                    oTrial.strictEncoding().name != oRead.encoding.name)
                    __builtin_trap();
            }
        }
    }
    // The repaired read goes to the end, and what it writes reads back without a stop.
    {
        TitleReadState oState;
        TitleReadOptions oOpts;
        oOpts.repair = true;
        const TitleFileResult oRead = readTitleBytes(oBytes, true, oState, oOpts);
        if (oRead.stopped || oRead.titles.size() != oRead.titleCount) __builtin_trap();
        TitleReadState oBackState;
        if (readTitleBytes(subRipBytes(oRead.titles, false), true, oBackState).stopped) __builtin_trap();
    }

    // Line by line: the formatter with the state it carries, the tag cleaner, the markup.
    TitleEncoding oEnco;
    const QString sText = decodeTitleBytes(oBytes, oEnco);
    LineFormState oForm;
    LineCursor oCurs(sText);
    int iLines = 0;
    while (!oCurs.atEnd() && iLines++ < 2000) {
        const QString sLine = oCurs.next().toString();
        QString sBare;
        const QString sForm = fFileLineForm(sLine, oForm, &sBare);
        if (sBare != fGridTextClean(sForm)) __builtin_trap();
        (void)titleMarkupHtml(sForm, 500);
        (void)titleMarkupHtml(sLine, 64);
        if (!onlyDisplayTags(titleMarkupText(sLine))) __builtin_trap();
        (void)markupBoundAt(sLine);
    }

    drawLine(oBytes);
    readSettings(oBytes);
    QString sWhy;
    (void)HelpDocument::checkHtml(QString::fromUtf8(oBytes), sWhy);

    // The language table, from the raw bytes.
    QByteArray oCopy = oBytes;
    QBuffer oBuff(&oCopy);
    if (oBuff.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LanguageTable oTable;
        if (oTable.read(oBuff) && oTable.codes().size() != oTable.texts().size()) __builtin_trap();
    }
    // An OSC packet: refused whole or read whole; what was read writes back to a packet that
    // reads the same, and the command decision takes any message.
    const OscPacket oPack = parseOscPacket(oBytes);
    if (oPack.error != OscError::None && !oPack.messages.isEmpty()) __builtin_trap();
    if (oPack.messages.size() > kOscMaxMessages) __builtin_trap();
    for (const OscMessage& m : oPack.messages) {
        QVector<RemoteOrder> lOrder;
        (void)remoteOrders(m, &lOrder);
        (void)oscMatches(m.address, "/velto/next");
        (void)remoteSafeText(m.address);
        const QByteArray oAgain = oscMessageBytes(m);
        const OscPacket oBack = parseOscPacket(oAgain);
        if (oBack.error != OscError::None || oBack.messages.size() != 1) __builtin_trap();
        const OscMessage& b = oBack.messages[0];
        if (b.address != m.address || b.tags != m.tags || b.args.size() != m.args.size()) __builtin_trap();
        if (oscMessageBytes(b) != oAgain) __builtin_trap();
    }
    return 0;
}
