#include "TEvent.h"

#include "Exception.h"
#include "TApplication.h"

#include <QMetaMethod>
#include <QObject>

void TEventBinding::bind(QObject& form, const QObject& control, const QByteArray& parameters)
{
    form_ = nullptr;
    if (handlerName_.isEmpty())
        return;
    const QMetaObject* formClass = form.metaObject();
    const int index = formClass->indexOfMethod(QMetaObject::normalizedSignature(handlerName_.toUtf8() + parameters));
    if (index < 0)
        throw Exception(QStringLiteral("%1.%2: Methode '%3' nicht gefunden")
                            .arg(control.objectName(), QLatin1String(eventName_), handlerName_));
    declaringClass_ = formClass->method(index).enclosingMetaObject();
    localIndex_ = index - declaringClass_->methodOffset();
    form_ = &form;
}

bool TEventBinding::invoke(void** arguments) const noexcept
{
    if (!form_)
        return true;
    try {
        // The moc-generated dispatcher is our own code, so no frame of Qt's
        // library lies between this catch and the handler.
        declaringClass_->d.static_metacall(form_, QMetaObject::InvokeMetaMethod, localIndex_, arguments);
        return true;
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
        return false;
    }
}
