#include "frmKRDeclarante.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "cKRDeclarante.h"
#include "dispatch/ComError.h"
#include "shell/ErrorReport.h"
#include "shell/FormBinder.h"
#include "shell/FormHelpers.h"
#include "shell/FormKit.h"
#include "shell/Images.h"
#include "shell/KeyFilters.h"
#include "shell/ListViews.h"
#include "shell/MDIKR.h"
#include "shell/MousePointer.h"
#include "shell/PickLists.h"
#include "shell/Startup.h"
#include "shell/StringTable.h"

namespace {

using GeneralKR::objDeclarante;

// Pictures of the pick-list buttons in the main window's 32-pixel image list.
constexpr int kBotonSinFoco = 4;
constexpr int kBotonConFoco = 5;

// The width of a box that holds `caracteres` characters.
int anchoPara(const QLineEdit* box, int caracteres) {
    const QFontMetrics fm(box->font());
    return fm.horizontalAdvance(QString(caracteres, QLatin1Char('W'))) * 4 / 5 + 14;
}
QLineEdit* fijarAncho(QLineEdit* box, int caracteres) {
    box->setFixedWidth(anchoPara(box, caracteres));
    return box;
}
QLineEdit* anchoMinimo(QLineEdit* box, int caracteres) {
    box->setMinimumWidth(anchoPara(box, caracteres));
    return box;
}

// A box that is never typed into: disabled, light yellow.
void cajaDeshabilitada(QLineEdit* box) {
    box->setEnabled(false);
    FormKit::setBackground(box, FormKit::disabledBackground());
}

// A number as text with `digitos` digits and leading zeros.
QString conCeros(int valor, int digitos) {
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}
// A number as text, empty when 0.
QString numeroOVacio(int valor) { return valor == 0 ? QString() : QString::number(valor); }

// "c" and the number a code box begins with: the key of its code in a pick list.
QString claveDeCodigo(const QLineEdit* box) {
    return QStringLiteral("c") + QString::number(static_cast<int>(GeneralKR::Val(box->text())));
}

// A row's numeric code: its key without the leading "c".
int codigoDeFila(const QTreeWidgetItem* fila) {
    return static_cast<int>(GeneralKR::Val(ListViews::Key(fila).mid(1)));
}

bool esIntro(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

}  // namespace

frmKRDeclarante::frmKRDeclarante(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRDeclarante");
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
    Form_Load();
}

frmKRDeclarante::~frmKRDeclarante() = default;

void frmKRDeclarante::construir() {
    using FormKit::label;
    using FormKit::textBox;

    auto* lblDatosDte = label(this, "lblDatosDte");
    QFont titulo = lblDatosDte->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    lblDatosDte->setFont(titulo);

    // Boxes in their tab order, with their Tags (the fields the binder fills) and key filters.
    txtNIF_ = fijarAncho(textBox(this, "txtNIF", 9), 10);
    txtNombre_ = anchoMinimo(textBox(this, "txtNombre", 40), 30);
    txtSiglas_ = fijarAncho(textBox(this, "txtSiglas", 2), 3);
    picSiglas_ = FormKit::pictureButton(this, "picSiglas");
    txtNomVia_ = anchoMinimo(textBox(this, "txtNomVia"), 10);
    txtViaPub_ = anchoMinimo(textBox(this, "txtViaPub", 20), 18);
    txtNumero_ = fijarAncho(textBox(this, "txtNumero", 5), 5);
    txtLetra_ = fijarAncho(textBox(this, "txtLetra", 5), 5);
    txtEscalera_ = fijarAncho(textBox(this, "txtEscalera", 2), 3);
    txtPiso_ = fijarAncho(textBox(this, "txtPiso", 2), 3);
    txtMano_ = fijarAncho(textBox(this, "txtMano", 3), 4);
    txtProvin_ = fijarAncho(textBox(this, "txtProvin", 2), 3);
    txtNombreProv_ = anchoMinimo(textBox(this, "txtNombreProv", 16), 14);
    picProvin_ = FormKit::pictureButton(this, "picProvin");
    txtCPost_ = fijarAncho(textBox(this, "txtCPost", 5), 6);
    txtMuni_ = fijarAncho(textBox(this, "txtMuni", 2), 3);
    picMuni_ = FormKit::pictureButton(this, "picMuni");
    txtNombreMunicipio_ = anchoMinimo(textBox(this, "txtNombreMunicipio", 12), 12);
    txtTelPre_ = fijarAncho(textBox(this, "txtTelPre", 3), 4);
    txtTelNum_ = fijarAncho(textBox(this, "txtTelNum", 7), 8);

    const struct {
        QLineEdit* caja;
        const char* tag;
        bool numerica;
    } cajas[] = {
        {txtNIF_, "NIF", false},          {txtNombre_, "Nombre", false},
        {txtSiglas_, "Siglas", false},    {txtNomVia_, nullptr, false},
        {txtViaPub_, "Domicilio", false}, {txtNumero_, "Numero", true},
        {txtLetra_, "LETRA", false},      {txtEscalera_, "Escal", false},
        {txtPiso_, "Piso", false},        {txtMano_, "Mano", false},
        {txtProvin_, "Provin", true},     {txtNombreProv_, nullptr, false},
        {txtCPost_, "CPost", true},       {txtMuni_, "CODMUN", true},
        {txtNombreMunicipio_, "Munici", false}, {txtTelPre_, "TELPRE", true},
        {txtTelNum_, "TELNUM", true},
    };
    for (const auto& c : cajas) {
        if (c.tag) GeneralKR::FijarTag(*c.caja, QString::fromLatin1(c.tag));
        if (c.caja == txtNomVia_) continue;  // shows a name only: no filter
        if (c.numerica)
            GeneralKR::FiltrarNaturales(c.caja);
        else
            GeneralKR::FiltrarAceptables(c.caja);
        FormKit::setBackground(c.caja, FormKit::enabledBackground());
    }
    cajaDeshabilitada(txtNomVia_);
    cajaDeshabilitada(txtNombreProv_);
    // The code boxes are reached by the mouse; Tab goes through their picture buttons.
    for (QLineEdit* codigo : {txtSiglas_, txtProvin_, txtMuni_}) codigo->setFocusPolicy(Qt::ClickFocus);

    const int alto = txtNIF_->sizeHint().height();
    for (QToolButton* boton : {picSiglas_, picProvin_, picMuni_}) {
        boton->setIconSize(QSize(alto - 4, alto - 4));
        boton->setFixedSize(alto, alto);
    }

    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    picAceptar_ = FormKit::pictureButton(this, "picAceptar");
    picAceptar_->setIcon(Imagen(QStringLiteral("buttons/aceptar")));
    picCancelar_ = FormKit::pictureButton(this, "picCancelar");
    picCancelar_->setIcon(Imagen(QStringLiteral("buttons/cancelar")));

    // Labels above their boxes, in a grid.
    auto fila = [](std::initializer_list<QWidget*> widgets) {
        auto* caja = new QHBoxLayout;
        caja->setSpacing(2);
        for (QWidget* w : widgets) caja->addWidget(w);
        return caja;
    };
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(8);
    rejilla->setVerticalSpacing(2);
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    auto etiqueta = [&](const char* name, int r, int c, int span = 1) {
        rejilla->addWidget(label(this, name), r, c, 1, span, Qt::AlignLeft | Qt::AlignBottom);
    };
    etiqueta("lblNIF", 0, 0);
    etiqueta("lblNombre", 0, 1, 6);
    rejilla->addWidget(txtNIF_, 1, 0, izquierda);
    rejilla->addWidget(txtNombre_, 1, 1, 1, 6);
    rejilla->setRowMinimumHeight(2, 8);
    etiqueta("lblSiglas", 3, 0);
    etiqueta("lblViaPub", 3, 1);
    etiqueta("lblNumero", 3, 2);
    etiqueta("lblLetra", 3, 3);
    etiqueta("lblEscalera", 3, 4);
    etiqueta("lblPiso", 3, 5);
    etiqueta("lblMano", 3, 6);
    rejilla->addLayout(fila({txtSiglas_, picSiglas_, txtNomVia_}), 4, 0);
    rejilla->addWidget(txtViaPub_, 4, 1);
    rejilla->addWidget(txtNumero_, 4, 2, izquierda);
    rejilla->addWidget(txtLetra_, 4, 3, izquierda);
    rejilla->addWidget(txtEscalera_, 4, 4, izquierda);
    rejilla->addWidget(txtPiso_, 4, 5, izquierda);
    rejilla->addWidget(txtMano_, 4, 6, izquierda);
    rejilla->setRowMinimumHeight(5, 8);
    etiqueta("lblProvin", 6, 0);
    etiqueta("lblNombreProvincia", 6, 1);
    etiqueta("lblCPost", 6, 2, 5);
    rejilla->addWidget(txtProvin_, 7, 0, izquierda);
    rejilla->addLayout(fila({txtNombreProv_, picProvin_}), 7, 1);
    rejilla->addWidget(txtCPost_, 7, 2, 1, 5, izquierda);
    rejilla->setRowMinimumHeight(8, 8);
    etiqueta("lblMuni", 9, 0);
    etiqueta("lblMunici", 9, 1);
    etiqueta("lblTelNum", 9, 2, 5);
    auto* municipio = fila({txtMuni_, picMuni_});
    municipio->addStretch();
    rejilla->addLayout(municipio, 10, 0);
    rejilla->addWidget(txtNombreMunicipio_, 10, 1);
    auto* telefono = fila({txtTelPre_, txtTelNum_});
    telefono->addStretch();
    rejilla->addLayout(telefono, 10, 2, 1, 5);
    rejilla->setColumnStretch(1, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(picAceptar_);
    botones->addWidget(cmdAceptar_);
    botones->addSpacing(12);
    botones->addWidget(picCancelar_);
    botones->addWidget(cmdCancelar_);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblDatosDte);
    todo->addSpacing(6);
    todo->addLayout(rejilla);
    todo->addStretch();
    todo->addSpacing(10);
    todo->addLayout(botones);

    QWidget* const orden[] = {txtNIF_, txtNombre_, txtSiglas_, picSiglas_, txtViaPub_, txtNumero_, txtLetra_,
                 txtEscalera_, txtPiso_, txtMano_, txtProvin_, picProvin_, txtCPost_, txtMuni_, picMuni_,
                 txtNombreMunicipio_, txtTelPre_, txtTelNum_, picAceptar_, cmdAceptar_, picCancelar_,
                 cmdCancelar_};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // The pick lists float over the window (outside the grid) and stay hidden until opened.
    for (auto [lista, nombre] : {std::pair{&lsvSiglas_, "lsvSiglas"}, std::pair{&lsvProvin_, "lsvProvin"},
                                 std::pair{&lsvMunicipios_, "lsvMunicipios"}}) {
        *lista = FormKit::listView(this, nombre, 1);
        (*lista)->setHeaderHidden(true);
        (*lista)->setFixedSize(260, 180);
        (*lista)->setColumnWidth(0, 236);
        (*lista)->hide();
        GeneralKR::FiltrarAceptables(*lista);
        QTreeWidget* l = *lista;
        connect(l, &QTreeWidget::itemClicked, this, [this, l] { elegir(l, false); });
    }

    connect(picSiglas_, &QToolButton::clicked, this, [this] { abrirLista(lsvSiglas_); });
    connect(picProvin_, &QToolButton::clicked, this, [this] { abrirLista(lsvProvin_); });
    connect(picMuni_, &QToolButton::clicked, this, [this] { abrirLista(lsvMunicipios_); });
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(picAceptar_, &QToolButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(picCancelar_, &QToolButton::clicked, this, [this] { cmdCancelar_Click(); });

    // The window previews keys and focus changes of every control.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

void frmKRDeclarante::Form_Load() {
    GeneralKR::AtraparErrores(*this, "frmKRDeclarante.Form_Load", [this] {
        GeneralKR::Deshabilitar_menu();
        GeneralKR::InicializarListas(lsvSiglas_, lsvProvin_, lsvMunicipios_);
        AnadirCaptions();
        MostrarDatos();
        PresentaBotones();
        GeneralKR::HabilitarMunicipio(*this);
    });
}

void frmKRDeclarante::AnadirCaptions() {
    dispatch::withErrorContext("frmKRDeclarante.AnadirCaptions\r\n", [this] {
        using GeneralKR::Texto;
        setWindowTitle(Texto(74));
        auto poner = [this](const char* name, const QString& texto) {
            GeneralKR::Control<QLabel>(*this, name)->setText(texto);
        };
        poner("lblDatosDte", Texto(74));
        poner("lblNIF", Texto(59) + QLatin1Char(':'));
        poner("lblNombre", Texto(60) + QLatin1Char(':'));
        poner("lblSiglas", Texto(61));
        poner("lblViaPub", Texto(62));
        poner("lblNumero", Texto(63));
        poner("lblLetra", QStringLiteral("Letra"));
        poner("lblEscalera", Texto(65));
        poner("lblPiso", Texto(66));
        poner("lblMano", Texto(67));
        poner("lblCPost", Texto(68));
        poner("lblProvin", Texto(69));
        poner("lblNombreProvincia", Texto(70));
        poner("lblMuni", Texto(71));
        poner("lblMunici", Texto(72));
        poner("lblTelNum", Texto(73));
        cmdAceptar_->setText(Texto(28));
        cmdCancelar_->setText(Texto(29));
    });
}

void frmKRDeclarante::MostrarDatos() {
    dispatch::withErrorContext("frmKRDeclarante.MostrarDatos\r\n", [this] {
        const cKRDeclarante& dec = objDeclarante();
        txtNIF_->setText(GeneralKR::Recortar(dec.NIF));
        txtNombre_->setText(GeneralKR::Recortar(dec.Nombre));
        txtSiglas_->setText(GeneralKR::Recortar(dec.Siglas));
        txtViaPub_->setText(GeneralKR::Recortar(dec.Domicilio));
        txtLetra_->setText(GeneralKR::Recortar(dec.Letra));
        txtEscalera_->setText(GeneralKR::Recortar(dec.Escal));
        txtPiso_->setText(GeneralKR::Recortar(dec.Piso));
        txtMano_->setText(GeneralKR::Recortar(dec.Mano));
        txtCPost_->setText(dec.CPost == 0 ? QString() : conCeros(dec.CPost, 5));
        txtNumero_->setText(numeroOVacio(dec.Numero));
        txtTelPre_->setText(numeroOVacio(dec.Telepre));
        txtTelNum_->setText(numeroOVacio(dec.TelNum));
        txtProvin_->setText(conCeros(dec.Provin, 2));
        txtMuni_->setText(dec.CMuni == 0 ? QString() : conCeros(dec.CMuni, 2));
        if (!txtProvin_->text().isEmpty())
            txtNombreProv_->setText(GeneralKR::ObtenerNombreProvincia(dec.Provin));
        txtNombreMunicipio_->setText(txtMuni_->text().isEmpty()
                                         ? dec.Munici
                                         : GeneralKR::ObtenerNombreMunicipio(dec.CMuni));
        if (!txtSiglas_->text().isEmpty()) txtNomVia_->setText(GeneralKR::ObtenerNombreCalle(dec.Siglas));
    });
}

void frmKRDeclarante::PresentaBotones() {
    const QPixmap imagen = MDIKRImages::ilsMDI32().ListImage(kBotonSinFoco);
    for (QToolButton* boton : {picSiglas_, picProvin_, picMuni_}) boton->setIcon(imagen);
}

void frmKRDeclarante::abrirLista(QTreeWidget* lista) {
    GeneralKR::SinTrampa([&] {
        if (lista == lsvProvin_) {
            GeneralKR::MostrarListaDesplegable(lsvProvin_, picProvin_, txtProvin_);
        } else if (lista == lsvMunicipios_) {
            GeneralKR::MostrarListaDesplegable(lsvMunicipios_, picMuni_, txtMuni_);
        } else {
            const QPoint en = FormKit::positionIn(picSiglas_, this);
            GeneralKR::ActivarLista(lsvSiglas_, en.x(), en.y());
            QTreeWidgetItem* elegida = nullptr;
            for (int i = 0; i < lsvSiglas_->topLevelItemCount() && !elegida; ++i)
                if (ListViews::Key(lsvSiglas_->topLevelItem(i)) == txtSiglas_->text())
                    elegida = lsvSiglas_->topLevelItem(i);
            ListViews::Select(lsvSiglas_, elegida ? elegida : ListViews::Item(lsvSiglas_, 1), true);
            lsvSiglas_->setFocus();
        }
        // A list dropped near the window's edge is kept inside the window.
        const QPoint dentro(std::clamp(lista->x(), 0, std::max(0, width() - lista->width())),
                            std::clamp(lista->y(), 0, std::max(0, height() - lista->height())));
        lista->move(dentro);
    });
}

void frmKRDeclarante::elegir(QTreeWidget* lista, bool conIntro) {
    QTreeWidgetItem* fila = lista->currentItem();
    lista->hide();
    if (!fila) return;
    GeneralKR::SinTrampa([&] {
        cKRDeclarante& dec = objDeclarante();
        if (lista == lsvProvin_) {
            const int codigo = codigoDeFila(fila);
            if (codigo != dec.Provin) {
                txtNombreProv_->setText(fila->text(0).toUpper());
                txtProvin_->setText(conCeros(codigo, 2));
                GeneralKR::HabilitarMunicipio(*this);
                GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Declarante, *this);
            }
            txtCPost_->setFocus();
        } else if (lista == lsvMunicipios_) {
            const int codigo = codigoDeFila(fila);
            if (codigo != dec.CMuni) {
                txtNombreMunicipio_->setText(fila->text(0).toUpper());
                txtMuni_->setText(conCeros(codigo, 2));
                GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Declarante, *this);
            }
            txtTelPre_->setFocus();
        } else {
            const QString clave = ListViews::Key(fila);
            if (clave != dec.Siglas) {
                txtSiglas_->setText(clave);
                txtNomVia_->setText(fila->text(0).toUpper());
                GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Declarante, *this);
            }
            (conIntro ? txtViaPub_ : txtNumero_)->setFocus();
        }
    });
}

