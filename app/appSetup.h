#pragma once

// Start-up steps shared by the program and its tests.
//
// Nothing is set before the QApplication exists. Deliberately not
// Qt::AA_ShareOpenGLContexts: it makes Qt create a shared OpenGL context with the
// application, which loads the GL driver and doubles start-up time and memory. The help
// module sets the browser engine up itself on the first help request.

// Right after the QApplication exists: names and font substitutions.
void setUpApplication();
