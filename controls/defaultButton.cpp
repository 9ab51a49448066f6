// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/defaultButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

DefaultButtonFilter::DefaultButtonFilter(QWidget *scope, QPushButton *button)
    : QObject(scope), m_button(button)
{
    scope->installEventFilter(this);
}

bool DefaultButtonFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // A focused push button answers Enter itself, as buttons do on the classic desktop.
    if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        focused && focused != m_button) {
        if (focused->isEnabled()) focused->click();
        return true;
    }
    if (!m_button->isEnabled() || !m_button->isVisible()) return false;
    m_button->click();
    return true;
}
