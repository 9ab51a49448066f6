// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_StepBFrame.h"

#include <QWidget>

// The study page of step 11: the safety rules.
// A passive frame: the main window binds its controls to its own handlers.
class TStepBFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TStepBFrame(QWidget *parent = nullptr);

private:
    Ui::TStepBFrame m_ui;
};
