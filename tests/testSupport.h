#pragma once

#include <QtTest>

// Shared start-up for every test executable: the same application settings as the
// program, and the browser sandbox switched off when the tests run as root.
void prepareTestEnvironment();
void setUpTestApplication();

#define TARVELO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareTestEnvironment();                                                                  \
        QApplication app(argc, argv);                                                              \
        setUpTestApplication();                                                                    \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
