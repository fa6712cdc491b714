/*
 * Checks the tidying of title lines: blanks and brackets are tightened, half-open bold, italic and
 * underline tags are completed, and styles left open carry over to later lines. That carrying
 * lives in a LineFormState which fFileLineForm reads and updates, so the order of calls matters
 * wherever one state is reused. Fixed rows pin single rules. A plain second implementation,
 * formByRules with cleanByRules, then serves as the yardstick for a large generated set of lines.
 * The stripping of tags by fGridTextClean and drawnText is checked as well.
 */
#include "LineForm.h"

#include <QTest>

#include <cstring>
#include <tuple>
#include <utility>

// State flags written as a string of the open styles, e.g. "bi" = bold and italic open.
static LineFormState state(const QString& s) {
    LineFormState o;
    o.bB = s.contains('b');
    o.bI = s.contains('i');
    o.bU = s.contains('u');
    return o;
}
// Writes the letters in the fixed order b, i, u, so the "after" column of a row must use that
// order too: "bi", not "ib".
static QString flags(const LineFormState& o) {
    return QString(o.bB ? "b" : "") + (o.bI ? "i" : "") + (o.bU ? "u" : "");
}

class tst_lineform : public QObject {
    Q_OBJECT
private slots:
    void drawnText_data();
    void drawnText();
    void formats_data();
    void formats();
    void carriesStylesAcrossLinesAndFiles();
    void cleans_data();
    void cleans();
    void everyShortLineAsTheRulesSay();
};

// Columns are the styles open before the line, the line, the expected result and the styles open
// after it.
void tst_lineform::formats_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("after");
    auto row = [](const char* name, const char* before, const char* line, const char* expected,
                  const char* after) {
        QTest::newRow(name) << QString(before) << QString(line) << QString(expected) << QString(after);
    };
    // blanks and brackets
    row("trim", "", "  word  ", "word", "");
    row("tab to blank", "", "a\tb", "a b", "");
    row("two blanks", "", "a  b", "a b", "");
    // Pairs are replaced in a single pass: the first two blanks become one, the third stays, and
    // the result is not scanned again.
    row("three blanks, one pass", "", "a   b", "a  b", "");
    row("four blanks become two", "", "a    b", "a  b", "");
    // Tabs turn into blanks before pairs are joined; in the other order two blanks would remain.
    row("tab next to blank", "", "a \tb", "a b", "");
    row("parentheses", "", "( a )", "(a)", "");
    row("square brackets", "", "[ a ]", "[a]", "");
    row("braces", "", "{ a }", "{a}", "");
    row("bracket with two blanks", "", "(  a", "(a", "");
    // Blanks are joined before brackets are tightened: three become two, then the bracket takes
    // one and one is left.
    row("bracket with three blanks", "", "(   a", "( a", "");
    row("doubled angles", "", "<<cue>>", "<cue>", "");
    row("tripled angles, one pass", "", "<<<x", "<<x", "");
    row("empty", "", "", "", "");
    // completing one style
    row("open italic", "", "<i>so it", "<i>so it</i>", "i");
    // A closing tag without an opening one gets the opening tag in front and clears the flag. This
    // counts as a completion, so the line is not wrapped as well.
    row("close italic", "i", "begins</i> here", "<i>begins</i> here", "");
    row("open bold", "", "<b>bold", "<b>bold</b>", "b");
    row("open underline", "", "<u>under", "<u>under</u>", "u");
    // Closing tags are appended in the order bold, italic, underline, not in reverse order of
    // opening, so the pairs cross.
    row("two styles completed", "", "<b><i>both", "<b><i>both</b></i>", "bi");
    row("close bold, open italic", "b", "x</b> <i>y", "<b>x</b> <i>y</i>", "i");
    // The line holds both tags, which counts as complete whatever their order, so the flag stays
    // clear although italic is open at the end.
    row("close before open, unchanged", "", "a</i> b <i>c", "a</i> b <i>c", "");
    row("upper case is no tag", "", "<I>loud", "<I>loud", "");
    row("other tag untouched", "", "<font color=red>x", "<font color=red>x", "");
    // repeating the open styles
    row("wrap italic", "i", "middle", "<i>middle</i>", "i");
    row("wrap order: underline outermost", "biu", "x", "<u><i><b>x</b></i></u>", "biu");
    row("balanced line wrapped in open bold", "b", "<i>x</i>", "<b><i>x</i></b>", "b");
    row("close before open, italic open: wrapped", "i", "a</i> b <i>c", "<i>a</i> b <i>c</i>", "i");
    // Completing one style switches off wrapping for the whole line: bold stays open in the state
    // but gets no tags here.
    row("completion suppresses wrapping", "b", "<i>it", "<i>it</i>", "bi");
    // An empty line is wrapped like another, so it does not stay empty while a style is open.
    row("empty with bold open", "b", "", "<b></b>", "b");
    row("wrapped after tidying", "u", " (  a  ) ", "<u>(a)</u>", "u");
}

