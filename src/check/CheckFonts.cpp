// velto-check's fonts module: the application and the line measurer with the built-in fonts.

#include "CheckFonts.h"

#include "LineWidth.h"

#include <QGuiApplication>

#include <memory>

namespace {
std::unique_ptr<QGuiApplication> gAppl;
} // namespace

extern "C" {

Q_DECL_EXPORT int veltoCheckFontsVersion() {
    return kCheckFontsVersion;
}

Q_DECL_EXPORT void veltoCheckFontsStart(int* pArgc, char** pArgv) {
    if (gAppl) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    gAppl = std::make_unique<QGuiApplication>(*pArgc, pArgv);
}

Q_DECL_EXPORT LineJudge* veltoCheckFontsMeasurer(int pBasW) {
    return new LineMeasurer({LineWidth::defaultDisplayFont(), LineWidth::defaultGridFont(), pBasW});
}

Q_DECL_EXPORT void veltoCheckFontsStop() {
    gAppl.reset();
}

} // extern "C"
