// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step5Frame.h"

#include <QWidget>

// The page of step 5: a scale to be picked for each cube.
// A passive frame: the main window binds its controls to its own handlers.
class TStep5Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep5Frame(QWidget *parent = nullptr);

    // The box of the drop-down lists.
    QGroupBox *answerBox() const { return m_ui.QuestionGroupBox; }

private:
    Ui::TStep5Frame m_ui;
};
