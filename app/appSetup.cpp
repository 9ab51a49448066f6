// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/appSetup.h"

#include "controls/accessibility.h"
#include "controls/windowFrame.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

QFont lessonFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStretch(QFont::Unstretched);
    return font;
}

bool installQtTranslations()
{
    // The lesson speaks Russian whatever the desktop's language: Qt's own texts (the
    // browser's context menu, standard buttons and dialogs) too, when the translations
    // are installed.
    auto *qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qtTexts))
        return true;
    delete qtTexts;
    return false;
}

void setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1a"));
    // The desktop entry of the installed program: its icon and name on the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarvelo.Tarvelo"));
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
    QApplication::setFont(lessonFont());
    installQtTranslations();
    keepWindowsWithinScreen();
    installAccessibleRoles();
}

ApplicationArguments::ApplicationArguments(int argc, char **argv)
{
    static char fallbackName[] = "tarvelo";
    m_argv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
}
