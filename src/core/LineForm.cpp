#include "LineForm.h"

namespace {

// Completes one style whose partner tag is missing. Returns whether a tag was added.
bool completeStyle(QString& sLine, QLatin1StringView sOpen, QLatin1StringView sClose, bool& bOpen) {
    bool bDone = false;
    if (sLine.contains(sOpen) && !sLine.contains(sClose)) {
        sLine.append(sClose);
        bOpen = true;
        bDone = true;
    }
    if (sLine.contains(sClose) && !sLine.contains(sOpen)) {
        sLine.prepend(sOpen);
        bOpen = false;
        bDone = true;
    }
    return bDone;
}

} // namespace

QString fFileLineForm(const QString& sLine, LineFormState& pState) {
    QString sForm = sLine.trimmed();
    sForm.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // QString::replace works left to right in one pass and never rescans what it produced.
    sForm.replace(QLatin1String("  "), QLatin1String(" "));
    sForm.replace(QLatin1String("( "), QLatin1String("("));
    sForm.replace(QLatin1String(" )"), QLatin1String(")"));
    sForm.replace(QLatin1String("[ "), QLatin1String("["));
    sForm.replace(QLatin1String(" ]"), QLatin1String("]"));
    sForm.replace(QLatin1String("{ "), QLatin1String("{"));
    sForm.replace(QLatin1String(" }"), QLatin1String("}"));
    sForm.replace(QLatin1String("<<"), QLatin1String("<"));
    sForm.replace(QLatin1String(">>"), QLatin1String(">"));

    bool bD = false;
    bD |= completeStyle(sForm, QLatin1StringView("<b>"), QLatin1StringView("</b>"), pState.bB);
    bD |= completeStyle(sForm, QLatin1StringView("<i>"), QLatin1StringView("</i>"), pState.bI);
    bD |= completeStyle(sForm, QLatin1StringView("<u>"), QLatin1StringView("</u>"), pState.bU);
    if (!bD) {
        if (pState.bB) sForm = QLatin1String("<b>") + sForm + QLatin1String("</b>");
        if (pState.bI) sForm = QLatin1String("<i>") + sForm + QLatin1String("</i>");
        if (pState.bU) sForm = QLatin1String("<u>") + sForm + QLatin1String("</u>");
    }
    return sForm;
}

QString fGridTextClean(const QString& sText) {
    QString sBare = sText.trimmed();
    if (!sBare.contains(QLatin1Char('<'))) return sBare;
    for (const char* sTag : {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"})
        sBare.remove(QLatin1String(sTag));
    return sBare;
}
