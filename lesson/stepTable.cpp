// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/stepTable.h"

#include <array>

namespace
{
// The values of the flags of a row, by name.
constexpr bool NextOn = true;   // "Далее >" enabled
constexpr bool NextOff = false; // "Далее >" disabled

// clang-format off
constexpr std::array<StepRow, StepCount> Rows{{
    // step text         clear routine      page           panel shown   panel hidden  focus             next on entry, after fail
    {1,  "Step1.txt",  "Step1ClearFrame", "Step1Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {2,  "Step2.txt",  "Step2ClearFrame", "Step2Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {3,  "Step3.txt",  "Step3ClearFrame", "Step3Frame",  nullptr,      nullptr,      "Word1Char2Edit", NextOff, NextOff},
    {4,  "Step4.txt",  "Step4ClearFrame", "Step4Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {5,  "Step5.txt",  "Step5ClearFrame", "Step5Frame",  nullptr,      nullptr,      nullptr,          NextOff, NextOff},
    {6,  "Step6.txt",  "Step6ClearFrame", "Step6Frame",  nullptr,      nullptr,      "Word1Char1Edit", NextOff, NextOff},
    {7,  "Step7.txt",  nullptr,           "Step7Frame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
    {8,  "Step8.txt",  "Step8ClearFrame", "Step89Frame", "Step8Panel", "Step9Panel", "Answer1ComboBox", NextOff, NextOff},
    {9,  "Step9.txt",  "Step9ClearFrame", "Step89Frame", "Step9Panel", "Step8Panel", nullptr,          NextOff, NextOff},
    {10, "Step10.txt", "StepAClearFrame", "StepAFrame",  nullptr,      nullptr,      nullptr,          NextOff, NextOn},
    {11, "Step11.txt", nullptr,           "StepBFrame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
    {12, "Step12.txt", nullptr,           "StepCFrame",  nullptr,      nullptr,      nullptr,          NextOn,  NextOn},
}};
// clang-format on
} // namespace

const StepRow &stepRow(quint8 step)
{
    Q_ASSERT(step >= FirstStep && step <= LastStep);
    return Rows[step - FirstStep];
}
