#pragma once
#include "TApplication.h"

#include <QTemporaryDir>
#include <QTest>

// Qt's GUI start-up warns without the runtime directory that a desktop
// session provides; outside one the tests bring their own (mode 0700).
inline void provideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    static QTemporaryDir directory;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(directory.path()));
}

// Like QTEST_MAIN, with the program's own application object, so that tests
// see the same fonts, boxes and error handling as the program.
#define LOTTO_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        provideRuntimeDirectory();                                                                                     \
        TApplication application(argc, argv);                                                                          \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
