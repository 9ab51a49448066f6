// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: "Подсказка", "Вызов справки" (F1) and "О программе...": the help and About windows.

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "controls/windowFrame.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"

#include <QAction>

namespace
{
// The help page that is no step's: the general guide to the lesson.
constexpr quint8 GuidePage = 0;
} // namespace

TAboutForm *TMainForm::makeAboutForm()
{
    auto *about = new TAboutForm(this);
    about->setObjectName(QStringLiteral("AboutForm"));
    return about;
}

THelpForm *TMainForm::makeHelpForm()
{
    return new THelpForm(this);
}

void TMainForm::bindHelpMenu()
{
    connect(HelpMenuItem, &QAction::triggered, this, [this] { showGuide(HelpMenuItem); });
}

void TMainForm::TheoryFrameHelpButtonClick(QObject *)
{
    // The cell stays red for good: the strip shows where help was used.
    if (CurrentStep >= FirstStep && CurrentStep <= LastStep)
        TheoryFrame->setCellColour(CurrentStep, TTheoryFrame::CellRed);
    classHelpOpened();
    HelpForm->LoadHelpPage(CurrentStep);
    HelpForm->exec();
}

void TMainForm::showGuide(QObject *)
{
    // The general guide, at any moment; the lesson and its strip stay as they are.
    HelpForm->LoadHelpPage(GuidePage);
    HelpForm->exec();
}

void TMainForm::ClickAboutExecute(QObject *)
{
    // Placed anew at every opening, over wherever the main window is now, by the outer
    // frames of both. Until the window manager tells the About window's frame, the main
    // window's stands in for it.
    const QRect over = outerFrame(this);
    placeOuterFrame(
        AboutForm, [over](QSize outer) { return aboutFormPosition(over, outer); },
        currentFrameMargins(this));
    AboutForm->exec();
}
