// The program's pictures, compiled in from resources/images: single pictures by name and the two
// image lists of the main window, indexed from 1 as the windows use them.
#pragma once

#include <QPixmap>
#include <QString>

// A picture of resources/images by its file name without ".png" ("splash", "Logo",
// "toolbar/abrir"); an empty pixmap when there is none.
QPixmap Imagen(const QString& name);

// An image list: picture `index` (from 1) of its folder. An index without a picture raises
// error 35600 ("Index out of bounds").
class ImageList {
public:
    explicit ImageList(QString folder) : folder_(std::move(folder)) {}
    QPixmap ListImage(int index) const;
    bool contains(int index) const;

private:
    QString folder_;
};

namespace MDIKRImages {
// 16 x 16 pictures of the command buttons (enabled and greyed variants).
const ImageList& ilsMDI16_();
// 32 x 32 pictures of the message box and the pick-list buttons.
const ImageList& ilsMDI32();
}  // namespace MDIKRImages
