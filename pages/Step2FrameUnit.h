// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step2Frame.h"

#include <QWidget>

#include <array>

// The page of step 2: the same three lines, each to be given its purpose.
// A passive frame: the main window binds its controls to its own handlers.
class TStep2Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep2Frame(QWidget *parent = nullptr);

    // The three question boxes, in their order on the page.
    std::array<QGroupBox *, 3> questionBoxes() const
    {
        return {m_ui.Question1GroupBox, m_ui.Question2GroupBox, m_ui.Question3GroupBox};
    }

private:
    Ui::TStep2Frame m_ui;
};
