// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/StepAFrameUnit.h"

#include "controls/accessibility.h"

#include "controls/look.h"

namespace
{
constexpr int LetterHeight = 16; // the definition letters "A)", "B)", "C)"

// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Выбери правильный вариант ответа"},
    {"APanel", u"Определение A"},
    {"BPanel", u"Определение B"},
    {"CPanel", u"Определение C"},
    {"AnswerPanel", u"Варианты ответа"},
    {"LeftImage", u"Рисунок A",
     u"Брусок с отверстием в трёх видах, выполненных чертёжными инструментами, с размерами и "
     u"пронумерованными выносками"},
    {"RightImage", u"Рисунки B и C",
     u"B - наглядное изображение бруска с отверстием от руки, с размерами; C - один вид бруска от "
     u"руки, с размерами и надписью БЕРЕЗА"},
};
} // namespace

TStepAFrame::TStepAFrame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    // The layout names the picture; here it is picked for the screen.
    showPicture(m_ui.LeftImage, QStringLiteral(":/images/step10_a.jpg"));
    showPicture(m_ui.RightImage, QStringLiteral(":/images/step10_bc.jpg"));
    for (QLabel *letter : {m_ui.ALabel, m_ui.BLabel, m_ui.CLabel})
        setCharacterHeight(letter, LetterHeight);
    applyAccessibleTexts(this, AccessibleTexts);
    // Each definition read whole by Tab, rather than line by line across the columns.
    makeReadableAsOne(m_ui.APanel, QStringLiteral("Определение A"));
    makeReadableAsOne(m_ui.BPanel, QStringLiteral("Определение B"));
    makeReadableAsOne(m_ui.CPanel, QStringLiteral("Определение C"));
}
