// Between the program's Qt strings and the Variants that cross to the data server (UTF-8).
#pragma once

#include <QString>

#include "dispatch/Variant.h"

inline dispatch::Variant toVariant(const QString& text) { return text.toStdString(); }
// The classic string conversion of a Variant (Null raises 94 "Invalid use of Null").
inline QString toQString(const dispatch::Variant& value) {
    return QString::fromStdString(value.toString());
}
