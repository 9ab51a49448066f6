// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step6Frame.h"

#include <QWidget>

#include <array>

// The page of step 6: a drawing of a plate with numbered leaders, and the names of its
// line types in letter cells.
// A passive frame: the main window binds its controls to its own handlers.
class TStep6Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep6Frame(QWidget *parent = nullptr);

    // The box of the letter cells, and the buttons that clear words 1 to 3.
    QGroupBox *cellBox() const { return m_ui.QuestionGroupBox; }
    std::array<QPushButton *, 3> clearButtons() const
    {
        return {m_ui.ClearWord1Button, m_ui.ClearWord2Button, m_ui.ClearWord3Button};
    }

private:
    Ui::TStep6Frame m_ui;
};
