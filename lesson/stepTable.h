// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtGlobal>

// What differs from step to step when the lesson enters a step (the pass pattern of the
// step before) and when an answer on it is wrong (the fail pattern). The two patterns are
// written once, in the sequencer, and read one row of this table.
struct StepRow {
    quint8 step;              // 1 to 12
    char letter;              // the step in names: '1' … '9', 'A', 'B', 'C'
    const char *taskText;     // task text loaded on entry, opened by bare name
    bool counted;             // a question step: attempt number "1" on entry, a fail pattern
    const char *clearCommand; // the page's clear routine, run on entry and after a wrong answer
    const char *page;         // the page shown
    const char *panelShown;   // on a page with two panels: the panel shown, and
    const char *panelHidden;  // the one hidden
    const char *focus;        // control of the page focused on entry and after a wrong answer
    bool nextOnEntry;         // "Далее >" once the step is entered
    bool nextAfterFail;       // "Далее >" after a wrong answer
};

inline constexpr quint8 FirstStep = 1;
inline constexpr quint8 LastStep = 12;
inline constexpr quint8 ResultsStep = 13;

// The row of step 1 to 12.
const StepRow &stepRow(quint8 step);
