#pragma once

// The window's colours, one name each, for the style sheets, the grid and the dialogs. They are
// string literals so that a style rule stays one literal: "color:" PAL_ACCENT ";border:none;".
// The titles' own colours are settings (the settings keys table holds their defaults).

// The accent: selections, frames of dialogs and menus, hovered buttons and tabs, headings.
#define PAL_ACCENT "#0055aa"
// Text on the dark surfaces, and the light fields that take typed text.
#define PAL_WHITE "#ffffff"
// The background and the screen around the bar, and text on light fields.
#define PAL_BLACK "#000000"
// Dialogs, settings pages, menus and pickers.
#define PAL_PANEL "#151515"
// The control bar.
#define PAL_BAR "#101010"
// The grid and the hidden-display button.
#define PAL_GRID "#222222"
// Push buttons' face, and text on the green dialogs.
#define PAL_BUTTON "#202020"
// Quiet and unavailable text, and the frames of push buttons.
#define PAL_DIM "#555555"
// Scroll bar handles and the frames of fields and spin buttons.
#define PAL_FRAME "#777777"
// Scroll bar grooves, and the fields and list headers of the pickers.
#define PAL_FIELD "#aaaaaa"
// The pickers' and the font dialog's lists and boxes, and the green dialogs' hovered buttons.
#define PAL_LIGHT "#cccccc"
// Spin box buttons, and hovered ones.
#define PAL_SPIN "#eeeeee"
#define PAL_SPIN_HOVER "#cbcbcb"
// The find and go-to dialogs, the warnings, tool tips and the suggested speed.
#define PAL_GREEN "#33ff33"
// Errors: the test card's marks and the grid's rows that could not be read.
#define PAL_ERROR "#ff0000"
// The clock once the show runs late.
#define PAL_LATE "#ff3333"
// The keyboard focus ring.
#define PAL_FOCUS "#3399ff"
// Rules between the settings pages' rows.
#define PAL_RULE "#333333"
// The bar's note of a follower: asking its leader or waiting for a file, following, past the
// leader's last title, and the leader lost.
#define PAL_FOLLOW_WAIT "#333333"
#define PAL_FOLLOWING "#004400"
#define PAL_FOLLOW_BEYOND "#664400"
#define PAL_FOLLOW_LOST "#aa0000"
// The help text's scroll bar.
#define PAL_GROOVE "#252525"
// The line guides of the display (the middle one brighter), and the grid's titles that are not shown.
#define PAL_GUIDE "#444444"
#define PAL_GUIDE_MIDDLE "#888888"
