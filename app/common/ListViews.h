// List views: a QTreeWidget in report view (FormKit::listView) stands for the designs' list
// views. A list item's Text is column 0 and its sub-items the next columns, so a sort key counts
// columns as the designs do (0 the Text, 1 the first sub-item). Its Key, the text that identifies
// it, is kept in the data of column 0 under ListViews::KeyRole: out of sight and out of the
// sorting. Windows that show a record key as a hidden first column (width 0) put it in the Text.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ListViews {

inline constexpr int KeyRole = Qt::UserRole + 1;

// Adds an item at the end (ListItems.Add): its Key and its Text.
QTreeWidgetItem* Add(QTreeWidget* lsv, const QString& key, const QString& text);
// An item of a list not added yet: its Key and the texts of its columns. A list of thousands of
// rows adds them at once (QTreeWidget::addTopLevelItems), as fast as one.
QTreeWidgetItem* Nuevo(const QString& key, const QStringList& texts);
// Puts `item` into the list, which is in the lists' order of `column` (the names' alphabetical
// order, dispatch/Text.h) and not sorted by the view, at its place in that order after the rows
// of the same text, found by halving the list: the other rows are not compared.
void InsertarEnOrden(QTreeWidget* lsv, QTreeWidgetItem* item, int column);
QString Key(const QTreeWidgetItem* item);
// The item at position `index`, 1 to the number of items in their present order; any other
// position raises 35600 "Index out of bounds".
QTreeWidgetItem* Item(const QTreeWidget* lsv, int index);
// Makes `item` the list's selected item and, when asked, scrolls it into view.
void Select(QTreeWidget* lsv, QTreeWidgetItem* item, bool scroll);

}  // namespace ListViews

namespace GeneralKR {

// When the list has items: the first is selected and scrolled into view.
void SeleccionarPrimero(QTreeWidget* lsv);
// When the list has items: the last is selected and, when the list is visible, scrolled into view.
void SeleccionarUltimo(QTreeWidget* lsv);
// When the list has items: the item at `intIndice` (from 1) is selected and, when the list is
// visible, scrolled into view; a position outside the list raises 35600.
void SeleccionarElemento(QTreeWidget* lsv, int16_t intIndice);

// Sorts the list ascending by column `intColumna` (1 the first sub-item) and puts the sort marker
// `picOrden` at the right end of the window's header label of that column (the labels "lblCol1"
// to "lblCol" + intColumna follow one another from the list's left edge). Column 0 hides the
// marker and switches sorting off, leaving the rows in their present order. Does nothing on an
// empty list; errors end it silently.
void OrdenarLista(QTreeWidget* lsv, int16_t intColumna, QWidget* frm, QWidget* picOrden);

}  // namespace GeneralKR
