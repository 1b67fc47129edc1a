/*
 * Fills and shows the list of validation errors. exec runs Form_Load before the modal loop, and
 * Form_Load fills the one-column tree from vErrores. erroresOrdenados reads each error's key and
 * message from the array, drops keys that are negative or not whole, and stable-sorts by key.
 * RellenarListaDeErrores numbers the remaining errors from 1, and LineasDelError splits each
 * message into one to three rows.
 */
#include "frmKRListaErrores.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "FormHelpers.h"
#include "common/FormKit.h"
#include "ListViews.h"
#include "common/MousePointer.h"
#include "StringTable.h"

namespace {

// String id of the message of each validation error code, 0 to 18.
constexpr int kMensajes[] = {44, 45, 46, 52, 47, 48, 49, 50, 51, 78,
                             46, 91, 92, 93, 34, 43, 17, 12, 142};
// For example, in a 120-character message with blanks at characters 55 and 104, the cuts fall at
// 55 and 104.
constexpr int kCorte1 = 50;  // a message is split at the first blank at or after these
constexpr int kCorte2 = 100;

struct ErrorListado {
    double clave;
    QString mensaje;
};

// The classic InStr for a blank: the position (from 1) of the first blank at or after `inicio`,
// 0 when there is none.
int blancoDesde(const QString& texto, int inicio) {
    // Positions are 1-based like inicio. A start past the end gives 0, and a failed indexOf (-1)
    // also ends as 0.
    if (inicio > texto.size()) return 0;
    return static_cast<int>(texto.indexOf(u' ', inicio - 1)) + 1;
}

// The errors to show, with their messages, in display order: keys 0, 1, 2 ... (whole numbers
// from 0), within a key in array order.
std::vector<ErrorListado> erroresOrdenados(const dispatch::Variant& vErrores) {
    // The second dimension indexes the errors; rows 0 and 1 of each are read.
    const dispatch::VariantArray& errores = vErrores.array();
    std::vector<ErrorListado> lista;
    for (int32_t j = errores.lbound(2); j <= errores.ubound(2); ++j)
        lista.push_back({errores.at(0, j).toDouble(),
                         frmKRListaErrores::DescripcionError(errores.at(1, j).toInteger())});
    // For example, a key of -1 or 1.5 is dropped, while 0 and 2 are kept.
    std::erase_if(lista, [](const ErrorListado& e) {
        return e.clave < 0 || e.clave != std::floor(e.clave);
    });
    // A stable sort keeps errors that share a key in their array order.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const ErrorListado& a, const ErrorListado& b) { return a.clave < b.clave; });
    return lista;
}

}  // namespace

frmKRListaErrores::frmKRListaErrores(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRListaErrores",
                         QStringLiteral("Errores en la introducción de datos"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(
        FormKit::label(this, "lblLista", QStringLiteral("Lista de errores cometidos")));
    lsvErrores_ = FormKit::listView(this, "lsvErrores", 1);
    lsvErrores_->setHeaderHidden(true);
    lsvErrores_->header()->setStretchLastSection(true);
    // A fixed-width font and no eliding show the long split lines whole.
    lsvErrores_->setTextElideMode(Qt::ElideNone);
    QFont fija(QStringLiteral("Courier New"));
    fija.setStyleHint(QFont::TypeWriter);
    lsvErrores_->setFont(fija);
    columna->addWidget(lsvErrores_, 1);
    auto* cmdAceptar = FormKit::commandButton(this, "cmdAceptar", QStringLiteral("Aceptar"));
    cmdAceptar->setDefault(true);
    columna->addWidget(cmdAceptar, 0, Qt::AlignRight);
    resize(640, 300);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        MousePointer::setBusy();
        accept();  // closing restores the default pointer
    });
    MousePointer::setDefaultWhenClosed(this);
}

int frmKRListaErrores::exec() {
    // Filling before exec lets an error of the loading reach the caller before the window appears.
    Form_Load();
    return QDialog::exec();
}

void frmKRListaErrores::Form_Load() {
    MousePointer::setDefault();
    RellenarListaDeErrores();
}

void frmKRListaErrores::RellenarListaDeErrores() {
    // Clearing first means that filling again does not duplicate rows.
    lsvErrores_->clear();
    int numero = 0;
    for (const ErrorListado& error : erroresOrdenados(vErrores))
        for (const QString& linea : LineasDelError(++numero, error.mensaje))
            ListViews::Add(lsvErrores_, QString(), linea);
}

QString frmKRListaErrores::DescripcionError(int16_t codigo) {
    // Codes outside 0 to 18, the 19 entries of kMensajes, give empty text.
    if (codigo < 0 || codigo >= static_cast<int16_t>(std::size(kMensajes))) return QString();
    return GeneralKR::Texto(kMensajes[codigo]);
}

QStringList frmKRListaErrores::LineasDelError(int n, const QString& mensaje) {
    using GeneralKR::Recortar;
    const QString numero = QString::number(n) + QStringLiteral("- ");
    const int p = blancoDesde(mensaje, kCorte1);
    const int q = blancoDesde(mensaje, kCorte2);
    if (p == 0) return {Recortar(numero + mensaje)};
    QStringList lineas{numero + Recortar(mensaje.left(p))};
    if (q == 0) {
        lineas << Recortar(mensaje.mid(p - 1));
    } else {
        lineas << Recortar(mensaje.mid(p - 1, q - p)) << Recortar(mensaje.mid(q - 1));
    }
    return lineas;
}
