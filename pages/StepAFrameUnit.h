// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_StepAFrame.h"

#include <QWidget>

// The page of step 10: three definitions and the question which one is right.
// A passive frame: the main window binds its controls to its own handlers.
class TStepAFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TStepAFrame(QWidget *parent = nullptr);

    // The panel of the radio buttons.
    QFrame *answerPanel() const { return m_ui.AnswerPanel; }

private:
    Ui::TStepAFrame m_ui;
};
