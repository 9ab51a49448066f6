// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step0Frame.h"

#include <QWidget>

// The introduction page: the drawing of the lesson's part, a short note and
// "Начать обучение".
class TStep0Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep0Frame(QWidget *parent = nullptr);

    QPushButton *startButton() const { return m_ui.StartButton; }

private:
    Ui::TStep0Frame m_ui;
};
