// The model / view floor of loading a title file: the titles decoded into one record of strings a
// title, held by a table model of our own and shown by a plain QTableView (see floorgrid.h).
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
        [](QByteArray&& oBytes, bool bSrt, QAbstractItemView* pView) {
            QList<Row> lRows(1); // the start row
            bench::TitleSpans o;
            for (qsizetype p = 0; (p = bench::scanTitle(oBytes, p, bSrt, o)) >= 0;) {
                Row& r = lRows.emplace_back();
                for (int c = 0; c < 6; ++c)
                    if (o.size[c] > 0)
                        r.cell[c] = QString::fromUtf8(oBytes.constData() + o.from[c], o.size[c]);
            }
            lRows.emplace_back(); // the end row
            oBytes = QByteArray();
            auto* model = new TitleModel;
            model->setParent(pView);
            model->fill(std::move(lRows));
            pView->setModel(model);
            return int(model->rowCount() - 2);
        });
}
