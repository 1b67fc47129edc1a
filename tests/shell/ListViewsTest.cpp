#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "FormTestKit.h"
#include "common/FormKit.h"
#include "common/ListViews.h"
#include "support/RegionalSettings.h"

namespace {

QStringList columna(const QTreeWidget& lista, int col) {
    QStringList textos;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) textos << lista.topLevelItem(i)->text(col);
    return textos;
}

// A chooser-like window: a list with a hidden key column, NIF and name, its header labels and
// the sort marker.
class Lista : public testing::Test {
protected:
    QWidget ventana;
    QTreeWidget* lsv = FormKit::listView(&ventana, "lsvDeclarantes", 3);
    QLabel* picOrden = FormKit::label(&ventana, "picOrden");
    void SetUp() override {
        lsv->setGeometry(20, 40, 400, 200);
        picOrden->setGeometry(0, 20, 10, 10);
        picOrden->hide();
        const std::vector<std::pair<const char*, int>> cabeceras{
            {"lblCol1", 80}, {"LBLCOL2", 120}, {"lblCol3", 500}};
        for (const auto& [nombre, ancho] : cabeceras)
            FormKit::label(&ventana, nombre)->resize(ancho, 15);
        const std::vector<QStringList> filas{
            {"0003", "B22", "ZUBIRI"}, {"0001", "C33", "ARANA"}, {"0002", "A11", "MENDI"}};
        for (const QStringList& fila : filas) {
            auto* item = ListViews::Add(lsv, "k" + fila[0], fila[0]);
            item->setText(1, fila[1]);
            item->setText(2, fila[2]);
        }
        ventana.resize(600, 300);
        ventana.show();
    }
};

TEST_F(Lista, TheKeyStaysOutOfTheColumns) {
    EXPECT_EQ(ListViews::Key(lsv->topLevelItem(0)), "k0003");
    EXPECT_EQ(columna(*lsv, 0), QStringList({"0003", "0001", "0002"}));
}

TEST_F(Lista, SelectionByPositionFromOne) {
    GeneralKR::SeleccionarElemento(lsv, 2);
    EXPECT_EQ(lsv->currentItem()->text(0), "0001");
    EXPECT_TRUE(lsv->currentItem()->isSelected());
    GeneralKR::SeleccionarUltimo(lsv);
    EXPECT_EQ(lsv->currentItem()->text(0), "0002");
    GeneralKR::SeleccionarPrimero(lsv);
    EXPECT_EQ(lsv->currentItem()->text(0), "0003");
    EXPECT_EQ(lsv->selectedItems().size(), 1);
}

TEST_F(Lista, APositionOutsideTheListIsAnError) {
    for (int16_t posicion : {0, 4, -1})
        EXPECT_EQ(formtest::errorOf([&] { GeneralKR::SeleccionarElemento(lsv, posicion); }),
                  "35600:Index out of bounds")
            << posicion;
}

TEST_F(Lista, AnEmptyListSelectsNothing) {
    lsv->clear();
    GeneralKR::SeleccionarPrimero(lsv);
    GeneralKR::SeleccionarUltimo(lsv);
    GeneralKR::SeleccionarElemento(lsv, 1);
    EXPECT_EQ(lsv->currentItem(), nullptr);
}

// The list's items sort by the column's text in the names' alphabetical order (accents and
// letter case aside, "ñ" after every "n", texts of the same letters by their bytes) under
// every locale, also after a text has changed and among items of another kind.
TEST(OrdenLista, ItemsSortAlphabeticallyUnderEveryLocale) {
    const QStringList textos{"b", "B", "\u00c1", "a", "", "\u00f1", "n", "Z", "10", "9", "a ", " a"};
    const QStringList orden{"", " a", "10", "5", "9", "a", "\u00c1", "a ", "B", "b", "n", "\u00f1", "Z"};
    for (const char* locale : {"C.UTF-8", "es_ES.UTF-8", "eu_ES.UTF-8"}) {
        const testsupport::RegionalSettings regional(locale);
        ASSERT_TRUE(regional.taken()) << locale;
        QTreeWidget propia;
        propia.setColumnCount(2);
        QList<QTreeWidgetItem*> nuevos;
        for (int i = 0; i < textos.size(); ++i) {
            QTreeWidgetItem* item = i % 2 ? ListViews::Add(&propia, QString(), QString::number(i))
                                          : ListViews::Nuevo(QString(), {QString::number(i), "x"});
            if (i % 2 == 0) nuevos << item;
            item->setText(1, textos[i]);
        }
        propia.addTopLevelItems(nuevos);
        new QTreeWidgetItem(&propia, QStringList{"otro", "5"});  // a text both kinds place alike
        propia.sortByColumn(1, Qt::AscendingOrder);
        EXPECT_EQ(columna(propia, 1), orden) << locale;
    }
}

