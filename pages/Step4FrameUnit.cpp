// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step4FrameUnit.h"

#include "controls/accessibility.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Выделите правильные ответы"},
};
} // namespace

TStep4Frame::TStep4Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    applyAccessibleTexts(this, AccessibleTexts);
}
