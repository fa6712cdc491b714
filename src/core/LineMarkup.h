#pragma once

#include "LineRenderer.h"

#include <QFont>
#include <QString>
#include <QStringView>

// What the line renderer's two layouts share of the markup.

// One of the style tags <b>, <i>, <u> or a closing form, any case (pTag without its brackets).
bool isStyleTag(QStringView pTag);
// The colour a <font color=...> tag names, as "#rrggbb"; empty for any other tag or a bad colour.
QString fontColour(QStringView pTag);
// Characters a w x h box can show at most in this font: lines of its height, each as full of the
// narrowest characters as they come (a quarter of the font's size), twice over for safety.
// Never more than a title line holds.
qsizetype visibleChars(const QFont& pFont, int w, int h);
