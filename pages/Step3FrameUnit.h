// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step3Frame.h"

#include <QWidget>

#include <array>

// The page of step 3: the names of three drawing tools in letter cells.
// A passive frame: the main window binds its controls to its own handlers.
class TStep3Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep3Frame(QWidget *parent = nullptr);

    // The box of the letter cells, and the buttons that clear words 1 to 3.
    QGroupBox *cellBox() const { return m_ui.QuestionGroupBox; }
    std::array<QPushButton *, 3> clearButtons() const
    {
        return {m_ui.Clear1Button, m_ui.Clear2Button, m_ui.Clear3Button};
    }

private:
    Ui::TStep3Frame m_ui;
};
