#include "ListViews.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "common/FormKit.h"
#include "dispatch/ComError.h"
#include "dispatch/Text.h"

namespace ListViews {

namespace {

constexpr int32_t kIndexOutOfBounds = 35600;

std::u16string_view utf16(QStringView texto) { return {texto.utf16(), static_cast<size_t>(texto.size())}; }

// Whether text `a` comes before `b` in the lists' order.
bool antes(QStringView a, QStringView b) { return dispatch::compareAlphabetically(utf16(a), utf16(b)) < 0; }

// A list item that keeps the texts of its columns as its display data, so that sorting a list of
// thousands of rows compares the texts themselves without reading them out of the data again for
// each pair. Every list sorts its texts in the names' alphabetical order (dispatch/Text.h), the
// order the pick lists come in from the reference file, whatever the user's locale: "Árbol"
// comes before "Bosque" and "ñ" after every "n".
// Before a list is sorted each item gets its rank in the column's order (items of equal texts
// the same rank), found by sorting the texts' keys, each written once, so that the list's own
// sort compares two numbers; an item whose text in that column changes, or that came later,
// compares by its texts, which gives the same order.
class Elemento : public QTreeWidgetItem {
public:
    static constexpr int Tipo = QTreeWidgetItem::UserType + 1;

    // The texts are kept here only: the item's display data is read from them.
    explicit Elemento(QStringList texts) : QTreeWidgetItem(Tipo), texts_(std::move(texts)) {}

    QVariant data(int column, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return QTreeWidgetItem::data(column, role);
        return column >= 0 && column < texts_.size() ? QVariant(texts_[column]) : QVariant();
    }

    void setData(int column, int role, const QVariant& value) override {
        QTreeWidgetItem::setData(column, role, value);
        if (column < 0 || (role != Qt::DisplayRole && role != Qt::EditRole)) return;
        if (column >= texts_.size()) texts_.resize(column + 1);
        texts_[column] = value.toString();
        if (column == rango_.columna) rango_ = {};
    }

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (other.type() != Tipo) return antes(texto(column), other.text(column));
        const auto& otro = static_cast<const Elemento&>(other);
        if (rango_.pasada != 0 && rango_.pasada == otro.rango_.pasada && rango_.columna == column)
            return rango_.valor < otro.rango_.valor;
        return antes(texto(column), otro.texto(column));
    }

    const QString& texto(int column) const {
        static const QString vacio;
        return column < texts_.size() ? texts_[column] : vacio;
    }

    // Ranks the list's items by their texts in `column`; none when an item is of another kind
    // (the list then sorts by the items' own comparison).
    static void clasificar(const QTreeWidget& lsv, int column) {
        const int n = lsv.topLevelItemCount();
        std::vector<Elemento*> items;
        items.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* item = lsv.topLevelItem(i);
            if (item->type() != Tipo) return;
            items.push_back(static_cast<Elemento*>(item));
        }
        // The texts' keys, written one after another in one block.
        struct Clave {
            size_t desde, largo;
            Elemento* item;
        };
        std::string bloque;
        std::vector<Clave> claves;
        claves.reserve(items.size());
        for (Elemento* item : items) {
            const size_t desde = bloque.size();
            dispatch::appendAlphabeticalKey(bloque, utf16(item->texto(column)));
            claves.push_back({desde, bloque.size() - desde, item});
        }
        const auto menor = [&bloque](const Clave& a, const Clave& b) {
            return std::string_view(bloque).substr(a.desde, a.largo) < std::string_view(bloque).substr(b.desde, b.largo);
        };
        // A list filled in the column's order (as the stores give it) needs no sorting here.
        if (!std::is_sorted(claves.begin(), claves.end(), menor)) std::sort(claves.begin(), claves.end(), menor);
        static int pasadas = 0;
        const int pasada = ++pasadas;
        int valor = 0;
        for (size_t i = 0; i < claves.size(); ++i) {
            if (i > 0 && menor(claves[i - 1], claves[i])) ++valor;
            claves[i].item->rango_ = {pasada, column, valor};
        }
    }

private:
    // The item's place in the order of `columna` computed in `pasada` (0: none).
    struct Rango {
        int pasada = 0;
        int columna = -1;
        int valor = 0;
    };

    QStringList texts_;
    Rango rango_;
};

}  // namespace

QTreeWidgetItem* Nuevo(const QString& key, const QStringList& texts) {
    auto* item = new Elemento(texts);
    item->setData(0, KeyRole, key);
    return item;
}

QTreeWidgetItem* Add(QTreeWidget* lsv, const QString& key, const QString& text) {
    QTreeWidgetItem* item = Nuevo(key, {text});
    lsv->addTopLevelItem(item);
    return item;
}

