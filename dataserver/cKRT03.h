// Row image and statements of the declarations table (T03_DECLARACIONES), run on the connection's
// current file, which the calling service member has opened: among them the recomputation of a
// declaration's per-product sums, total and rates from its annex lines.
#pragma once

#include <array>
#include <cstdint>

#include "Storage.h"

class cKRT03 {
public:
    double datT03_TIPIM1 = 0, datT03_TIPIM2 = 0, datT03_TIPIM3 = 0;
    double datT03_TIPIM4 = 0, datT03_TIPIM5 = 0, datT03_TIPIM6 = 0;
    int32_t datT03_CSDE = 0;
    int32_t datT03_CSDC = 0;
    int32_t datT03_EJERCI = 0;
    uint8_t datT03_PERIOD = 0;
    double datT03_TOTCUO = 0;

    // The rate of product k (1 to 6).
    static constexpr std::array<double cKRT03::*, 6> kTipim{
        &cKRT03::datT03_TIPIM1, &cKRT03::datT03_TIPIM2, &cKRT03::datT03_TIPIM3,
        &cKRT03::datT03_TIPIM4, &cKRT03::datT03_TIPIM5, &cKRT03::datT03_TIPIM6};

    // The image's declarant's declarations (key, year, quarter, total in currency units) by year
    // and quarter, as a table buffer (Null when none).
    dispatch::Variant ObtenerDeclaraciones();
    // The number of the image's declarant's declarations.
    int32_t NumeroDeclaraciones();
    // True when the image's declarant has a declaration of the image's year and quarter.
    bool DecDuplicadas();
    // Inserts a row with the declarant, year, quarter and six rates and gives its new key; the
    // sums and the total start at 0. When the declarant is no longer in the file nothing is
    // inserted and the answer is 0.
    int32_t Insertar();
    // True when the image's declarant has at least one declaration.
    bool TieneDeclaraciones();
    // Deletes the row with the image's declaration key.
    bool BorrarDeclaraciones();
    // Sets the sums of each product and the total of the image's declaration to those of its
    // annex lines, and its six rates to elements 0 to 5 of `vBufferTasas`.
    bool GuardarDeclaracion(const dispatch::Variant& vBufferTasas);
    // The whole row with the image's declaration key as a record buffer (Null when none).
    dispatch::Variant Seleccionar();

private:
    void GuardarTipos(const dispatch::Variant& vBufferTasas);
};