void frmKRDeclarante::cerrarLista(QTreeWidget* lista) {
    lista->hide();
    QLineEdit* codigo = lista == lsvProvin_ ? txtProvin_ : lista == lsvMunicipios_ ? txtMuni_ : txtSiglas_;
    codigo->setFocus();
}

void frmKRDeclarante::txtProvin_LostFocus() {
    if (cancelando_ || descargado_) return;
    GeneralKR::SinTrampa([this] {
        const QString nombre = GeneralKR::ExisteValorLista(lsvProvin_, claveDeCodigo(txtProvin_));
        txtNombreProv_->setText(nombre.toUpper());
        if (!nombre.isEmpty()) {
            objDeclarante().Provin = static_cast<int16_t>(GeneralKR::Val(txtProvin_->text()));
        } else {
            GeneralKR::MostrarListaDesplegable(lsvProvin_, picProvin_, txtProvin_);
            if (txtProvin_->text() == QLatin1String("00")) txtProvin_->clear();
        }
    });
}

void frmKRDeclarante::txtMuni_LostFocus() {
    if (cancelando_ || descargado_) return;
    GeneralKR::SinTrampa([this] {
        const QString nombre = GeneralKR::ExisteValorLista(lsvMunicipios_, claveDeCodigo(txtMuni_));
        txtNombreMunicipio_->setText(nombre.toUpper());
        if (!nombre.isEmpty()) {
            objDeclarante().Munici = txtNombreMunicipio_->text();
        } else {
            GeneralKR::MostrarListaDesplegable(lsvMunicipios_, picMuni_, txtMuni_);
            if (txtMuni_->text() == QLatin1String("00")) txtMuni_->clear();
        }
    });
}

