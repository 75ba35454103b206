#pragma once
#include <QColor>
#include <QFrame>
#include <QString>

// A static text of fixed size with the frames of the Windows desktop: a single
// border line or a sunken edge, and inside it a soft bevel of up to two
// rings. Every property can be set from the form description.
//
// Setting the text is cheap, because a refresh may set 25 texts thousands of
// times a second: text() and accessibility see the new text at once, while
// the control is repainted at most once per screen frame.
class TStaticText : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(TStaticBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(TBevelKind BevelKind READ BevelKind WRITE setBevelKind)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
public:
    enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
    Q_ENUM(TStaticBorderStyle)
    enum TBevelKind { bkNone, bkSoft };
    Q_ENUM(TBevelKind)
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

    explicit TStaticText(QWidget* parent = nullptr);
    ~TStaticText() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setText(QStringView text); // allocates only when the text changes
    void setCaption(const QString& text) { setText(text); }

    Qt::Alignment Alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    // Invalid colours stand for the system's: the window's face and text.
    QColor Color() const { return color_; }
    void setColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);
    // A transparent text paints no background and, like a themed desktop,
    // writes in the system's text colour; Color and FontColor stay stored.
    bool Transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void setBorderStyle(TStaticBorderStyle style);
    TBevelKind BevelKind() const { return bevelKind_; }
    void setBevelKind(TBevelKind kind);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void setBevelInner(TBevelCut cut);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TRepaintPacer;
    void textChanged();
    void frameChanged();
    int edgeWidth() const;

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    QColor color_;
    QColor fontColor_;
    bool transparent_ = false;
    TStaticBorderStyle borderStyle_ = sbsNone;
    TBevelKind bevelKind_ = bkNone;
    TBevelCut bevelOuter_ = bvLowered;
    TBevelCut bevelInner_ = bvRaised;
    bool repaintPending_ = false;
};
