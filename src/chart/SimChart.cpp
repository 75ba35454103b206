/*
 * Draws odds against fields on two logarithmic axes, and does the rendering and writing for the
 * money chart as well. writePainted is the shared path: it redirects Qt's messages, starts a
 * QGuiApplication if there is none, has render turn a paint callback into SVG or PNG bytes in
 * memory, and passes them to the ChartFile. The remarks list is shared by the calls and cleared at
 * the start of each, so charts have to be written one after another.
 */
#include "SimChart.h"

#include "ChartCanvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One a class slot: class k's, black for none.
constexpr const char* colors[ClassSlots] = {"#000000", "#d62728", "#ff7f0e", "#8c564b", "#e377c2",
                                            "#9467bd", "#1f77b4", "#17becf", "#2ca02c", "#7f7f7f"};

// The plot area and its two log scales.
struct Frame {
    QRectF area;
    double xDecades, yDecades; // 1 up to 10^decades on each axis

    // The value 1 falls on the left edge and 10^xDecades on the right: with 6 decades, 1000 fields
    // lie half way. The argument must be above 0.
    double x(double fields) const { return area.left() + std::log10(fields) / xDecades * area.width(); }
    double y(double odds) const
    {
        // paint leaves the bands' upper edges out of the scale, so one may exceed the top decade;
        // it is then drawn along the top of the area.
        const double clamped = std::min(odds, std::pow(10.0, yDecades));
        return area.bottom() - std::log10(clamped) / yDecades * area.height();
    }
};

QString powerOfTen(int decade)
{
    if (decade < 4)
        return QString::number(std::pow(10, decade), 'f', 0);
    static const char16_t superscripts[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString exponent;
    // Decade 12 becomes a superscript 1 and 2. It is at least 4 here, so no minus sign can index
    // outside the table.
    for (const QChar digit : QString::number(decade))
        exponent += QChar(superscripts[digit.unicode() - '0']);
    return QStringLiteral("10") + exponent;
}

void drawAxes(QPainter& p, const Frame& f, const ChartData& chart)
{
    p.setFont(chartFont(13));
    for (int d = 0; d <= f.xDecades; ++d) {
        const double x = f.x(std::pow(10.0, d));
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
        p.drawLine(QPointF(x, f.area.top()), QPointF(x, f.area.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 40, f.area.bottom() + 6, 80, 20), Qt::AlignHCenter | Qt::AlignTop, powerOfTen(d));
    }
    for (int d = 0; d <= f.yDecades; ++d) {
        const double y = f.y(std::pow(10.0, d));
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
        p.drawLine(QPointF(f.area.left(), y), QPointF(f.area.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(f.area.left() - 70, y - 10, 62, 20), Qt::AlignRight | Qt::AlignVCenter, powerOfTen(d));
    }
    drawFrame(p, f.area, chart.title, chart.xLabel, chart.yLabel);
}

void drawSeries(QPainter& p, const Frame& f, const ChartSeries& s, const QColor& color)
{
    // A series without points gets neither a band nor its exact line, though the legend still
    // names it.
    if (s.points.empty())
        return;
    // The band, from where most runs that long have a hit of the class: its
    // lower edge forward, its upper edge back.
    std::vector<ChartPoint> banded;
    for (const ChartPoint& pt : s.points)
        if (std::isfinite(pt.high))
            banded.push_back(pt);
    QPolygonF band;
    for (const ChartPoint& pt : banded)
        band << QPointF(f.x(pt.fields), f.y(pt.low));
    for (auto pt = banded.rbegin(); pt != banded.rend(); ++pt)
        band << QPointF(f.x(pt->fields), f.y(pt->high));
    QColor shade = color;
    shade.setAlpha(45);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(band);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 1.5, Qt::DashLine));
    p.drawLine(QPointF(f.area.left(), f.y(s.exactOdds)), QPointF(f.area.right(), f.y(s.exactOdds)));

    // The observed odds, broken where the class had no hit yet.
    p.setPen(QPen(color, 2.2));
    QPolygonF line;
    for (const ChartPoint& pt : s.points) {
        // Odds of 0 have no logarithm and end the current piece. With 0, 5, 7, 0, 9 the piece 5 to
        // 7 is drawn at the second zero, and the one begun at 9 after the loop.
        if (pt.odds > 0) {
            line << QPointF(f.x(pt.fields), f.y(pt.odds));
        } else if (!line.isEmpty()) {
            p.drawPolyline(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        p.drawPolyline(line);
}

void drawLegend(QPainter& p, const Frame& f, const ChartData& chart)
{
    double y = f.area.top();
    const double x = f.area.right() + 20;
    p.setFont(chartFont(14));
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        // Series i takes colour i + 1, since slot 0 stands for no class; paint uses the same
        // index, so line and legend agree. At most ClassSlots - 1 series fit.
        p.setPen(QPen(QColor(colors[i + 1]), 3));
        p.drawLine(QPointF(x, y + 10), QPointF(x + 28, y + 10));
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 36, y, ChartWidth - x - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(chart.series[i].label));
        y += 26;
    }
    p.setFont(chartFont(12));
    p.drawText(QRectF(x, y + 10, ChartWidth - x - 12, 80), Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromStdString(chart.legendNote));
}

void paint(QPainter& p, const ChartData& chart)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, ChartWidth, ChartHeight), Qt::white);
    // Starting at 10 gives both axes at least one decade, so that Frame does not divide by zero.
    // For 2500000 fields the logarithm 6.4 is rounded up to 7 decades.
    double most = 10, highest = 10;
    for (const ChartSeries& s : chart.series) {
        highest = std::max(highest, s.exactOdds);
        for (const ChartPoint& pt : s.points) {
            most = std::max(most, pt.fields);
            highest = std::max(highest, pt.odds);
        }
    }
    const Frame f{QRectF(90, 50, ChartWidth - 90 - 300, ChartHeight - 50 - 70), std::ceil(std::log10(most)),
                  std::ceil(std::log10(highest))};
    drawAxes(p, f, chart);
    p.save();
    p.setClipRect(f.area);
    for (std::size_t i = 0; i < chart.series.size(); ++i)
        drawSeries(p, f, chart.series[i], QColor(colors[i + 1]));
    p.restore();
    drawLegend(p, f, chart);
}

