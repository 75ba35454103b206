#include "Bevel.h"

#include <QPainter>

void TBevelPainter::ring(QPalette::ColorRole topLeft, QPalette::ColorRole bottomRight)
{
    const QRect& r = inside_;
    painter_.setPen(colours_.color(topLeft));
    painter_.drawLine(r.topLeft(), r.topRight());
    painter_.drawLine(r.topLeft(), r.bottomLeft());
    painter_.setPen(colours_.color(bottomRight));
    painter_.drawLine(r.bottomLeft(), r.bottomRight());
    painter_.drawLine(r.topRight(), r.bottomRight());
    space();
}
