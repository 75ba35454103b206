#include "TApplication.h"

#include "Dialogs.h"
#include "Exception.h"
#include "TForm.h"

#include <QFont>

TApplication* Application = nullptr;

namespace {

// The form descriptions name the fonts of the Windows desktop; these are the
// nearest in size and pitch among Debian's free fonts.
void substituteWindowsFonts()
{
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Terminal"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Application = this;
    substituteWindowsFonts();
}

TApplication::~TApplication()
{
    for (auto& form : forms_)
        delete form.data();
    Application = nullptr;
}

void TApplication::adopt(TForm* form)
{
    forms_.emplace_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->show();
    exec();
}

void TApplication::Terminate()
{
    quit();
}

QString TApplication::Title() const
{
    return applicationName();
}

QString exceptionBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowException(const Exception& failure)
{
    showMessageBox({TMessageBox::Error, Title(), exceptionBoxText(failure.Message())});
}

void TApplication::HandleException(std::exception_ptr failure)
{
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Not ours and nothing to say: an empty box, like the entry's.
    }
    QMetaObject::invokeMethod(
        this, [this, message] { ShowException(Exception(message)); }, Qt::QueuedConnection);
}
