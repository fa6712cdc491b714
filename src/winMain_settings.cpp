// Settings: the settings files, presets and the settings choice, and the settings window.

#include "Velto_winMain.h"

// ================================================================ settings file, presets and choice

// ================================================================ settings window
