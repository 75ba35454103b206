#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

class QMetaObject;
class QObject;

using TObject = QObject;

// How a handler parameter is spelt in the form's meta-object. Binding looks a
// handler up by its whole signature, so a handler with other parameter types
// is reported as missing instead of being called with the wrong arguments.
template <class T>
struct THandlerParameter;
template <>
struct THandlerParameter<TObject*> {
    static constexpr const char* name = "TObject*";
};
template <>
struct THandlerParameter<char&> {
    static constexpr const char* name = "char&";
};

// The untyped half of TEvent: the handler's name from the form description
// and, once bound, where to call it.
class TEventBinding {
public:
    const QString& handlerName() const { return handlerName_; }
    void setHandlerName(const QString& name) { handlerName_ = name; }

protected:
    explicit TEventBinding(const char* eventName) : eventName_(eventName) {}

    // Resolves the name to a published member of `form` with the given
    // parameter list; raises Exception when the form has none. An empty name
    // binds nothing.
    void bind(QObject& form, const QObject& control, const QByteArray& parameters);

    // Calls the bound handler. A failure it raises stops here, in our own
    // frame, and is shown in the error box once the message loop runs again.
    // Returns false after such a failure.
    bool invoke(void** arguments) const noexcept;

private:
    const char* eventName_;
    QString handlerName_;
    QObject* form_ = nullptr;
    const QMetaObject* declaringClass_ = nullptr;
    int localIndex_ = -1;
};

// An event such as OnClick: the form description names the handler, the
// form binds it once at creation, the control fires it.
template <class... Args>
class TEvent : public TEventBinding {
public:
    explicit TEvent(const char* eventName) : TEventBinding(eventName) {}

    void bind(QObject& form, const QObject& control) { TEventBinding::bind(form, control, parameterList()); }

    // Runs the handler if one is bound; false when it failed.
    bool operator()(Args... args) const
    {
        void* arguments[] = {nullptr, std::addressof(args)...};
        return invoke(arguments);
    }

private:
    static QByteArray parameterList()
    {
        QByteArray list;
        ((list += list.isEmpty() ? "" : ",", list += THandlerParameter<Args>::name), ...);
        return '(' + list + ')';
    }
};

// A control whose events the form description may bind.
class TEventSource {
public:
    virtual void bindHandlers(QObject& form) = 0;

protected:
    ~TEventSource() = default;
};
