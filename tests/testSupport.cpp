#include "tests/testSupport.h"

#include "app/appSetup.h"

#include <unistd.h>

void prepareTestEnvironment()
{
    // Chromium refuses to start as root unless its sandbox is off; the tests open
    // help pages, and CI runs them as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    prepareApplication();
}

void setUpTestApplication() { setUpApplication(); }
