// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/stepTable.h"

#include <array>

namespace
{
// The values of the flags of a row, by name.
constexpr bool Counted = true;     // a question step, its attempts counted
constexpr bool NotCounted = false; // a step without a question
constexpr bool NextOn = true;      // "Далее >" enabled
constexpr bool NextOff = false;    // "Далее >" disabled

// clang-format off
constexpr std::array<StepRow, 12> Steps{{
    // step letter text         attempts    clear routine      page           panel shown   panel hidden  focus             next on entry, after fail
    {1,  '1', "Step1.txt",  Counted,    "Step1ClearFrame", "Step1Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {2,  '2', "Step2.txt",  Counted,    "Step2ClearFrame", "Step2Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {3,  '3', "Step3.txt",  Counted,    "Step3ClearFrame", "Step3Frame",  nullptr,      nullptr,      "Word1Char2Edit", NextOff, NextOff},
    {4,  '4', "Step4.txt",  Counted,    "Step4ClearFrame", "Step4Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {5,  '5', "Step5.txt",  Counted,    "Step5ClearFrame", "Step5Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {6,  '6', "Step6.txt",  Counted,    "Step6ClearFrame", "Step6Frame",  nullptr,      nullptr,      "Word1Char1Edit", NextOff, NextOff},
    {7,  '7', "Step7.txt",  NotCounted, nullptr,           "Step7Frame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
    {8,  '8', "Step8.txt",  Counted,    "Step8ClearFrame", "Step89Frame", "Step8Panel", "Step9Panel", "Answer1ComboBox", NextOff, NextOff},
    {9,  '9', "Step9.txt",  Counted,    "Step9ClearFrame", "Step89Frame", "Step9Panel", "Step8Panel", nullptr,          NextOff, NextOff},
    {10, 'A', "Step10.txt", Counted,    "StepAClearFrame", "StepAFrame",  nullptr,      nullptr,      nullptr,          NextOff, NextOn},
    {11, 'B', "Step11.txt", NotCounted, nullptr,           "StepBFrame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
    {12, 'C', "Step12.txt", NotCounted, nullptr,           "StepCFrame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
}};
// clang-format on
} // namespace

const StepRow &stepRow(quint8 step)
{
    Q_ASSERT(step >= FirstStep && step <= LastStep);
    return Steps[step - 1];
}
