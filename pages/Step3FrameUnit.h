// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_Step3Frame.h"

#include <QWidget>

// The page of step 3: the names of three drawing tools in letter cells.
// A passive frame: the main window binds its controls to its own handlers.
class TStep3Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TStep3Frame(QWidget *parent = nullptr);

    Ui::TStep3Frame ui;
};
