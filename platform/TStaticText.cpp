#include "TStaticText.h"

#include "Bevel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

// Repaints the static texts whose text has changed, once per screen frame:
// one timer for all of them, running only while some text waits.
class TRepaintPacer : public QObject {
public:
    static TRepaintPacer& instance()
    {
        static QPointer<TRepaintPacer> pacer;
        if (!pacer)
            pacer = new TRepaintPacer(QCoreApplication::instance());
        return *pacer;
    }

    void schedule(TStaticText* text)
    {
        pending_.push_back(text);
        if (!timer_.isActive())
            timer_.start();
    }

    void cancel(TStaticText* text) { std::erase(pending_, text); }

private:
    explicit TRepaintPacer(QObject* parent) : QObject(parent)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal hertz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
        timer_.setInterval(std::clamp(qRound(1000 / hertz), 4, 50));
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &TRepaintPacer::repaintPending);
    }

    void repaintPending()
    {
        for (TStaticText* text : std::exchange(pending_, {})) {
            text->repaintPending_ = false;
            text->update();
        }
    }

    QTimer timer_;
    std::vector<TStaticText*> pending_;
};

namespace {

// Screen readers read the current text, also while its repaint is pending.
class TStaticTextAccessible : public QAccessibleWidget {
public:
    explicit TStaticTextAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return static_cast<const TStaticText*>(object())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleStaticText(const QString& className, QObject* object)
{
    if (className == QLatin1String("TStaticText") && qobject_cast<TStaticText*>(object))
        return new TStaticTextAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TStaticText::TStaticText(QWidget* parent) : QFrame(parent)
{
    static const bool accessible = (QAccessible::installFactory(&accessibleStaticText), true);
    (void)accessible;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TStaticText::~TStaticText()
{
    if (repaintPending_)
        TRepaintPacer::instance().cancel(this);
}

void TStaticText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    textChanged();
}

void TStaticText::setText(QStringView text)
{
    if (text == text_)
        return;
    text_.resize(text.size()); // keeps the buffer when it is large enough
    std::copy(text.begin(), text.end(), text_.begin());
    textChanged();
}

void TStaticText::textChanged()
{
    if (!repaintPending_) {
        repaintPending_ = true;
        TRepaintPacer::instance().schedule(this);
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TStaticText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TStaticText::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void TStaticText::setFontColor(const QColor& color)
{
    fontColor_ = color;
    update();
}

void TStaticText::setTransparent(bool transparent)
{
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TStaticText::setBorderStyle(TStaticBorderStyle style)
{
    borderStyle_ = style;
    frameChanged();
}

void TStaticText::setBevelKind(TBevelKind kind)
{
    bevelKind_ = kind;
    frameChanged();
}

void TStaticText::setBevelOuter(TBevelCut cut)
{
    bevelOuter_ = cut;
    frameChanged();
}

void TStaticText::setBevelInner(TBevelCut cut)
{
    bevelInner_ = cut;
    frameChanged();
}

int TStaticText::edgeWidth() const
{
    int width = borderStyle_ == sbsNone ? 0 : 1;
    if (bevelKind_ == bkSoft)
        width += (bevelOuter_ != bvNone) + (bevelInner_ != bvNone);
    return width;
}

void TStaticText::frameChanged()
{
    const int width = edgeWidth();
    setContentsMargins(width, width, width, width);
    update();
}

void TStaticText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    if (!transparent_)
        painter.fillRect(rect(), color_.isValid() ? color_ : colours.color(QPalette::Window));

    TBevelPainter frame(painter, colours, rect());
    if (borderStyle_ == sbsSingle)
        frame.ring(QPalette::WindowText, QPalette::WindowText); // the window-frame line
    else if (borderStyle_ == sbsSunken)
        frame.lowered(true);
    if (bevelKind_ == bkSoft) {
        for (const auto& [cut, outer] : {std::pair{bevelOuter_, true}, std::pair{bevelInner_, false}}) {
            if (cut == bvLowered)
                frame.lowered(outer);
            else if (cut == bvRaised)
                frame.raised(outer);
            else if (cut == bvSpace)
                frame.space();
        }
    }

    const bool ownColour = !transparent_ && fontColor_.isValid();
    painter.setPen(ownColour ? fontColor_ : colours.color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment_) | Qt::TextSingleLine, text_);
}
