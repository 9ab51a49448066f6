#include "app/MainFormUnit.h"
#include "app/appSetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
