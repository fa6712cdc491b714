// The model / view floor of loading a title file: every title checked as floorgrid.h says (the
// text validated as UTF-8 as it is decoded, else the file read again as Latin-1; the timecodes read
// into milliseconds and checked; every line judged against the screen width by its characters'
// cached advances, shaped only when that cannot clear it), and decoded into one record of strings a
// title with its times, held by a table model of our own and shown by a plain QTableView.
//
//     floor_model FILE

#include "floorgrid.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTableView>

namespace {

struct Row {
    QString cell[6]; // time in, time out, four lines
    bench::Timing timing;
};

class TitleModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& p = QModelIndex()) const override {
        return p.isValid() ? 0 : int(lRows.size());
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex& i, int pRole) const override {
        if (pRole != Qt::DisplayRole || i.column() == 0) return QVariant();
        return lRows.at(i.row()).cell[i.column() - 1];
    }
    void fill(QList<Row>&& pRows) {
        beginResetModel();
        lRows = std::move(pRows);
        endResetModel();
    }

private:
    QList<Row> lRows;
};

} // namespace

int main(int argc, char** argv) {
    return bench::runGridFloor(
        argc, argv, [](QWidget* pParent) -> QAbstractItemView* { return new QTableView(pParent); },
        [](QByteArray&& oBytes, bool bSrt, bench::TitleChecks& oChecks, QAbstractItemView* pView) {
            QList<Row> lRows(1); // the start row
            bench::readTitles(
                oBytes, bSrt, true, oChecks, [&lRows] { lRows.resize(1); },
                [&lRows](const bench::TitleSpans&, const bench::Timing& oTiming, QString* pCells) {
                    Row& r = lRows.emplace_back();
                    for (int c = 0; c < 6; ++c)
                        r.cell[c] = std::move(pCells[c]);
                    r.timing = oTiming;
                });
            lRows.emplace_back(); // the end row
            oBytes = QByteArray();
            auto* model = new TitleModel;
            model->setParent(pView);
            model->fill(std::move(lRows));
            pView->setModel(model);
            return int(model->rowCount() - 2);
        });
}