QByteArray render(const std::string& title, const std::function<void(QPainter&)>& paint, bool png)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (png) {
        // A new image has undefined pixels: the paint callback must fill the whole of it, as paint
        // and paintMoney do first.
        QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
        QPainter p(&image);
        paint(p);
        p.end();
        image.save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(ChartWidth, ChartHeight));
        svg.setViewBox(QRect(0, 0, ChartWidth, ChartHeight));
        svg.setTitle(QString::fromStdString(title));
        QPainter p(&svg);
        paint(p);
        // The generator writes the document into the buffer when its painter ends, so this has to
        // come before the bytes are returned.
        p.end();
    }
    return bytes;
}

// Qt's own remarks while it draws a chart (such as the missing runtime
// folder of a session without a desktop) are kept, not printed: they matter
// only if the chart cannot be drawn, and then they go with the reason.
QStringList remarks;

void keepRemark(QtMsgType, const QMessageLogContext&, const QString& text)
{
    remarks << text;
}

std::string withRemarks(std::string why)
{
    if (!remarks.isEmpty())
        why += " (" + remarks.join(QStringLiteral("; ")).toStdString() + ")";
    return why;
}

} // namespace

const char* chartColor(int k)
{
    return k >= 1 && k < ClassSlots ? colors[k] : colors[0];
}

QFont chartFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // In pixels rather than points, so that text fits the boxes, given in pixels too, whatever the
    // device's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void drawFrame(QPainter& p, const QRectF& area, const std::string& title, const std::string& xLabel,
               const std::string& yLabel)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    // Both axis labels use the font the caller has set. The title's bold font below stays set
    // afterwards, so the legends choose their own.
    p.drawText(QRectF(area.left(), area.bottom() + 28, area.width(), 20), Qt::AlignHCenter,
               QString::fromStdString(xLabel));
    p.save();
    // Moves the origin to the left margin at mid-height and turns it, so that the label reads
    // upwards, centred on the area. Without the restore the title would be turned as well.
    p.translate(18, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -10, area.height(), 20), Qt::AlignCenter, QString::fromStdString(yLabel));
    p.restore();
    p.setFont(chartFont(16, true));
    p.drawText(QRectF(0, 10, ChartWidth, 24), Qt::AlignHCenter, QString::fromStdString(title));
}

std::string writeChart(const ChartData& chart, ChartFile& file, const std::string& path)
{
    return writePainted(chart.title, file, path, [&](QPainter& p) { paint(p, chart); });
}

std::string writePainted(const std::string& title, ChartFile& file, const std::string& path,
                         const std::function<void(QPainter&)>& paint)
{
    // A second chart would otherwise report the remarks of the first.
    remarks.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepRemark);
    // Puts the earlier handler back on every way out, exceptions included. Declared before the
    // application, it is destroyed after it, so remarks made while Qt shuts down are still kept.
    const struct Restore {
        QtMessageHandler handler;
        ~Restore() { qInstallMessageHandler(handler); }
    } restore{previous};
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        // Has to be set before the application is constructed, which is when Qt chooses its
        // platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication refers to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "lotto-sim";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QByteArray bytes = render(title, paint, file.png());
    // render has no other sign of failure than empty bytes; returning here leaves the file
    // unwritten.
    if (bytes.isEmpty())
        return withRemarks("the chart could not be drawn");
    // Qt's remarks have no part in why a file could not be written.
    if (const std::string why = file.write(bytes.toStdString()); !why.empty())
        return "the chart could not be written to \"" + path + "\": " + why;
    return {};
}
