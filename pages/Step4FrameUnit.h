// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step4Frame.h"

#include <QWidget>

// The page of step 4: two of four changes of size to be ticked.
// A passive frame: the main window binds its controls to its own handlers.
class TStep4Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep4Frame(QWidget *parent = nullptr);

    // The box of the check boxes.
    QGroupBox *answerBox() const { return m_ui.QuestionGroupBox; }

private:
    Ui::TStep4Frame m_ui;
};
