// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/stepTable.h"

#include <array>

namespace
{
// clang-format off
constexpr std::array<StepRow, 12> Steps{{
    // step letter text          counted clear routine        page           panel shown   panel hidden  focus             next on entry / after fail
    {1,  '1', "Step1.txt",  true,  "Step1ClearFrame", "Step1Frame",  nullptr,      nullptr,      nullptr,          false, false},
    {2,  '2', "Step2.txt",  true,  "Step2ClearFrame", "Step2Frame",  nullptr,      nullptr,      nullptr,          false, false},
    {3,  '3', "Step3.txt",  true,  "Step3ClearFrame", "Step3Frame",  nullptr,      nullptr,      "Word1Char2Edit", false, false},
    {4,  '4', "Step4.txt",  true,  "Step4ClearFrame", "Step4Frame",  nullptr,      nullptr,      nullptr,          false, false},
    {5,  '5', "Step5.txt",  true,  "Step5ClearFrame", "Step5Frame",  nullptr,      nullptr,      nullptr,          false, false},
    {6,  '6', "Step6.txt",  true,  "Step6ClearFrame", "Step6Frame",  nullptr,      nullptr,      "Word1Char1Edit", false, false},
    {7,  '7', "Step7.txt",  false, nullptr,           "Step7Frame",  nullptr,      nullptr,      nullptr,          true,  true},
    {8,  '8', "Step8.txt",  true,  "Step8ClearFrame", "Step89Frame", "Step8Panel", "Step9Panel", "Answer1ComboBox", false, false},
    {9,  '9', "Step9.txt",  true,  "Step9ClearFrame", "Step89Frame", "Step9Panel", "Step8Panel", nullptr,          false, false},
    {10, 'A', "Step10.txt", true,  "StepAClearFrame", "StepAFrame",  nullptr,      nullptr,      nullptr,          false, true},
    {11, 'B', "Step11.txt", false, nullptr,           "StepBFrame",  nullptr,      nullptr,      nullptr,          true,  true},
    {12, 'C', "Step12.txt", false, nullptr,           "StepCFrame",  nullptr,      nullptr,      nullptr,          true,  true},
}};
// clang-format on
} // namespace

const StepRow &stepRow(quint8 step)
{
    Q_ASSERT(step >= FirstStep && step <= LastStep);
    return Steps[step - 1];
}
