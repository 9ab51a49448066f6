// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// Gives a page or workspace the default button of the classic desktop: Enter or Return
// pressed anywhere inside `scope` presses `button` while it is enabled, unless another push
// button has the focus, which then takes the key itself. QPushButton::setDefault works only
// inside a QDialog, so the scope watches the keys that its children leave unhandled.
class DefaultButtonFilter : public QObject
{
public:
    DefaultButtonFilter(QWidget *scope, QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *m_button;
};
