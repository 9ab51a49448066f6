#pragma once

// Start-up steps shared by the program and its tests.

// Before the QApplication exists: settings Qt reads only at construction.
void prepareApplication();

// Right after the QApplication exists: names and font substitutions.
void setUpApplication();
