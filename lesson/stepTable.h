// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"

// What differs from step to step when the lesson enters a step (the pass pattern of the
// step before) and when an answer on it is wrong (the fail pattern). The two patterns are
// written once, in the sequencer, and read one row of this table.
struct StepRow {
    quint8 step;              // 1 to 12; its letter and whether it asks a question are
                              // the lesson's facts (lessonFacts/lessonFacts.h)
    const char *taskText;     // task text loaded on entry, opened by bare name
    const char *clearCommand; // the page's clear routine, run on entry and after a wrong answer
    const char *page;         // the page shown
    const char *panelShown;   // on a page with two panels: the panel shown, and
    const char *panelHidden;  // the one hidden
    const char *focus;        // control of the page focused on entry and after a wrong answer
    bool nextOnEntry;         // "Далее >" once the step is entered
    bool nextAfterFail;       // "Далее >" after a wrong answer
};

// The row of step 1 to 12.
const StepRow &stepRow(quint8 step);
