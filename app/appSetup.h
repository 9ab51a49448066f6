#pragma once

// Start-up steps shared by the program and its tests.
//
// Nothing is set before the QApplication exists. Deliberately not
// Qt::AA_ShareOpenGLContexts: it makes Qt create a shared OpenGL context with the
// application, which loads the GL driver and doubles start-up time and memory. The help
// module sets the browser engine up itself on the first help request.

// Right after the QApplication exists: names and font substitutions.
void setUpApplication();

// What the application object is given of the command line: the program's name alone.
// The program takes no command line, and Qt's own options (-reverse, -qwindowtitle,
// -style, …) would change the designed window; the platform and the display come from
// the environment (QT_QPA_PLATFORM, DISPLAY). Must outlive the application object,
// which keeps references to both.
class ApplicationArguments
{
public:
    ApplicationArguments(int argc, char **argv);
    ApplicationArguments(const ApplicationArguments &) = delete;
    ApplicationArguments &operator=(const ApplicationArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    int m_argc = 1;
    char *m_argv[2] = {};
};
