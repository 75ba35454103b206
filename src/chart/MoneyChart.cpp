/*
 * Draws money against years: a shaded band, the expected course dashed, and the observed run on
 * top. writeMoneyChart hands paintMoney to writePainted, which sets up Qt, calls it back with a
 * painter and writes the result to the file. paintMoney takes the range from the data, builds a
 * Frame of two Axis scales from it and paints from back to front.
 */
#include "SimChart.h"

#include "ChartCanvas.h"
#include "SimFormat.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A linear axis from `low` to `high` with ticks at a round step.
struct Axis {
    double low = 0, high = 1, step = 1;
    int places = 0; // decimals of the tick labels

    // Takes the smallest step of 1, 2, 5 or 10 times a power of ten that is not below the raw one,
    // then moves both ends outward to multiples of it. From 0 to 30 with 8 ticks the raw step is
    // 3.75, the power 1 and the step 5.
    Axis(double from, double to, int ticks)
    {
        // An empty range would give a step of zero; 0 to 0 becomes -1 to 1, with a step of 0.5.
        if (!(to > from)) {
            from -= 1;
            to += 1;
        }
        const double raw = (to - from) / ticks;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = power * (raw <= power ? 1 : raw <= 2 * power ? 2 : raw <= 5 * power ? 5 : 10);
        low = std::floor(from / step) * step;
        high = std::ceil(to / step) * step;
        // A step of 0.2 needs ceil(0.699) = 1 decimal. The 1e-9 keeps a logarithm a hair above a
        // whole number from adding one more.
        places = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    }

    // The tick's label with the separators of the report.
    std::string label(double value) const
    {
        Wide unit = 1;
        for (int i = 0; i < places; ++i)
            unit *= 10;
        // Rounding to whole units drops the error of the summed ticks: 0.6000000000000001 becomes
        // 6 tenths.
        return decimalNumber(Wide(std::llround(value * double(unit))), unit, places);
    }
};

struct Frame {
    QRectF area;
    Axis x, y;
    double px(double years) const { return area.left() + (years - x.low) / (x.high - x.low) * area.width(); }
    // Qt's y grows downwards, so euros are measured up from the bottom edge.
    double py(double euros) const { return area.bottom() - (euros - y.low) / (y.high - y.low) * area.height(); }
};

const QColor runColor(0xd6, 0x27, 0x28), expectedColor(0x1f, 0x3a, 0x93), bandColor(0x1f, 0x77, 0xb4, 50);

void drawAxes(QPainter& p, const Frame& f, const MoneyChartData& chart)
{
    p.setFont(chartFont(13));
    // Half a step of slack keeps the last tick when repeated addition lands slightly above the
    // end.
    for (double v = f.x.low; v <= f.x.high + f.x.step / 2; v += f.x.step) {
        const double x = f.px(v);
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
        p.drawLine(QPointF(x, f.area.top()), QPointF(x, f.area.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 60, f.area.bottom() + 6, 120, 20), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(f.x.label(v)));
    }
    for (double v = f.y.low; v <= f.y.high + f.y.step / 2; v += f.y.step) {
        const double y = f.py(v);
        // The zero line is darker; the summed value may miss 0 by a rounding error, hence the
        // tolerance.
        p.setPen(QPen(std::abs(v) < f.y.step / 2 ? QColor(0x88, 0x88, 0x88) : QColor(0xdd, 0xdd, 0xdd), 1));
        p.drawLine(QPointF(f.area.left(), y), QPointF(f.area.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 10, f.area.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(f.y.label(v) + " €"));
    }
    drawFrame(p, f.area, chart.title, chart.xLabel, chart.yLabel);
}

void drawMoney(QPainter& p, const Frame& f, const MoneyChartData& chart)
{
    QPolygonF band;
    for (const MoneyBandPoint& b : chart.band)
        band << QPointF(f.px(b.years), f.py(b.low));
    // Back along the upper edge, so that the outline closes around the band.
    for (auto b = chart.band.rbegin(); b != chart.band.rend(); ++b)
        band << QPointF(f.px(b->years), f.py(b->high));
    p.setPen(Qt::NoPen);
    p.setBrush(bandColor);
    p.drawPolygon(band);
    p.setBrush(Qt::NoBrush);

    QPolygonF expected, run;
    for (const MoneyBandPoint& b : chart.band)
        expected << QPointF(f.px(b.years), f.py(b.expected));
    for (const MoneyPoint& m : chart.observed)
        run << QPointF(f.px(m.years), f.py(m.euros));
    p.setPen(QPen(expectedColor, 2, Qt::DashLine));
    p.drawPolyline(expected);
    p.setPen(QPen(runColor, 2.6));
    p.drawPolyline(run);
}

void drawLegend(QPainter& p, const Frame& f, const MoneyChartData& chart)
{
    const double x = f.area.right() + 20;
    double y = f.area.top();
    p.setFont(chartFont(14));
    const auto entry = [&](const QPen& pen, const QBrush& brush, const std::string& text) {
        p.setPen(pen);
        p.setBrush(brush);
        if (brush.style() == Qt::NoBrush)
            p.drawLine(QPointF(x, y + 10), QPointF(x + 28, y + 10));
        else
            p.drawRect(QRectF(x, y + 3, 28, 14));
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 36, y, ChartWidth - x - 40, 40), Qt::AlignLeft | Qt::TextWordWrap,
                   QString::fromStdString(text));
        y += 44;
    };
    entry(QPen(runColor, 3), Qt::NoBrush, chart.observedLabel);
    entry(QPen(expectedColor, 2, Qt::DashLine), Qt::NoBrush, chart.expectedLabel);
    entry(Qt::NoPen, bandColor, chart.bandLabel);
}

void paintMoney(QPainter& p, const MoneyChartData& chart)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, ChartWidth, ChartHeight), Qt::white);
    // Starting at zero keeps the zero line on the chart even when the amounts lie on one side of
    // it.
    double years = 0, low = 0, high = 0;
    for (const MoneyPoint& m : chart.observed) {
        years = std::max(years, m.years);
        low = std::min(low, m.euros);
        high = std::max(high, m.euros);
    }
    for (const MoneyBandPoint& b : chart.band) {
        years = std::max(years, b.years);
        low = std::min({low, b.low, b.expected});
        high = std::max({high, b.high, b.expected});
    }
    const QRectF area(150, 50, ChartWidth - 150 - 250, ChartHeight - 50 - 70);
    const Frame f{area, Axis(0, years > 0 ? years : 1, 8), Axis(low, high, 8)};
    drawAxes(p, f, chart);
    p.save();
    // The clip must be undone before the legend, which lies outside the plot area.
    p.setClipRect(f.area);
    drawMoney(p, f, chart);
    p.restore();
    drawLegend(p, f, chart);
}

} // namespace

std::string writeMoneyChart(const MoneyChartData& chart, ChartFile& file, const std::string& path)
{
    return writePainted(chart.title, file, path, [&](QPainter& p) { paintMoney(p, chart); });
}