void frmKRDeclarante::txtSiglas_LostFocus() {
    if (cancelando_ || descargado_) return;
    GeneralKR::SinTrampa([this] {
        const QString nombre = GeneralKR::ExisteValorLista(lsvSiglas_, txtSiglas_->text());
        txtNomVia_->setText(nombre.toUpper());
        if (!nombre.isEmpty())
            objDeclarante().Siglas = txtSiglas_->text();
        else
            abrirLista(lsvSiglas_);
    });
}

void frmKRDeclarante::cmdAceptar_Click() {
    MousePointer::setBusy();
    GeneralKR::AtraparErrores(*this, "frmKRDeclarante.cmdAceptar_Click", [this] {
        cKRDeclarante& dec = objDeclarante();
        if (dec.Modificado) {
            if (!dec.ValidarDatos()) {
                MousePointer::setDefault();
                return;
            }
            dec.CSDE = dec.GuardarDeclarante();
        }
        if (MDIKR* principal = MDIKR::actual()) principal->show();
        QApplication::processEvents();
        Descargar();
        MousePointer::setDefault();
    });
}

void frmKRDeclarante::cmdCancelar_Click() {
    MousePointer::setBusy();
    GeneralKR::AtraparErrores(*this, "frmKRDeclarante.cmdCancelar_Click", [this] {
        cKRDeclarante& dec = objDeclarante();
        if (dec.Procedencia == declarante::DesdeMenu) {
            dec.Modo = declarante::Nuevo;
            dec.InicializaDatos();
            Descargar();
        } else if (dec.Procedencia == declarante::DesdeDeclaraciones) {
            // The stored record replaces the edits. Clearing the declarations list's selected
            // declaration (CSDC = 0) and showing that list again belong here once the list exists.
            dec.CargarDeclarante(dec.CSDE);
            QApplication::processEvents();
            Descargar();
        }
        MousePointer::setDefault();
    });
}

