// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step7Frame.h"

#include <QWidget>

// The study page of step 7: the views of a box.
// A passive frame: the main window binds its controls to its own handlers.
class TStep7Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep7Frame(QWidget *parent = nullptr);

private:
    Ui::TStep7Frame m_ui;
};