void tst_lineform::formats() {
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(QString, after);
    LineFormState o = state(before);
    QCOMPARE(fFileLineForm(line, o), expected);
    QCOMPARE(flags(o), after);
    // the bare text handed out on the way is the cleaned result
    LineFormState oAgain = state(before);
    // The old content shows that the function replaces the string rather than leaving it or adding
    // to it.
    QString sBare = "stale";
    QCOMPARE(fFileLineForm(line, oAgain, &sBare), expected);
    QCOMPARE(sBare, fGridTextClean(expected));
}

void tst_lineform::carriesStylesAcrossLinesAndFiles() {
    LineFormState o; // one state, as the program keeps it
    // first "file": italic opened on one line, closed three lines later; bold left open at its end
    QCOMPARE(fFileLineForm("<i>It starts", o), "<i>It starts</i>");
    QCOMPARE(fFileLineForm("goes on", o), "<i>goes on</i>");
    QCOMPARE(fFileLineForm("and on", o), "<i>and on</i>");
    QCOMPARE(fFileLineForm("and ends</i>", o), "<i>and ends</i>");
    QCOMPARE(fFileLineForm("plain", o), "plain");
    QCOMPARE(fFileLineForm("<b>never closed", o), "<b>never closed</b>");
    // second "file": bold is still open
    QCOMPARE(fFileLineForm("first line", o), "<b>first line</b>");
    // The opening tag goes to the very front, so a line that starts with the closing tag gets an
    // empty pair.
    QCOMPARE(fFileLineForm("</b>closed", o), "<b></b>closed");
    QCOMPARE(fFileLineForm("plain again", o), "plain again");
    QVERIFY(!o.bB && !o.bI && !o.bU);
}

void tst_lineform::cleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bare");
    QTest::newRow("two styled words") << "  <b>bold</b> <i>italic</i>  "
                                      << "bold italic";
    QTest::newRow("every tag") << "<u><i><b>x</b></i></u>"
                               << "x";
    QTest::newRow("no tidying") << "( a  b )"
                                << "( a  b )";
    QTest::newRow("other tags stay") << "<font>x</font> <B>y</B>"
                                     << "<font>x</font> <B>y</B>";
    // Tags are removed one kind after another, bold before italic: taking out the inner bold tag
    // joins the rest into an italic tag, which its own later pass removes.
    QTest::newRow("removed in order") << "<<b>i>x"
                                      << "x";
}

void tst_lineform::cleans() {
    QFETCH(QString, text);
    QFETCH(QString, bare);
    QCOMPARE(fGridTextClean(text), bare);
}

