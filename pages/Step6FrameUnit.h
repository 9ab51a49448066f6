// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step6Frame.h"

#include <QWidget>

// The page of step 6: a drawing of a plate with numbered leaders, and the names of its
// line types in letter cells.
// A passive frame: the main window binds its controls to its own handlers.
class TStep6Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep6Frame(QWidget *parent = nullptr);

    Ui::TStep6Frame ui;
};
