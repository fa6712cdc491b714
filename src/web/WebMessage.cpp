/*
 * Turns the page's text messages into commands and the window's state into JSON, without touching
 * a socket or the window. On the way in, webParseCommand takes a message apart and webCommand
 * picks the command from its name and the current view. On the way out, the "t" key tells the page
 * whether it got a reply, a whole view or just the clock. The pairing code is made and compared
 * here too; nothing is kept between calls.
 */
#include "WebMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

Command webCommand(QStringView pName, const PageView& pNow) {
    if (pName == u"next") return Command::ButtNext;
    if (pName == u"back") return Command::ButtPrev;
    if (pName == u"blank") return Command::ButtBlan;
    if (pName == u"show") return pNow.hidden ? Command::RowsShowOn : Command::RowsHide;
    if (pName == u"play") return pNow.state == "playing" ? Command::AutoPaus : Command::AutoPlay;
    if (pName == u"flag") return Command::GridMarkRows;
    return Command::None;
}

// Both results are written after the last check, so a refused message leaves them alone. The name
// is cut to 32 characters, which bounds what a reply echoes; a cut name cannot turn into a known
// one, as those have five letters at most.
bool webParseCommand(const QByteArray& pText, QString* pName, qint64* pId) {
    QJsonParseError oErro;
    const QJsonDocument d = QJsonDocument::fromJson(pText, &oErro);
    if (oErro.error != QJsonParseError::NoError || !d.isObject()) return false;
    const QJsonObject o = d.object();
    const QJsonValue c = o.value(QLatin1String("c"));
    if (!c.isString()) return false;
    const QJsonValue id = o.value(QLatin1String("id"));
    // A missing id is fine and becomes 0, but one of another type spoils the message:
    // {"c":"next","id":"7"} and an id of null are both refused.
    if (!id.isUndefined() && !id.isDouble()) return false;
    *pName = c.toString().left(32);
    *pId = id.isDouble() ? qint64(id.toDouble()) : 0;
    return true;
}

// pWhy is ignored when pOk is true, so a caller may pass its reason without asking first.
QByteArray webReplyJson(qint64 pId, const QString& pName, bool pOk, const char* pWhy) {
    QJsonObject o{{"t", "reply"}, {"id", double(pId)}, {"c", pName}, {"ok", pOk}};
    if (!pOk) o.insert("why", QLatin1String(pWhy));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {

// One array per line and one pair per run: a bold and underlined "A" followed by a plain "b" gives
// [["A",5],["b",0]], 5 being 1 + 4. A line without runs stays as [], so the lines after it keep
// their places.
QJsonArray linesJson(const QVector<TitleRunLine>& pLines) {
    QJsonArray a;
    for (const TitleRunLine& l : pLines) {
        QJsonArray line;
        for (const TitleRun& r : l)
            line.append(QJsonArray{r.text, (r.bold ? 1 : 0) | (r.italic ? 2 : 0) | (r.underline ? 4 : 0)});
        a.append(line);
    }
    return a;
}

} // namespace

// Equal views give equal bytes, which WebRemote::fWebLook relies on to drop repeats; a value that
// differs at each call would defeat that. "next" is written even when no title follows, with empty
// lines then.
QByteArray webViewJson(const PageView& pView) {
    const QJsonObject o{{"t", "view"},
                        {"state", QString::fromLatin1(pView.state)},
                        {"hidden", pView.hidden},
                        {"row", pView.row},
                        {"count", pView.count},
                        {"flagged", pView.flagged},
                        {"lines", linesJson(pView.lines)},
                        {"next", QJsonObject{{"row", pView.nextRow}, {"lines", linesJson(pView.next)}}},
                        {"clock", pView.clock}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray webClockJson(const QString& pClock) {
    return QJsonDocument(QJsonObject{{"t", "clock"}, {"clock", pClock}}).toJson(QJsonDocument::Compact);
}

QString webNewCode() {
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    QString s;
    QRandomGenerator* g = QRandomGenerator::system();
    // 32 is the exact length of kAlphabet without its closing zero, so each index from 0 to 31 is
    // a character; change the two together. Letters and digits alone also let the code stand in
    // the address unescaped.
    for (int i = 0; i < 16; ++i)
        s += QLatin1Char(kAlphabet[g->bounded(32)]);
    return s;
}

bool webCodeMatches(QStringView pGiven, QStringView pCode) {
    // Without the test for an empty pCode, a request without a code would match a code that was
    // not set.
    if (pGiven.size() != pCode.size() || pCode.isEmpty()) return false;
    // Each differing pair leaves bits set in iDiff, and the loop runs to the end instead of
    // stopping at the first difference.
    ushort iDiff = 0;
    for (qsizetype i = 0; i < pCode.size(); ++i)
        iDiff |= pGiven[i].unicode() ^ pCode[i].unicode();
    return iDiff == 0;
}
