/*
 * Clears a new image to transparent, as QImage leaves its pixels uninitialised, then fills bars
 * from a small table.
 */
#include "support/xvfb/FixtureIcon.h"

#include <QPainter>

QImage FixtureIcon() {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    struct TBar {
        int Left, Top;
        QColor Colour;
    };
    const TBar bars[] = {{1, 11, QColor(255, 0, 0)},
                         {5, 7, QColor(0, 255, 0)},
                         {9, 4, QColor(0, 0, 255)},
                         {13, 1, QColor(255, 255, 0)}};
    for (const TBar& bar : bars) {
        // Each bar ends at row 14: Top 11 gives 4 rows, Top 1 gives 14.
        painter.fillRect(QRect(bar.Left, bar.Top, 2, 15 - bar.Top), bar.Colour);
    }
    return icon;
}
