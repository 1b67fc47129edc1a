#include "KeyFilters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "FormHelpers.h"

namespace GeneralKR {

bool EsIntro(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

namespace {

constexpr int16_t kBackspace = 8;

const QString& caracteresAceptados() {
    static const QString set = QStringLiteral("0123456789") +
                               QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ") +
                               QStringLiteral(" !$%&()*+,-./:;<=>?\\_ºª¿¡çÇ");
    return set;
}

// Applies a filter to the KeyPress events of one box.
class FiltroDeCaja : public QObject {
public:
    FiltroDeCaja(QWidget* box, FiltroTeclas filtro) : QObject(box), filtro_(std::move(filtro)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || reenviando_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (Ctrl+V, Ctrl+C, ...) are no typed characters.
        const auto modificadores = key->modifiers();
        if ((modificadores & Qt::ControlModifier) && !(modificadores & Qt::AltModifier)) return false;
        const QString text = key->text();
        if (text.isEmpty() || (text.size() == 1 && text[0].unicode() < 32 && text[0] != u'\b'))
            return false;
        const int16_t typed = text.size() == 1 ? static_cast<int16_t>(text[0].unicode()) : 0;
        const int16_t result = typed == 0 ? 0 : filtro_(typed);
        if (result == typed) return false;
        if (result != 0) {
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(),
                               QString(QChar(static_cast<char16_t>(result))));
            reenviando_ = true;  // the replacement is typed as it is
            QCoreApplication::sendEvent(watched, &replaced);
            reenviando_ = false;
        }
        return true;
    }

private:
    FiltroTeclas filtro_;
    bool reenviando_ = false;
};

// What a filter leaves of a whole text: each character typed as the filter says, refused ones
// dropped (a paste puts in only what typing the same characters would).
QString filtrarTexto(const QString& texto, const FiltroTeclas& filtro) {
    QString limpio;
    for (const QChar c : texto) {
        const int16_t codigo = c.unicode() <= 0x7FFF ? static_cast<int16_t>(c.unicode()) : 0;
        const int16_t resultado = codigo == 0 || codigo == kBackspace ? 0 : filtro(codigo);
        if (resultado > 0 && resultado != kBackspace) limpio += QChar(static_cast<char16_t>(resultado));
    }
    return limpio;
}

// Text that reaches the box without a key it could filter (paste by keys or menu, a drop) is
// filtered as a whole, keeping the caret after what was put in.
void filtrarEdiciones(QLineEdit* box, const FiltroTeclas& filtro) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box, filtro](const QString& texto) {
        const QString limpio = filtrarTexto(texto, filtro);
        if (limpio == texto) return;
        const int antes = static_cast<int>(filtrarTexto(texto.left(box->cursorPosition()), filtro).size());
        box->setText(limpio);
        box->setCursorPosition(antes);
    });
}

}  // namespace

void Keypress_Naturales(int16_t& KeyAscii) {
    ConContexto("General.Keypress_Naturales", [&] {
        const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
        if (!digito && KeyAscii != kBackspace) KeyAscii = 0;
    });
}

int16_t CaracterAceptable(int16_t KeyAscii) {
    return ConContexto("General.CaracterAceptable", [&]() -> int16_t {
        const QString upper = QString(QChar(static_cast<char16_t>(KeyAscii))).toUpper();
        if (upper.size() == 1 && caracteresAceptados().contains(upper[0]))
            return static_cast<int16_t>(upper[0].unicode());
        return KeyAscii == kBackspace ? kBackspace : 0;
    });
}

void FiltrarTeclas(QWidget* box, FiltroTeclas filtro) {
    if (auto* caja = qobject_cast<QLineEdit*>(box)) filtrarEdiciones(caja, filtro);
    box->installEventFilter(new FiltroDeCaja(box, std::move(filtro)));
}

void FiltrarNaturales(QWidget* box) {
    FiltrarTeclas(box, [](int16_t key) {
        Keypress_Naturales(key);
        return key;
    });
}

void FiltrarAceptables(QWidget* box) { FiltrarTeclas(box, CaracterAceptable); }

}  // namespace GeneralKR
