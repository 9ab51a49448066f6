// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "controls/accessibility.h"

// Steps 1 and 2 ask about the same three line pictures: their question groups and pictures
// are announced alike on both pages.
inline constexpr AccessibleText LineQuestionTexts[] = {
    {"Question1GroupBox", u"Вопрос №1"},
    {"Question2GroupBox", u"Вопрос №2"},
    {"Question3GroupBox", u"Вопрос №3"},
    {"Question1Image", u"Рисунок к вопросу №1",
     u"Чёрная линия из коротких чёрточек с промежутками"},
    {"Question2Image", u"Рисунок к вопросу №2", u"Чёрная непрерывная линия, самая толстая из трёх"},
    {"Question3Image", u"Рисунок к вопросу №3",
     u"Чёрная непрерывная линия, тоньше линии вопроса №2"},
};
