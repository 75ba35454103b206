#include "ScaleFactor.h"

#include <QByteArray>

#include <cmath>

QString dropNonsensicalScaleFactor()
{
    const QByteArray text = qgetenv("QT_SCALE_FACTOR");
    if (text.isEmpty()) // an empty one Qt leaves out itself
        return {};
    bool number = false;
    const double factor = text.toDouble(&number); // as Qt reads it
    if (number && std::isfinite(factor) && factor > 0 && factor <= 16)
        return {};
    qunsetenv("QT_SCALE_FACTOR");
    QString shown; // a line break or an escape sequence in it reaches no terminal
    for (const char c : text.left(40))
        shown += quint8(c) < 0x20 || c == 0x7f ? QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'))
                                               : QString(QLatin1Char(c));
    return QStringLiteral("QT_SCALE_FACTOR=%1 is no scale factor above 0 and at most 16; it is left out").arg(shown);
}
