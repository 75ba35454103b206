#pragma once
// The main window for the fuzzers: made once per process on Qt's offscreen
// platform, shown (so that its worker exists), with message boxes recorded
// instead of shown, and every Qt warning fatal.
#include "Dialogs.h"
#include "Lotto.h"
#include "TApplication.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

struct FuzzWindow {
    TForm1* form = nullptr;
    std::vector<TMessageBox> boxes;
};

inline void failOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The fonts at hand lack the shaping tables of some scripts a pasted text
    // may bring; Qt says so and draws the text unshaped.
    if (message.trimmed().startsWith(QLatin1String("OpenType support missing for")))
        return;
    std::fprintf(stderr, "Qt warned: %s\n", qPrintable(message));
    std::abort();
}

inline FuzzWindow& fuzzWindow()
{
    static FuzzWindow* const window = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's GUI start-up warns without the runtime directory a desktop provides.
        static QTemporaryDir runtimeDirectory;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDirectory.path()));
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new TApplication(argc, argv); // never freed, like the program's worker that the window makes

        auto* made = new FuzzWindow;
        made->form = new TForm1;
        Form1 = made->form;
        made->form->show();
        made->form->activateWindow();
        QCoreApplication::processEvents();
        replaceMessageBox([made](const TMessageBox& box) { made->boxes.push_back(box); });
        qInstallMessageHandler(failOnQtWarning);
        return made;
    }();
    return *window;
}