void InsertarEnOrden(QTreeWidget* lsv, QTreeWidgetItem* item, int column) {
    const QString suyo = item->text(column);
    int desde = 0;
    int hasta = lsv->topLevelItemCount();
    while (desde < hasta) {  // the first row that sorts after the item
        const int medio = desde + (hasta - desde) / 2;
        if (antes(suyo, lsv->topLevelItem(medio)->text(column))) hasta = medio;
        else desde = medio + 1;
    }
    lsv->insertTopLevelItem(desde, item);
}

QString Key(const QTreeWidgetItem* item) { return item->data(0, KeyRole).toString(); }

QTreeWidgetItem* Item(const QTreeWidget* lsv, int index) {
    if (index < 1 || index > lsv->topLevelItemCount())
        throw dispatch::ComError(kIndexOutOfBounds, "KIRU", "Index out of bounds");
    return lsv->topLevelItem(index - 1);
}

namespace {

// The first column shown, from the left; 0 when none is.
int primeraColumnaVisible(const QTreeWidget& lsv) {
    const QHeaderView& cabecera = *lsv.header();
    for (int visual = 0; visual < cabecera.count(); ++visual) {
        const int columna = cabecera.logicalIndex(visual);
        if (!cabecera.isSectionHidden(columna)) return columna;
    }
    return 0;
}

}  // namespace

// The current cell is one of a shown column: a hidden column's cell has no area on screen, and
// the keys that move on from it would select the rows under an empty rectangle (the row at the
// top of the view) instead of the new current row.
void Select(QTreeWidget* lsv, QTreeWidgetItem* item, bool scroll) {
    lsv->setCurrentItem(item, primeraColumnaVisible(*lsv),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scroll) lsv->scrollToItem(item);
}

}  // namespace ListViews

namespace GeneralKR {

namespace {

// The sum of the widths of the window's labels "LBLCOL1" to "LBLCOL" + column (names compared
// upper-cased).
int anchoCabeceras(const QWidget& frm, int columna) {
    int ancho = 0;
    for (const QWidget* control : frm.findChildren<QWidget*>()) {
        const QString nombre = control->objectName().toUpper();
        bool numero = false;
        const int n = nombre.startsWith(u"LBLCOL") ? nombre.mid(6).toInt(&numero) : 0;
        if (numero && n >= 1 && n <= columna && nombre == QStringLiteral("LBLCOL%1").arg(n))
            ancho += control->width();
    }
    return ancho;
}

void colocarMarcador(QTreeWidget* lsv, int columna, const QWidget* frm, QWidget* picOrden) {
    int x = FormKit::positionIn(lsv, picOrden->parentWidget()).x();
    if (frm) x += anchoCabeceras(*frm, columna);
    picOrden->move(x - picOrden->width(), picOrden->y());
    picOrden->show();
}

void mostrarSeleccionado(QTreeWidget* lsv) {
    if (lsv->isVisible() && lsv->currentItem()) lsv->scrollToItem(lsv->currentItem());
}

}  // namespace

void SeleccionarPrimero(QTreeWidget* lsv) {
    if (lsv->topLevelItemCount() > 0) ListViews::Select(lsv, ListViews::Item(lsv, 1), true);
}

void SeleccionarUltimo(QTreeWidget* lsv) {
    const int count = lsv->topLevelItemCount();
    if (count > 0) ListViews::Select(lsv, ListViews::Item(lsv, count), lsv->isVisible());
}

void SeleccionarElemento(QTreeWidget* lsv, int16_t intIndice) {
    if (lsv->topLevelItemCount() > 0)
        ListViews::Select(lsv, ListViews::Item(lsv, intIndice), lsv->isVisible());
}

void OrdenarLista(QTreeWidget* lsv, int16_t intColumna, QWidget* frm, QWidget* picOrden) {
    try {
        if (!lsv || lsv->topLevelItemCount() == 0) return;
        lsv->setSortingEnabled(false);
        if (intColumna != 0) {
            if (lsv->isVisible()) lsv->setFocus();
            // Ascending only: the header neither shows an indicator nor sorts when clicked.
            ListViews::Elemento::clasificar(*lsv, intColumna);
            lsv->header()->setSortIndicator(intColumna, Qt::AscendingOrder);
            lsv->setSortingEnabled(true);
            lsv->header()->setSectionsClickable(false);
            lsv->header()->setSortIndicatorShown(false);
            if (picOrden) colocarMarcador(lsv, intColumna, frm, picOrden);
        } else {
            if (picOrden) picOrden->hide();
            lsv->setFocus();
        }
        mostrarSeleccionado(lsv);
    } catch (const dispatch::ComError&) {
        // Sorting is a convenience: a failure leaves the list as it is.
    }
}

}  // namespace GeneralKR
