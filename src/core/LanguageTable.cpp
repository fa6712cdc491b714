#include "LanguageTable.h"

#include "LineRenderer.h"

#include <QIODevice>

namespace {

constexpr int kKeyColumns = 19;  // key: characters 1 to 19
constexpr int kTextStart = 20;   // text: from character 21 ...
constexpr int kTextColumns = 99; // ... to character 119

// Characters are counted as code points, so a character outside the basic plane is never
// cut in half by a column limit.
QString columns(const QList<uint>& pChars, int pFrom, int pCount) {
    if (pFrom >= pChars.size()) return QString();
    const QList<uint> part = pChars.mid(pFrom, pCount);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

} // namespace

QString LanguageTable::headerName(const QString& pLine) {
    const QList<uint> chars = pLine.trimmed().toUcs4();
    const QString head = columns(chars, 0, kKeyColumns).trimmed();
    const QList<uint> cut = head.toUcs4();
    if (cut.size() < 2) return QString();
    return columns(cut, 1, cut.size() - 2);
}

bool LanguageTable::splitEntry(const QString& pLine, QString* pKey, QString* pText) {
    const QString line = pLine.trimmed();
    if (line.isEmpty()) return false;
    const QList<uint> chars = line.toUcs4();
    *pKey = columns(chars, 0, kKeyColumns).trimmed();
    *pText = columns(chars, kTextStart, kTextColumns).trimmed();
    return true;
}

QString LanguageTable::decodeLine(const QByteArray& pLine) {
    QByteArray bytes = pLine;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// One raw line of the file, the header first.
void LanguageTable::Reading::take(const QByteArray& pRaw) {
    const QString line = decodeLine(pRaw);
    if (header) {
        name = headerName(line);
        header = false;
        return;
    }
    QString key;
    QString text;
    if (!splitEntry(line, &key, &text)) return;
    codes << key;
    // labels and tool tips may take a text as rich text: only the display's styles reach them
    texts << titleMarkupText(text);
}

void LanguageTable::keep(Reading& pRead) {
    mName = pRead.name;
    mCodes = std::move(pRead.codes);
    mTexts = std::move(pRead.texts);
}

bool LanguageTable::read(QIODevice& pDevice) {
    Reading oRead;
    while (!pDevice.atEnd()) {
        const QByteArray raw = pDevice.readLine();
        if (raw.isEmpty() && !pDevice.atEnd()) return false; // read error part way
        oRead.take(raw);
    }
    keep(oRead);
    return true;
}

// The lines as a device in text mode gives them: carriage returns dropped, each line up to its
// line feed.
void LanguageTable::read(const QByteArray& pBytes) {
    QByteArray oText = pBytes;
    if (oText.contains('\r')) oText.removeIf([](char c) { return c == '\r'; });
    Reading oRead;
    for (qsizetype from = 0; from < oText.size();) {
        qsizetype end = oText.indexOf('\n', from);
        end = end < 0 ? oText.size() : end + 1;
        oRead.take(QByteArray::fromRawData(oText.constData() + from, end - from));
        from = end;
    }
    keep(oRead);
}

QString LanguageTable::text(const QString& pKey) const {
    const int i = mCodes.indexOf(pKey);
    return i < 0 ? pKey : mTexts.at(i);
}
