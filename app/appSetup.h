#pragma once

// Start-up steps shared by the program and its tests.

// Before the QApplication exists: settings Qt reads only at construction.
void prepareApplication();

// Right after the QApplication exists: names, font substitutions, Qt's Russian texts.
void setUpApplication();

// Installs Qt's own Russian translations if they are installed on the system; false if not.
bool installQtTranslations();
