// The program's emblem: the picture of the splash window and of the language dialog, drawn in
// code (a rounded square with the form's number).
#pragma once

#include <QPixmap>

QPixmap emblem(int side);
