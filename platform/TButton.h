#pragma once
#include "TEvent.h"

#include <QPushButton>

// A push button whose OnClick handler runs on every click.
class TButton : public QPushButton, public TEventSource {
    Q_OBJECT
    Q_PROPERTY(QString OnClick READ OnClick WRITE setOnClick)
public:
    explicit TButton(QWidget* parent = nullptr) : QPushButton(parent)
    {
        connect(this, &QPushButton::clicked, this, [this] { onClick_(this); });
    }

    QString OnClick() const { return onClick_.handlerName(); }
    void setOnClick(const QString& name) { onClick_.setHandlerName(name); }

    void bindHandlers(QObject& form) override { onClick_.bind(form, *this); }

private:
    TEvent<TObject*> onClick_{"OnClick"};
};
