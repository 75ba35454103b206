#pragma once
#include "ChartFile.h"

#include <QFont>
#include <QPainter>

#include <functional>
#include <string>

// What the charts share: the font, the frame, and the writing of what a painter draws
// into an SVG or a PNG file (by the file's ending), whole or not at all.

QFont chartFont(int pixels, bool bold = false);

// The plot area's frame, the axes' names and the title above it all.
void drawFrame(QPainter& p, const QRectF& area, const std::string& title, const std::string& xLabel,
               const std::string& yLabel);

// Into `file`, opened at the start for `path`: the reason it failed, or
// empty. Starts Qt's GUI layer for the fonts, on the offscreen platform
// unless QT_QPA_PLATFORM names another.
std::string writePainted(const std::string& title, ChartFile& file, const std::string& path,
                         const std::function<void(QPainter&)>& paint);
