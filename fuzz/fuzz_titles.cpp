// One fuzz target for everything that reads outside input without a window: both title readers
// (with the writers fed what they read), the line formatter, the tag cleaner, the display's
// markup, the language table, and the OSC packets of the remote control. Built as a libFuzzer target with
// clang (make fuzz), and with replay_main.cpp as a plain program that runs saved inputs as a regression test
// in every build.

#include "LanguageTable.h"
#include "LineForm.h"
#include "LineRenderer.h"
#include "OscPacket.h"
#include "PlayClock.h"
#include "RemoteCommand.h"
#include "TitleReader.h"
#include "TitleWriter.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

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
    }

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
        RemoteOrder oOrder;
        (void)remoteOrder(m, &oOrder);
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
