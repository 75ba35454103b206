#pragma once
#include <QByteArray>
#include <QString>

#include <exception>

// The base of every failure the program reports to the user: a German message.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message = QString()) : message_(message), utf8_(message.toUtf8()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that is no number where one was expected.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