// Sorting through OrdenarLista gives that order too, also when the list was filled already in
// that order, when texts repeat, and when a text changes or a row comes after it.
TEST(OrdenLista, SortingByAColumnKeepsTheOrderAfterChanges) {
    struct Caso {
        QStringList textos, ordenados, cambiados;  // the cambiados: rows 0 and 1 changed, "b" added
    };
    const std::vector<Caso> casos{
        {{"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"", "b", "c", "d", "zz"}},
        {{"d", "B", "b", "\u00c1", "a", "b", " a"},
         {" a", "a", "\u00c1", "B", "b", "b", "d"},
         {"", "\u00c1", "B", "b", "b", "b", "d", "zz"}},
        {{"x", "x", "", "x", "a"}, {"", "a", "x", "x", "x"}, {"", "b", "x", "x", "x", "zz"}}};
    for (const Caso& caso : casos) {
        QTreeWidget propia;
        propia.setColumnCount(2);
        QList<QTreeWidgetItem*> nuevos;
        for (int i = 0; i < caso.textos.size(); ++i)
            nuevos << ListViews::Nuevo(QString(), {QString::number(i), caso.textos[i]});
        propia.addTopLevelItems(nuevos);
        GeneralKR::OrdenarLista(&propia, 1, nullptr, nullptr);
        EXPECT_EQ(columna(propia, 1), caso.ordenados) << caso.textos.join(',').toStdString();

        propia.topLevelItem(0)->setText(1, "zz");
        propia.topLevelItem(1)->setText(1, "");
        ListViews::Add(&propia, QString(), "n")->setText(1, "b");
        EXPECT_EQ(columna(propia, 1), caso.cambiados) << caso.textos.join(',').toStdString();
    }
}

// A row put into a list in that order goes to its place, after the rows of the same text, and
// the list stays as it was around it.
TEST(OrdenLista, ARowInsertedInOrderGoesToItsPlace) {
    const QStringList lista{"\u00c1lvarez", "B", "b", "n", "\u00d1u"};
    const std::vector<std::pair<QString, int>> casos{
        {"", 0}, {"alvarez", 0}, {"\u00c1lvarez", 1}, {"Alvaro", 1}, {"b", 3}, {"\u00f1u", 5}, {"nz", 4}, {"Zubia", 5}};
    for (const auto& [texto, lugar] : casos) {
        QTreeWidget propia;
        for (const QString& t : lista) ListViews::Add(&propia, QString(), "0")->setText(1, t);
        ListViews::InsertarEnOrden(&propia, ListViews::Nuevo(QString(), {"nuevo", texto}), 1);
        QStringList esperados = lista;
        esperados.insert(lugar, texto);
        EXPECT_EQ(columna(propia, 1), esperados) << texto.toStdString();
        EXPECT_EQ(propia.topLevelItem(lugar)->text(0), "nuevo") << texto.toStdString();
    }
}

TEST_F(Lista, SortingByAColumnPutsTheMarkerAtTheEndOfItsHeaderLabel) {
    GeneralKR::OrdenarLista(lsv, 1, &ventana, picOrden);
    EXPECT_EQ(columna(*lsv, 1), QStringList({"A11", "B22", "C33"}));
    EXPECT_TRUE(picOrden->isVisible());
    EXPECT_EQ(picOrden->pos(), QPoint(20 + 80 - 10, 20));

    GeneralKR::OrdenarLista(lsv, 2, &ventana, picOrden);
    EXPECT_EQ(columna(*lsv, 2), QStringList({"ARANA", "MENDI", "ZUBIRI"}));
    EXPECT_EQ(picOrden->pos(), QPoint(20 + 80 + 120 - 10, 20));
}

TEST_F(Lista, AddedRowsFollowTheSortUntilColumnZeroSwitchesItOff) {
    GeneralKR::OrdenarLista(lsv, 1, &ventana, picOrden);
    ListViews::Add(lsv, "k0004", "0004")->setText(1, "A00");
    EXPECT_EQ(columna(*lsv, 1).first(), "A00");

    GeneralKR::OrdenarLista(lsv, 0, &ventana, picOrden);
    EXPECT_FALSE(picOrden->isVisible());
    ListViews::Add(lsv, "k0005", "0005")->setText(1, "0");
    EXPECT_EQ(columna(*lsv, 1), QStringList({"A00", "A11", "B22", "C33", "0"}));
}

TEST_F(Lista, SortingAnEmptyListLeavesTheMarkerAlone) {
    lsv->clear();
    GeneralKR::OrdenarLista(lsv, 1, &ventana, picOrden);
    EXPECT_FALSE(picOrden->isVisible());
    EXPECT_FALSE(lsv->isSortingEnabled());
}

}  // namespace

// Names are shown in upper case: a row must leave room above the capitals for their accents.
TEST(ListaFilas, RowsAreTallerThanALineOfTheirFont) {
    QWidget ventana;
    QTreeWidget* lsv = FormKit::listView(&ventana, "lsvPrueba", 1);
    auto* item = new QTreeWidgetItem(lsv, QStringList{QStringLiteral("IÑARRAGA ÁRANZELAI")});
    ventana.resize(300, 200);
    ventana.show();
    EXPECT_GE(lsv->visualItemRect(item).height(), QFontMetrics(lsv->font()).height() + 4);
}

// A list of twenty rows behind a hidden key column, in a view of a few rows: after a row is
// selected by position, first or last, every key that moves through the list highlights the
// current row, the one a command would take, and only that row.
TEST(ListaConTeclas, TheKeysHighlightTheCurrentRowAfterEverySelection) {
    QWidget ventana;
    QTreeWidget* lsv = FormKit::listView(&ventana, "lsvDeclarantes", 2);
    lsv->setColumnHidden(0, true);
    for (int i = 1; i <= 20; ++i)
        ListViews::Add(lsv, QString(), QString::number(i))->setText(1, QStringLiteral("F%1").arg(i));
    lsv->setGeometry(0, 0, 200, 120);
    ventana.resize(300, 200);
    ventana.show();
    lsv->setFocus();
    // The highlighted rows' texts, "current" when only the current row is.
    const auto resaltadas = [lsv] {
        QStringList textos;
        for (const QTreeWidgetItem* fila : lsv->selectedItems()) textos << fila->text(1);
        return textos == QStringList{lsv->currentItem()->text(1)} ? std::string("current") : textos.join(',').toStdString();
    };
    const struct {
        const char* como;
        std::function<void()> seleccionar;
        std::vector<std::pair<Qt::Key, const char*>> teclas;
    } casos[] = {
        {"by position", [lsv] { GeneralKR::SeleccionarElemento(lsv, 10); },
         {{Qt::Key_Up, "F9"}, {Qt::Key_Down, "F10"}, {Qt::Key_Down, "F11"}, {Qt::Key_End, "F20"}, {Qt::Key_Home, "F1"}}},
        {"the last", [lsv] { GeneralKR::SeleccionarUltimo(lsv); }, {{Qt::Key_Up, "F19"}, {Qt::Key_Up, "F18"}}},
        {"the first", [lsv] { GeneralKR::SeleccionarPrimero(lsv); }, {{Qt::Key_Down, "F2"}, {Qt::Key_End, "F20"}}},
    };
    for (const auto& caso : casos) {
        caso.seleccionar();
        EXPECT_EQ(resaltadas(), "current") << caso.como;
        for (const auto& [tecla, fila] : caso.teclas) {
            QTest::keyClick(lsv, tecla);
            EXPECT_EQ(lsv->currentItem()->text(1).toStdString(), fila) << caso.como;
            EXPECT_EQ(resaltadas(), "current") << caso.como << " " << fila;
        }
    }
}
