// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step2FrameUnit.h"

#include "pages/lineQuestions.h"

namespace
{
// What a screen reader announces for the controls of this page besides the line questions.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Каково назначение этих линий?"},
};
} // namespace

TStep2Frame::TStep2Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    applyAccessibleTexts(this, AccessibleTexts);
    applyAccessibleTexts(this, LineQuestionTexts);
}
