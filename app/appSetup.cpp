#include "app/appSetup.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1a"));
    // The lesson's layouts are drawn for the classic desktop look: captions on the frame
    // of their group boxes, bevelled panels and buttons.
    if (QStyle *classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
    // The layouts name the classic Windows faces; Liberation has the same metrics,
    // so texts keep their widths and look-ups stay cheap.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

ApplicationArguments::ApplicationArguments(int argc, char **argv)
{
    static char fallbackName[] = "tarvelo";
    m_argv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
}
