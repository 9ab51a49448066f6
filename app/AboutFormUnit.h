// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "ui_AboutForm.h"

#include <QDialog>

// The About window: what the program is for and who made it. A small tool window with a
// close button only; the main window places it over itself and shows it modally.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);

private:
    Ui::TAboutForm m_ui;
};

// Top-left corner of a window of outer size `window` centred over the outer rectangle
// `over` (screen coordinates). An odd difference loses its last pixel: the half is rounded
// down, towards minus infinity also when the window is the larger.
QPoint aboutFormPosition(const QRect &over, const QSize &window);
