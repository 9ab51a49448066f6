// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step2Frame.h"

#include <QWidget>

// The page of step 2: the same three lines, each to be given its purpose.
// A passive frame: the main window binds its controls to its own handlers.
class TStep2Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep2Frame(QWidget *parent = nullptr);

    Ui::TStep2Frame ui;
};
