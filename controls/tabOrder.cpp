// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/tabOrder.h"

#include <QWidget>

int tabOrderNumber(const QWidget *control)
{
    const QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent) return -1;
    int number = 0;
    for (const QWidget *w = parent->nextInFocusChain(); w != parent; w = w->nextInFocusChain()) {
        if (w->parentWidget() != parent) continue;
        if (w == control) return number;
        ++number;
    }
    return -1;
}
