#include "Bevel.h"

#include <QPainter>

void TBevelPainter::ring(QPalette::ColorRole topLeft, QPalette::ColorRole bottomRight)
{
    // Filled one pixel wide rather than drawn as lines: a refresh repaints
    // some twenty framed texts every screen frame, and a pen's line costs
    // the raster engine several times a fill's time.
    const QRect& r = inside_;
    const QColor& lit = colours_.color(topLeft);
    const QColor& shaded = colours_.color(bottomRight);
    painter_.fillRect(r.left(), r.top(), r.width(), 1, lit);
    painter_.fillRect(r.left(), r.top(), 1, r.height(), lit);
    painter_.fillRect(r.left(), r.bottom(), r.width(), 1, shaded);
    painter_.fillRect(r.right(), r.top(), 1, r.height(), shaded);
    space();
}
