#pragma once
#include "TApplication.h"

#include <QTest>

// Like QTEST_MAIN, with the program's own application object, so that tests
// see the same fonts, boxes and error handling as the program.
#define LOTTO_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TApplication application(argc, argv);                                                                          \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
