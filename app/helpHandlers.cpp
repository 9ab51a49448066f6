// "Подсказка" and "О программе...": the help and About windows.

#include "app/MainFormUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"

void TMainForm::TheoryFrameHelpButtonClick(QObject *)
{
    // The cell stays red for good: the strip shows where help was used.
    if (CurrentStep >= FirstStep && CurrentStep <= LastStep)
        TheoryFrame->setCellColour(CurrentStep, TTheoryFrame::CellRed);
}

void TMainForm::ClickAboutExecute(QObject *) {}
