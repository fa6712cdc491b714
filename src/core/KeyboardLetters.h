#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

struct xkb_context;
struct xkb_keymap;

// The Latin letters of a keyboard's keys, read from an X keyboard (xkb) keymap: which letter a key
// gives on the first level of each of its layout groups. Key codes are the window system's (evdev +
// 8, as X11 and Wayland give them).
class KeyboardLetters {
public:
    // The keymap setxkbmap would make of these layouts ("us", "gr", "us,ru", ...) and variants,
    // from the system's xkb data; null when the data is missing or names no such layout.
    static std::unique_ptr<KeyboardLetters> fromNames(const QString& pLayouts,
                                                      const QString& pVariants = QString());
    // The keymap of the X server the program runs on; null when it runs on no X server.
    static std::unique_ptr<KeyboardLetters> fromServer();

    ~KeyboardLetters();
    KeyboardLetters(const KeyboardLetters&) = delete;
    KeyboardLetters& operator=(const KeyboardLetters&) = delete;

    // The number of layout groups key code pCode has (0 for a code the keymap does not know).
    int groups(quint32 pCode) const;
    // The Latin letter key (Qt::Key_A .. Qt::Key_Z) the key gives in group pGroup without any
    // modifier, or 0 when that is no Latin letter.
    int letterAt(quint32 pCode, int pGroup) const;
    // Whether group pGroup has its own key for the letter pLetter (Qt::Key_A .. Qt::Key_Z).
    bool groupHasLetter(int pGroup, int pLetter) const;
    // The first group in which the key gives the keysym pSym at some level, or -1: a keymap where
    // a pressed key gives none is out of date (the layouts were changed since it was read).
    int groupOf(quint32 pCode, quint32 pSym) const;

private:
    KeyboardLetters(xkb_context* pCont, xkb_keymap* pMap);
    xkb_context* oCont;
    xkb_keymap* oMap;
};
