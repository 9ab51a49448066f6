#include "helpview/helpView.h"

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget *tarvelo_createHelpView(QWidget *parent)
{
    return new QWebEngineView(parent);
}
