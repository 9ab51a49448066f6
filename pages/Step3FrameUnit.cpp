// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step3FrameUnit.h"

#include "controls/accessibility.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Вопрос: три слова, часть букв дана"},
    {"Clear1Button", u"Сброс 1-го слова"},
    {"Clear2Button", u"Сброс 2-го слова"},
    {"Clear3Button", u"Сброс 3-го слова"},
};
} // namespace

TStep3Frame::TStep3Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    applyAccessibleTexts(this, AccessibleTexts);
    nameLetterCells(m_ui.QuestionGroupBox);
}
