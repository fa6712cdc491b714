/*
 * Screens a help page before it is shown and then answers the text engine's requests for its
 * pictures and style sheets. checkHtml is a static scan that needs no document; loadResource turns
 * each address into decoded data bytes or one cleaned path, reads that within a limit and adds its
 * size to iLoaded, a total that lasts as long as the document. The folder fixed in the constructor
 * decides how relative names are resolved. A refusal raises no error: the engine gets a blank
 * picture, an empty sheet or an invalid QVariant.
 */
#include "HelpDocument.h"

#include "BoundedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

bool isResource(const QString& pPath) {
    return pPath.startsWith(QLatin1Char(':'));
}

// The bytes of a "data:" address: what follows its first comma, in base 64 when the part
// before says so, else percent-encoded.
QByteArray dataBytes(const QUrl& pName) {
    const QByteArray oAll = pName.toEncoded(QUrl::RemoveScheme);
    const qsizetype iComma = oAll.indexOf(',');
    if (iComma < 0) return QByteArray();
    const QByteArray oHead = oAll.left(iComma);
    // Percent signs are decoded first even for base 64, since an address may carry "+" as "%2B" or
    // "=" as "%3D".
    const QByteArray oBody = QByteArray::fromPercentEncoding(oAll.sliced(iComma + 1));
    return oHead.endsWith(";base64") ? QByteArray::fromBase64(oBody) : oBody;
}

