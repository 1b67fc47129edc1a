// A list view in report view whose column headings are labels standing above its columns
// ("lblCol1" to "lblColN", raised panels), with the sort marker ("picOrden") at the right end of
// the label of the column the list is sorted by. Column 0 holds the row's key and is hidden.
// A list that is not sorted by its labels names them itself and hides the marker.
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QTreeWidget;
class QWidget;

class ListaConCabeceras : public QObject {
public:
    // `anchos`: the width in twips of each column, the hidden key column 0 first.
    ListaConCabeceras(QWidget* ventana, const char* nombre, std::vector<int32_t> anchos);
    // The labels over columns 1 to N take the names `cabeceras`; there is no sort marker.
    ListaConCabeceras(QWidget* ventana, const char* nombre, std::vector<int32_t> anchos,
                      const std::vector<const char*>& cabeceras);

    QTreeWidget* lista() const { return lista_; }
    // The label over column `columna` (1 the first visible column).
    QLabel* cabecera(int columna) const { return cabeceras_.at(static_cast<size_t>(columna - 1)); }
    QLabel* marcador() const { return marcador_; }

    // The labels' texts, in column order from column 1 (shown after one blank).
    void ponerTextos(const QStringList& textos);
    // A click on the label of `columna` runs `ordenar` as the window's handler `handler`
    // ("lblCol1_Click").
    void alPulsar(int columna, const char* handler, std::function<void()> ordenar);
    // Sorts the list ascending by `columna` and moves the marker there (see GeneralKR::OrdenarLista).
    void ordenar(int16_t columna);

    // Widens the column `columna` by `pixeles`, and the list with it (before `colocar`).
    void ensanchar(int columna, int pixeles);
    // The list's width: its visible columns and the vertical scroll bar.
    int ancho() const;
    // Lays the labels out at (x, y) and the list under them, `alto` pixels high; gives the y
    // below the list.
    int colocar(int x, int y, int alto);

private:
    QWidget* ventana_;
    QTreeWidget* lista_;
    std::vector<int> anchos_;  // pixels, the hidden key column 0 first
    std::vector<QLabel*> cabeceras_;
    QLabel* marcador_;
    int columnaOrden_ = 1;
};
