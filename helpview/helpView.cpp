#include "helpview/helpView.h"

#include <QQuickWindow>
#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace
{
// The program starts as a plain widgets program: it makes no OpenGL context at start-up
// (Qt::AA_ShareOpenGLContexts before QApplication would make one and load the GL driver
// before the first window shows). The engine is set up here instead, once, before its
// first view exists.
void prepareEngine()
{
    // The view's Qt Quick parts draw with the software scene graph: help pages need no GPU,
    // and with it the engine runs Chromium without GPU too (it adds --disable-gpu itself).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The engine of Qt 6.4 still reads the global shared OpenGL context when it starts (to
    // log its format) and crashes if there is none, GPU or not. This call makes that
    // context now, late. Qt warns that it is late and that the engine was loaded after
    // QApplication: both are intended.
    QtWebEngineQuick::initialize();
}
} // namespace

extern "C" Q_DECL_EXPORT QWidget *tarvelo_createHelpView(QWidget *parent)
{
    static const bool prepared = (prepareEngine(), true);
    Q_UNUSED(prepared);
    return new QWebEngineView(parent);
}
