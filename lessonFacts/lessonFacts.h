// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtGlobal>

#include <array>

// The facts of the lesson that every folder may read, free of widgets: its steps, which of
// them ask a question, their letters in names, and the board's grid. Each is written here
// once; the step table, the pages, the class record and the check read them.

inline constexpr quint8 FirstStep = 1;
inline constexpr quint8 LastStep = 12;
inline constexpr int StepCount = LastStep - FirstStep + 1;
inline constexpr quint8 ResultsStep = LastStep + 1; // the results page

// The drawing board: GridCells x GridCells cells of 5 mm of the part each.
inline constexpr qint32 GridCells = 18;
inline constexpr double CellMillimetres = 5.0;

struct StepFacts {
    quint8 step;
    char letter;       // the step in names: '1' … '9', 'A', 'B', 'C'
    bool asksQuestion; // answers are judged and attempts counted; study pages and the board don't
};

// clang-format off
inline constexpr std::array<StepFacts, StepCount> LessonSteps{{
    {1, '1', true}, {2, '2', true}, {3, '3', true}, {4, '4', true}, {5, '5', true},
    {6, '6', true}, {7, '7', false}, {8, '8', true}, {9, '9', true}, {10, 'A', true},
    {11, 'B', false}, {12, 'C', false},
}};
// clang-format on

// Step FirstStep to LastStep.
constexpr const StepFacts &stepFacts(int step)
{
    return LessonSteps[step - FirstStep];
}
constexpr char stepLetter(int step)
{
    return stepFacts(step).letter;
}
// False for anything but a step that asks a question, the results page too.
constexpr bool asksQuestion(int step)
{
    return step >= FirstStep && step <= LastStep && stepFacts(step).asksQuestion;
}

namespace lessonFactsDetail
{
constexpr int questionCount()
{
    int n = 0;
    for (const StepFacts &s : LessonSteps)
        n += s.asksQuestion;
    return n;
}
} // namespace lessonFactsDetail

// The steps that ask a question, in order.
inline constexpr std::array<int, lessonFactsDetail::questionCount()> QuestionSteps = [] {
    std::array<int, lessonFactsDetail::questionCount()> steps{};
    std::size_t i = 0;
    for (const StepFacts &s : LessonSteps)
        if (s.asksQuestion) steps[i++] = s.step;
    return steps;
}();

static_assert(QuestionSteps.size() == 9 && QuestionSteps.front() == 1 &&
              QuestionSteps.back() == 10);
static_assert(stepLetter(10) == 'A' && stepLetter(LastStep) == 'C');
