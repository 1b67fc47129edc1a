// What the tests of the records' validations share: reading the validation-error list that a
// validation shows.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "shell/frmKRListaErrores.h"

namespace registertest {

using Errores = std::vector<std::pair<int, int>>;  // (order key, code) as the list shows them

// Runs `validar`, keeping its result in `result`; the validation-error list, when it opens, is
// read and closed. Gives the entries it showed (none when it did not open).
inline Errores erroresMostrados(const std::function<bool()>& validar, bool& result) {
    Errores shown;
    QTimer answer;  // dies with this call, so an unused answer never reaches a later one
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* list = dynamic_cast<frmKRListaErrores*>(QApplication::activeModalWidget());
        if (!list) return;
        const auto& table = list->vErrores.array();
        for (int32_t e = table.lbound(2); e <= table.ubound(2); ++e)
            shown.emplace_back(table.at(0, e).toInteger(), table.at(1, e).toInteger());
        list->close();
    });
    answer.start(0);
    result = validar();
    return shown;
}

}  // namespace registertest
