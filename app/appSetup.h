#pragma once

// Start-up steps shared by the program and its tests.
//
// Nothing is set before the QApplication exists. Deliberately not
// Qt::AA_ShareOpenGLContexts: it makes Qt create a shared OpenGL context with the
// application, which loads the GL driver and doubles start-up time and memory.

// Right after the QApplication exists: names, font substitutions, Qt's Russian texts.
void setUpApplication();

// Installs Qt's own Russian translations if they are installed on the system; false if not.
bool installQtTranslations();
