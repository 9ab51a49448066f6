// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "ui_StepDFrame.h"

#include <QWidget>

// The results page: one line per step with the attempts it took. It has no resize
// rule, so the list keeps to the upper left corner.
class TStepDFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TStepDFrame(QWidget *parent = nullptr);

    // Label k of the list, k = 1 to 12.
    QLabel *line(int k) const;
    // The results are read by Tab as one text; called after the lines change.
    void updateReading();

private:
    Ui::TStepDFrame m_ui;
};