// Elements that never hold others, and those whose end the parser supplies itself.
bool uncounted(QStringView pName) {
    // A tag that is never closed would raise the depth for good if it were missing here: 49 plain
    // <br> would count as 49 levels and exceed the limit of 48.
    static const char* const kNames[] = {
        "area",  "base",   "br",    "col",   "embed", "hr",   "img",  "input",  "link",     "meta",
        "param", "source", "track", "wbr",   "p",     "li",   "dt",   "dd",     "tr",       "td",
        "th",    "thead",  "tbody", "tfoot", "html",  "head", "body", "option", "colgroup", "optgroup"};
    for (const char* k : kNames)
        if (pName.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

HelpDocument::HelpDocument(const QString& pFolder, QObject* pParent) : QTextDocument(pParent) {
    // A folder that does not exist gives an empty canonical path, and loadResource then reads no
    // file at all.
    sFolder = isResource(pFolder) ? QDir::cleanPath(pFolder) : QFileInfo(pFolder).canonicalFilePath();
}

bool HelpDocument::checkHtml(QStringView pHtml, QString& pReason) {
    if (pHtml.size() > kHelpFileBytes) {
        pReason = QStringLiteral("Larger than %1 MB").arg(kHelpFileBytes >> 20);
        return false;
    }
    const qsizetype n = pHtml.size();
    int iDepth = 0, iTables = 0;
    for (qsizetype i = pHtml.indexOf(QLatin1Char('<')); i >= 0 && i < n;
         i = pHtml.indexOf(QLatin1Char('<'), i + 1)) {
        if (pHtml.sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype iEnd = pHtml.indexOf(QLatin1String("-->"), i + 4);
            if (iEnd < 0) break;
            // Stops on the comment's ">", so the loop's next search begins just behind it and tags
            // inside the comment are not counted.
            i = iEnd + 2;
            continue;
        }
        const bool bClose = i + 1 < n && pHtml[i + 1] == QLatin1Char('/');
        qsizetype k = bClose ? i + 2 : i + 1;
        const qsizetype iName = k;
        while (k < n && (pHtml[k].isLetterOrNumber()))
            ++k;
        const QStringView sName = pHtml.sliced(iName, k - iName);
        if (sName.isEmpty()) continue; // "<!DOCTYPE", "<?xml", a lone "<"
        const qsizetype iEnd = pHtml.indexOf(QLatin1Char('>'), k);
        if (iEnd < 0) break;
        // The name is not empty, so iEnd - 1 lies at the earliest on its last letter.
        const bool bSelf = pHtml[iEnd - 1] == QLatin1Char('/');
        // the text of a style sheet or a script is no markup
        if (!bClose && (sName.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0 ||
                        sName.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)) {
            const qsizetype iClose =
                pHtml.indexOf(QLatin1String("</") + sName.toString(), iEnd, Qt::CaseInsensitive);
            if (iClose < 0) break;
            // The loop goes on behind this "<", so the closing tag is not counted either; its
            // opening tag never raised iDepth.
            i = iClose;
            continue;
        }
        i = iEnd;
        if (sName.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) {
            // A table counts here and again in iDepth below. The fifth one open at once is
            // refused.
            iTables = bClose ? qMax(0, iTables - 1) : iTables + 1;
            if (iTables > kHelpTableDepth) {
                pReason = QStringLiteral("Tables nested more than %1 deep").arg(kHelpTableDepth);
                return false;
            }
        }
        if (uncounted(sName) || bSelf) continue;
        if (bClose) {
            // Held at zero, so surplus closing tags cannot make room for deeper nesting later on.
            iDepth = qMax(0, iDepth - 1);
        } else if (++iDepth > kHelpDepth) {
            pReason = QStringLiteral("Elements nested more than %1 deep").arg(kHelpDepth);
            return false;
        }
    }
    return true;
}

QVariant HelpDocument::loadResource(int pType, const QUrl& pName) {
    QByteArray oBytes;
    bool bTaken = false;
    const QString sScheme = pName.scheme().toLower();
    if (sScheme == QLatin1String("data")) {
        oBytes = dataBytes(pName);
        bTaken = oBytes.size() <= kHelpResourceBytes;
    } else {
        QString sPath;
        const QString sName = pName.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyDecoded);
        if (isResource(sName))
            sPath = QDir::cleanPath(sName);
        else if (sScheme == QLatin1String("qrc"))
            sPath = QLatin1Char(':') + QDir::cleanPath(pName.path(QUrl::FullyDecoded));
        else if (sScheme.isEmpty() || sScheme == QLatin1String("file")) {
            const QString sFile = sScheme.isEmpty() ? pName.path(QUrl::FullyDecoded) : pName.toLocalFile();
            if (isResource(sFolder)) {
                // beside the built-in document: other resources only
                if (!sFile.isEmpty() && !QDir::isAbsolutePath(sFile))
                    sPath = QDir::cleanPath(sFolder + QLatin1Char('/') + sFile);
            } else if (!sFolder.isEmpty() && !sFile.isEmpty()) {
                // within the document's folder, after every link is followed
                const QString sReal = QFileInfo(QDir(sFolder).absoluteFilePath(sFile)).canonicalFilePath();
                // The added slash matters: for "/doc/help", the file "/doc/help2/a.png" must not
                // match. A missing file has an empty canonical path and fails here too.
                if (sReal.startsWith(sFolder + QLatin1Char('/'))) sPath = sReal;
            }
        }
        QString sReason;
        bTaken = !sPath.isEmpty() && readInputFile(sPath, kHelpResourceBytes, oBytes, sReason) &&
                 oBytes.size() <= kHelpResourceBytes;
    }
    // Each successful call counts, a refused one adds nothing: with 30 MB loaded, 3 MB more is
    // refused, but 1 MB after that still fits.
    if (bTaken && iLoaded + oBytes.size() > kHelpLoadBytes) bTaken = false;
    if (bTaken) iLoaded += oBytes.size();
    // A read that failed or went over a limit may have left bytes behind; the branches below rely
    // on finding none.
    if (!bTaken) oBytes.clear();
    if (pType == QTextDocument::ImageResource) {
        // Always a picture: given none, the text engine would open the file by its name itself.
        QImage oImage;
        if (!oBytes.isEmpty()) oImage.loadFromData(oBytes);
        if (oImage.isNull()) {
            oImage = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            oImage.fill(Qt::transparent);
        }
        return oImage;
    }
    if (pType == QTextDocument::StyleSheetResource) return QString::fromUtf8(oBytes);
    return bTaken ? QVariant(oBytes) : QVariant();
}
