/*
 * Holds an xkb keymap and answers which Latin letters its keys give. The two factories, one from
 * layout names and one from the X server, return null as soon as a step fails; otherwise the
 * object takes over the context and the keymap and releases both at its end. The queries only read
 * the keymap. They build on groups: a code it does not know has no groups, so letterAt gives 0 and
 * groupOf gives -1.
 */
#include "KeyboardLetters.h"

#include <QByteArray>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xkbcommon/xkbcommon-x11.h>
#endif
#include <xkbcommon/xkbcommon.h>

namespace {

// Qt::Key_A .. Qt::Key_Z for the keysyms a .. z and A .. Z, else 0.
int letterKey(xkb_keysym_t pSym) {
    // Both cases lead to the same key: c lies 2 above a, and C 2 above A, so either gives
    // Qt::Key_C.
    if (pSym >= XKB_KEY_a && pSym <= XKB_KEY_z) return Qt::Key_A + int(pSym - XKB_KEY_a);
    if (pSym >= XKB_KEY_A && pSym <= XKB_KEY_Z) return Qt::Key_A + int(pSym - XKB_KEY_A);
    return 0;
}

} // namespace

// Takes over the caller's references without adding its own, so a factory must not release them
// afterwards.
KeyboardLetters::KeyboardLetters(xkb_context* pCont, xkb_keymap* pMap) : oCont(pCont), oMap(pMap) {}

KeyboardLetters::~KeyboardLetters() {
    xkb_keymap_unref(oMap);
    xkb_context_unref(oCont);
}

std::unique_ptr<KeyboardLetters> KeyboardLetters::fromNames(const QString& pLayouts,
                                                            const QString& pVariants) {
    // No environment: the names given are the whole description.
    xkb_context* cont = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!cont) return nullptr;
    xkb_context_set_log_level(cont, XKB_LOG_LEVEL_CRITICAL);
    // names holds bare pointers into these arrays, so they must live until the keymap is compiled.
    const QByteArray sLayo = pLayouts.toUtf8();
    const QByteArray sVari = pVariants.toUtf8();
    xkb_rule_names names = {};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = sLayo.constData();
    names.variant = sVari.constData();
    xkb_keymap* map = xkb_keymap_new_from_names(cont, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map) {
        // No object owns the context yet, so it is released by hand.
        xkb_context_unref(cont);
        return nullptr;
    }
    return std::unique_ptr<KeyboardLetters>(new KeyboardLetters(cont, map));
}

std::unique_ptr<KeyboardLetters> KeyboardLetters::fromServer() {
#if QT_CONFIG(xcb)
    // Null without a QGuiApplication or when it runs on another platform than X11. The connection
    // belongs to Qt and is not closed here.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* conn = x11 ? x11->connection() : nullptr;
    if (!conn) return nullptr;
    // The extension must be set up on the connection before the keyboard's id and keymap can be
    // asked for.
    if (!xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                     nullptr))
        return nullptr;
    const int32_t iDevi = xkb_x11_get_core_keyboard_device_id(conn);
    if (iDevi < 0) return nullptr;
    xkb_context* cont = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!cont) return nullptr;
    xkb_context_set_log_level(cont, XKB_LOG_LEVEL_CRITICAL);
    xkb_keymap* map = xkb_x11_keymap_new_from_device(cont, conn, iDevi, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map) {
        xkb_context_unref(cont);
        return nullptr;
    }
    return std::unique_ptr<KeyboardLetters>(new KeyboardLetters(cont, map));
#else
    return nullptr;
#endif
}

int KeyboardLetters::groups(quint32 pCode) const {
    return int(xkb_keymap_num_layouts_for_key(oMap, pCode));
}

int KeyboardLetters::letterAt(quint32 pCode, int pGroup) const {
    // xkb would wrap a group out of range to a valid one and give that group's letter; here it
    // counts as no letter.
    if (pGroup < 0 || pGroup >= groups(pCode)) return 0;
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(oMap, pCode, xkb_layout_index_t(pGroup), 0, &syms);
    return n == 1 ? letterKey(syms[0]) : 0;
}

bool KeyboardLetters::groupHasLetter(int pGroup, int pLetter) const {
    const xkb_keycode_t iMin = xkb_keymap_min_keycode(oMap);
    const xkb_keycode_t iMax = xkb_keymap_max_keycode(oMap);
    for (xkb_keycode_t c = iMin; c <= iMax; ++c) {
        // A key with fewer groups wraps the group number round, as xkb does.
        const int n = groups(c);
        // With one group, group 2 becomes 2 % 1 = 0. The test for n > 0 also keeps the remainder
        // from dividing by zero.
        if (n > 0 && letterAt(c, pGroup % n) == pLetter) return true;
    }
    return false;
}

int KeyboardLetters::groupOf(quint32 pCode, quint32 pSym) const {
    const int n = groups(pCode);
    for (int g = 0; g < n; ++g) {
        // Every level is searched, since a press with Shift carries the keysym of a higher level
        // than the plain letter.
        const int iLevels = int(xkb_keymap_num_levels_for_key(oMap, pCode, xkb_layout_index_t(g)));
        for (int l = 0; l < iLevels; ++l) {
            const xkb_keysym_t* syms = nullptr;
            const int k = xkb_keymap_key_get_syms_by_level(oMap, pCode, xkb_layout_index_t(g),
                                                           xkb_level_index_t(l), &syms);
            for (int i = 0; i < k; ++i)
                if (syms[i] == pSym) return g;
        }
    }
    return -1;
}
