/*
 * Draws the emblem on a transparent square pixmap. It is a rounded square, inset by a sixteenth of
 * the side, filled with a top-to-bottom gradient, with "913" centred in bold white.
 */
#include "Emblem.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap emblem(int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, QColor(0x1F, 0x5F, 0xA8));
    fill.setColorAt(1, QColor(0x0B, 0x2E, 0x5C));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    const qreal margin = side / 16.0;
    painter.drawRoundedRect(QRectF(margin, margin, side - 2 * margin, side - 2 * margin),
                            side / 8.0, side / 8.0);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The text height is two fifths of the side, by integer division: a side of 64 gives 25
    // pixels.
    font.setPixelSize(side * 2 / 5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("913"));
    return picture;
}
