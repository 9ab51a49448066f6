// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step89Frame.h"

#include <QWidget>

// The page shared by steps 8 and 9: six numbered views, with the lists of step 8
// and the check boxes of step 9 on two panels in the same place.
// A passive frame: the main window binds its controls to its own handlers.
class TStep89Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep89Frame(QWidget *parent = nullptr);

    // The drop-down lists of step 8 and the check boxes of step 9, one panel shown at a time.
    QFrame *step8Panel() const { return m_ui.Step8Panel; }
    QFrame *step9Panel() const { return m_ui.Step9Panel; }

private:
    Ui::TStep89Frame m_ui;
};
