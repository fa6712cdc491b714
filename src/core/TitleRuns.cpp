/*
 * Lets Qt parse the row's generated HTML in a temporary document, then walks its fragments in
 * order, reducing each character format to three flags.
 */
#include "TitleRuns.h"

#include "LineRenderer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

TitleRunLine titleRuns(const objRows& pRow) {
    TitleRunLine lRuns;
    if (pRow.text.isEmpty()) return lRuns;
    // The display's own document decides the styles: nesting and overlapping tags come out
    // exactly as they are drawn.
    QTextDocument oDoc;
    oDoc.setHtml(lineDocumentHtml(pRow));
    for (QTextBlock b = oDoc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.text().isEmpty()) continue;
            const QTextCharFormat c = f.charFormat();
            // Weights between normal and bold, such as DemiBold, count as bold too.
            TitleRun r{f.text(), c.fontWeight() > QFont::Normal, c.fontItalic(), c.fontUnderline()};
            // Fragments that differ only in something else, such as colour, merge here; so do
            // those of neighbouring blocks, with no separator between their texts.
            if (!lRuns.isEmpty() && lRuns.last().bold == r.bold && lRuns.last().italic == r.italic &&
                lRuns.last().underline == r.underline)
                lRuns.last().text += r.text;
            else
                lRuns << r;
        }
    }
    return lRuns;
}