namespace {

// The formatter's rules, one after the other in the plainest way: the formatter takes shortcuts
// (one pass for all tags, buffers written in place), and must give what these give.
QString cleanByRules(const QString& sText) {
    // Trimming comes before the tags go, so blanks that stood just inside a tag remain.
    QString sBare = sText.trimmed();
    for (const char* sTag : {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"})
        sBare.replace(QLatin1String(sTag), QString());
    return sBare;
}

QString formByRules(const QString& sLine, LineFormState& o) {
    QString s = sLine.trimmed();
    s.replace('\t', ' ');
    // The order is part of the rules: joining blanks first decides how many the bracket rules
    // find. Each replacement is one pass from left to right that does not look at its own output
    // again.
    for (const auto& [sFrom, sTo] : {std::pair{"  ", " "},
                                     {"( ", "("},
                                     {" )", ")"},
                                     {"[ ", "["},
                                     {" ]", "]"},
                                     {"{ ", "{"},
                                     {" }", "}"},
                                     {"<<", "<"},
                                     {">>", ">"}})
        s.replace(QLatin1String(sFrom), QLatin1String(sTo));
    bool bDone = false;
    // Each pointer leads into the caller's state, so completing a tag changes what the next line
    // starts with.
    for (const auto& [sOpen, sClose, pOpen] :
         {std::tuple{"<b>", "</b>", &o.bB}, {"<i>", "</i>", &o.bI}, {"<u>", "</u>", &o.bU}}) {
        // Both answers are taken before the line changes; otherwise the closing tag added below
        // could influence the second test.
        const bool bHasOpen = s.contains(QLatin1String(sOpen)), bHasClose = s.contains(QLatin1String(sClose));
        if (bHasOpen && !bHasClose) s += QLatin1String(sClose), *pOpen = true, bDone = true;
        if (bHasClose && !bHasOpen) s.prepend(QLatin1String(sOpen)), *pOpen = false, bDone = true;
    }
    // Reached with no style completed, so the flags are still those from before the line. Bold is
    // added first and ends up innermost, underline outermost.
    if (!bDone) {
        if (o.bB) s = "<b>" + s + "</b>";
        if (o.bI) s = "<i>" + s + "</i>";
        if (o.bU) s = "<u>" + s + "</u>";
    }
    return s;
}

} // namespace

// Every line of up to five characters drawn from the ones the rules look at, in each of the eight
// states of open styles.
void tst_lineform::everyShortLineAsTheRulesSay() {
    // Eight characters give 1 + 8 + 64 + 512 + 4096 + 32768 = 37449 lines of up to five, enough
    // for a closing tag of four with one neighbour.
    const QString sAlphabet = QStringLiteral("<>/bi (\t");
    QStringList lLine{QString()};
    for (int iLen = 1, iFrom = 0; iLen <= 5; ++iLen) {
        // Fixes the end of the previous length's lines before new ones are appended, so each round
        // extends just those: round 1 extends index 0, round 2 indexes 1 to 8.
        const int iTo = int(lLine.size());
        for (int k = iFrom; k < iTo; ++k)
            for (const QChar c : sAlphabet)
                lLine << lLine[k] + c;
        iFrom = iTo;
    }
    // and each pattern the formatter acts on at every place of longer lines, which it takes
    // several characters at a time
    for (const char* sPattern : {"\t", "  ", "( ", " )", "[ ", " ]", "{ ", " }", "<<", ">>", "<b>", "</i>"})
        for (int iLen = 9; iLen <= 26; ++iLen)
            for (int iAt = 0; iAt + int(strlen(sPattern)) <= iLen; ++iAt)
                lLine << QString(iLen, QLatin1Char('x'))
                             .replace(iAt, int(strlen(sPattern)), QLatin1String(sPattern));
    // Mixed lines beyond the generated ones: a balanced style next to an open one, doubled angles
    // around a tag inside a bracket, and tags that sit within pieces of another.
    lLine << "<b>x</b> <i>y"
          << "a  (  <<b>>  ) </u>"
          << "<</b>b>"
          << "</<i>i>"
          << "\t<u>\tx";
    for (const QString& sLine : lLine) {
        QCOMPARE(fGridTextClean(sLine), cleanByRules(sLine));
        QCOMPARE(fGridTextClean(QStringView(sLine)), cleanByRules(sLine));
        for (int iState = 0; iState < 8; ++iState) {
            // The three low bits of iState fill the three flags, so 0 to 7 gives each combination
            // once.
            LineFormState oWant{bool(iState & 1), bool(iState & 2), bool(iState & 4)};
            // Copied before formByRules runs, because that call changes oWant.
            LineFormState oGot = oWant;
            const QString sWant = formByRules(sLine, oWant);
            QString sBare = "stale";
            QCOMPARE(fFileLineForm(sLine, oGot, &sBare), sWant);
            QCOMPARE(flags(oGot), flags(oWant));
            QCOMPARE(sBare, cleanByRules(sWant));
        }
    }
}

// What the display draws of a line: no tag and no cue takes any room.
void tst_lineform::drawnText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("plain") << "Hello"
                           << "Hello";
    QTest::newRow("style tags") << "<b>He</b>llo"
                                << "Hello";
    QTest::newRow("SubRip colour") << "<font color=\"#ff0000\">Hello</font>"
                                   << "Hello";
    QTest::newRow("cue") << "Hello <laughs>there"
                         << "Hello there";
    QTest::newRow("cue left open") << "Hello <laughs"
                                   << "Hello ";
    // A closing angle with no opening one before it is ordinary text.
    QTest::newRow("stray >") << "a > b"
                             << "a > b";
    QTest::newRow("entity as typed") << "&amp;"
                                     << "&amp;";
    // Styles may be nested 32 deep; at exactly that depth the cue after the text is still
    // recognised and left out.
    QTest::newRow("32 styles open are all read") << QString("<b>").repeated(32) + "x<cue>"
                                                 << "x";
    // The 33rd opening tag ends the reading of tags: it and what follows, the cue included, come
    // out as typed.
    QTest::newRow("from the 33rd, the rest as it is") << QString("<i>").repeated(33) + "x<cue>"
                                                      << "<i>x<cue>";
    // A second limit counts tags rather than depth: 129 pairs are 258 tags, the first 256 are
    // read, and the last pair and the cue stay as text.
    QTest::newRow("from the 257th tag, the rest as it is") << QString("<u></u>").repeated(129) + "<cue>"
                                                           << "<u></u><cue>";
}

void tst_lineform::drawnText() {
    QFETCH(QString, text);
    QFETCH(QString, drawn);
    // The leading colons are needed: inside the class the plain name means this slot, which hides
    // the free function.
    QCOMPARE(::drawnText(text), drawn);
}

QTEST_GUILESS_MAIN(tst_lineform)
#include "tst_lineform.moc"
