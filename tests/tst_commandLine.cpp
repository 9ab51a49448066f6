// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The program takes no command line: Qt's own options given after its name change
// nothing of the window.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/appSetup.h"

#include <QApplication>
#include <QWindow>

class TestCommandLine : public MainWindowTest
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(closeMainWindow()); }

    void qtOptionsDoNotReachTheWindow()
    {
        QCOMPARE(QCoreApplication::arguments().size(), 1);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(openMainWindow());
        QCOMPARE(form->windowHandle()->title(), QStringLiteral("MainForm"));
        QCOMPARE(form->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form->centralWidget()->size(), QSize(632, 434));
    }
};

int main(int argc, char *argv[])
{
    // As if Qt's own options had been typed after the program's name.
    char reverse[] = "-reverse";
    char titleOption[] = "-qwindowtitle";
    char title[] = "Чужое окно";
    char geometryOption[] = "-qwindowgeometry";
    char geometry[] = "900x700+10+10";
    char *given[] = {argv[0], reverse, titleOption, title, geometryOption, geometry, nullptr};
    int givenCount = 6;
    ApplicationArguments arguments(givenCount, given);
    QApplication app(arguments.argc(), arguments.argv());
    setUpTestApplication();
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandLine.moc"
