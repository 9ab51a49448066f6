// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step2FrameUnit.h"

#include "controls/accessibility.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Каково назначение этих линий?"},
    {"Question1GroupBox", u"Вопрос №1"},
    {"Question2GroupBox", u"Вопрос №2"},
    {"Question3GroupBox", u"Вопрос №3"},
    {"Question1Image", u"Рисунок к вопросу №1",
     u"Чёрная линия из коротких чёрточек с промежутками"},
    {"Question2Image", u"Рисунок к вопросу №2", u"Чёрная непрерывная линия, самая толстая из трёх"},
    {"Question3Image", u"Рисунок к вопросу №3",
     u"Чёрная непрерывная линия, тоньше линии вопроса №2"},
};
} // namespace

TStep2Frame::TStep2Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    applyAccessibleTexts(this, AccessibleTexts);
}
