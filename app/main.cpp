// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/MainFormUnit.h"
#include "app/appSetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    setUpProcess();
    ApplicationArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    setUpApplication();
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
