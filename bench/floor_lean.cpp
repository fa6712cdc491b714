// The lean floor of loading a title file: every title checked once as floorgrid.h says (the text
// validated as UTF-8, only its lines that are not ASCII decoded, else the file read again as
// Latin-1; the timecodes read into milliseconds and checked; every line judged against the screen
// width by its characters' cached advances, shaped only when that cannot clear it), then the file's
// bytes kept as they are with where each title starts and its times, and a table model of our own
// that decodes a cell only when the view asks for it, shown by a plain QTableView.
//
//     floor_lean FILE

#include "floorgrid.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTableView>

namespace {

class LeanModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& p = QModelIndex()) const override {
        return p.isValid() ? 0 : int(lStart.size()) + 2;
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex& i, int pRole) const override {
        const int r = i.row() - 1;
        if (pRole != Qt::DisplayRole || i.column() == 0 || r < 0 || r >= lStart.size()) return QVariant();
        bench::TitleSpans o;
        bench::scanTitle(oBytes, lStart.at(r), bSrt, o);
        const int c = i.column() - 1;
        const char* p = oBytes.constData() + o.from[c];
        return bLatin1 ? QString::fromLatin1(p, o.size[c]) : QString::fromUtf8(p, o.size[c]);
    }
    void fill(QByteArray&& pBytes, bool pSrt, bench::TitleChecks& pChecks) {
        beginResetModel();
        oBytes = std::move(pBytes);
        bSrt = pSrt;
        bench::readTitles(
            oBytes, bSrt, false, pChecks,
            [this] {
                lStart.clear();
                lTiming.clear();
            },
            [this](const bench::TitleSpans& o, const bench::Timing& oTiming, QString*) {
                lStart.append(o.start);
                lTiming.append(oTiming);
            });
        bLatin1 = pChecks.latin1;
        endResetModel();
    }

private:
    QByteArray oBytes;
    QList<qsizetype> lStart;
    QList<bench::Timing> lTiming; // the times the clock plays by
    bool bSrt = false;
    bool bLatin1 = false;
};

} // namespace

int main(int argc, char** argv) {
    return bench::runGridFloor(
        argc, argv, [](QWidget* pParent) -> QAbstractItemView* { return new QTableView(pParent); },
        [](QByteArray&& oBytes, bool bSrt, bench::TitleChecks& oChecks, QAbstractItemView* pView) {
            auto* model = new LeanModel;
            model->setParent(pView);
            model->fill(std::move(oBytes), bSrt, oChecks);
            pView->setModel(model);
            return model->rowCount() - 2;
        });
}
