// The lean floor of loading a title file: the file's bytes kept as they are, with where each title
// starts, and a table model of our own that decodes a cell only when the view asks for it, shown by
// a plain QTableView (see floorgrid.h).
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
        return QString::fromUtf8(oBytes.constData() + o.from[c], o.size[c]);
    }
    void fill(QByteArray&& pBytes, bool pSrt) {
        beginResetModel();
        oBytes = std::move(pBytes);
        bSrt = pSrt;
        bench::TitleSpans o;
        for (qsizetype p = 0; (p = bench::scanTitle(oBytes, p, bSrt, o)) >= 0;)
            lStart.append(o.start);
        endResetModel();
    }

private:
    QByteArray oBytes;
    QList<qsizetype> lStart;
    bool bSrt = false;
};

} // namespace

int main(int argc, char** argv) {
    return bench::runGridFloor(
        argc, argv, [](QWidget* pParent) -> QAbstractItemView* { return new QTableView(pParent); },
        [](QByteArray&& oBytes, bool bSrt, QAbstractItemView* pView) {
            auto* model = new LeanModel;
            model->setParent(pView);
            model->fill(std::move(oBytes), bSrt);
            pView->setModel(model);
            return model->rowCount() - 2;
        });
}
