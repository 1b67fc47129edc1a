/*
 * Loads the pictures compiled into the ":/images/" resources, making sure the resources are
 * registered before each lookup. An ImageList turns an index into a two-digit file name inside its
 * folder, and ListImage checks that the file exists before loading it. Each of the two lists is a
 * function-local static, built on its first call.
 */
#include "Images.h"

#include <QFile>

#include "Resources.h"
#include "dispatch/ComError.h"

namespace {

QString resourcePath(const QString& name) { return QStringLiteral(":/images/") + name + QStringLiteral(".png"); }

QString listEntry(const QString& folder, int index) {
    // The index is zero-padded to at least two digits. For example, folder "ilsMDI32" and index 5
    // give "ilsMDI32/05", which resourcePath turns into ":/images/ilsMDI32/05.png".
    return folder + '/' + QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
}

}  // namespace

QPixmap Imagen(const QString& name) {
    ensureResources();
    return QPixmap(resourcePath(name));
}

bool ImageList::contains(int index) const {
    ensureResources();
    return QFile::exists(resourcePath(listEntry(folder_, index)));
}

QPixmap ImageList::ListImage(int index) const {
    if (!contains(index)) throw dispatch::ComError(35600, "KIRU", "Index out of bounds");
    return Imagen(listEntry(folder_, index));
}

namespace MDIKRImages {

const ImageList& ilsMDI16_() {
    static const ImageList list(QStringLiteral("ilsMDI16_"));
    return list;
}

const ImageList& ilsMDI32() {
    static const ImageList list(QStringLiteral("ilsMDI32"));
    return list;
}

}  // namespace MDIKRImages
