// What the tests of the records' validations share: reading the validation-error list that a
// validation shows.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "ShellTestKit.h"
#include "common/frmKRListaErrores.h"

namespace registertest {

using shelltest::Errores;  // (order key, code) as the list shows them

// Runs `validar`, keeping its result in `result`; the validation-error list, when it opens, is
// read and closed. Gives the entries it showed (none when it did not open).
inline Errores erroresMostrados(const std::function<bool()>& validar, bool& result) {
    Errores shown;
    QTimer answer;  // dies with this call, so an unused answer never reaches a later one
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* list = dynamic_cast<frmKRListaErrores*>(QApplication::activeModalWidget());
        if (!list) return;
        shown = shelltest::readErrors(list);
        list->close();
    });
    answer.start(0);
    result = validar();
    return shown;
}

}  // namespace registertest