void frmKRDeclarante::Descargar() {
    if (auto* hija = qobject_cast<QMdiSubWindow*>(parentWidget()))
        hija->close();
    else
        close();
}

void frmKRDeclarante::closeEvent(QCloseEvent* event) {
    if (!descargado_) {
        descargado_ = true;
        cancelando_ = false;
        cKRDeclarante& dec = objDeclarante();
        dec.Modificado = false;
        if (dec.Procedencia == declarante::DesdeMenu) {
            GeneralKR::AtraparErrores(*this, "frmKRDeclarante.Form_Unload", [] { GeneralKR::Habilitar_menu(); });
        } else if (dec.Procedencia == declarante::DesdeDeclaraciones) {
            // Showing the declarations list again belongs here once that window exists.
        }
        MousePointer::setDefault();
    }
    QWidget::closeEvent(event);
}

bool frmKRDeclarante::eventFilter(QObject* watched, QEvent* event) {
    auto* tecla = static_cast<QKeyEvent*>(event);
    switch (event->type()) {
    case QEvent::KeyRelease:
        GeneralKR::SinTrampa([this] { GeneralKR::ComprobarCambios(GeneralKR::Pantalla::Declarante, *this); });
        break;
    case QEvent::KeyPress:
        if (watched == lsvSiglas_ || watched == lsvProvin_ || watched == lsvMunicipios_) {
            auto* lista = static_cast<QTreeWidget*>(watched);
            if (esIntro(tecla)) {
                elegir(lista, true);
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                cerrarLista(lista);
                return true;
            }
        } else if (esIntro(tecla) && (watched == picProvin_ || watched == picMuni_)) {
            abrirLista(watched == picProvin_ ? lsvProvin_ : lsvMunicipios_);
            return true;
        } else if (esIntro(tecla) && watched == cmdCancelar_) {
            cancelando_ = true;
            cmdCancelar_->click();
            return true;
        } else if (esIntro(tecla) && watched == cmdAceptar_) {
            cmdAceptar_->click();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == cmdCancelar_) cancelando_ = true;
        break;
    case QEvent::FocusIn:
        if (auto* caja = qobject_cast<QLineEdit*>(watched)) {
            QTimer::singleShot(0, caja, [caja] { GeneralKR::SeleccionarTexto(caja); });
        } else if (watched == picSiglas_ || watched == picProvin_ || watched == picMuni_) {
            static_cast<QToolButton*>(watched)->setIcon(MDIKRImages::ilsMDI32().ListImage(kBotonConFoco));
        }
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        if (watched == picSiglas_ || watched == picProvin_ || watched == picMuni_) {
            static_cast<QToolButton*>(watched)->setIcon(MDIKRImages::ilsMDI32().ListImage(kBotonSinFoco));
        } else if (watched == lsvSiglas_ || watched == lsvProvin_ || watched == lsvMunicipios_) {
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                static_cast<QWidget*>(watched)->hide();
        } else if ((watched == txtProvin_ || watched == txtMuni_ || watched == txtSiglas_) &&
                   razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // Run once the event that moved the focus is delivered: a mouse button going down on
            // Cancel mutes the lookup.
            void (frmKRDeclarante::*buscar)() = watched == txtProvin_ ? &frmKRDeclarante::txtProvin_LostFocus
                                               : watched == txtMuni_  ? &frmKRDeclarante::txtMuni_LostFocus
                                                                      : &frmKRDeclarante::txtSiglas_LostFocus;
            QTimer::singleShot(0, this, [this, buscar] { (this->*buscar)(); });
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NuevoDeclarante(QMdiArea* area) {
    MousePointer::setBusy();
    cKRDeclarante& dec = GeneralKR::objDeclarante();
    dec.Modo = declarante::Nuevo;
    dec.InicializaDatos();
    dec.Procedencia = declarante::DesdeMenu;
    auto* editor = new frmKRDeclarante;
    QMdiSubWindow* hija = area ? area->addSubWindow(editor) : nullptr;
    if (hija) {
        hija->setAttribute(Qt::WA_DeleteOnClose);
        hija->adjustSize();
        hija->show();
    } else {
        editor->show();
    }
    QApplication::processEvents();
    MousePointer::setDefault();
}
