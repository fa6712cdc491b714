#pragma once

// A display line's text as runs of one style, for a view that draws the title itself (the web
// remote's page): the style each character takes is the one the display's document gives it.

#include <QString>
#include <QVector>

struct objRows;

struct TitleRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
using TitleRunLine = QVector<TitleRun>;

// The line as the display lays it out: its markup and its own font's bold, italics and underline
// applied, cues left out, neighbouring runs of the same style joined. Empty for an empty line.
TitleRunLine titleRuns(const objRows& pRow);
