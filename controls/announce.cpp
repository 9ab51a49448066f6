// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/announce.h"

#include <QAccessible>

AnnouncementArea::AnnouncementArea(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("Announcement"));
    // Never drawn and never in the way: it exists for screen readers only.
    setAttribute(Qt::WA_DontShowOnScreen);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void announce(QWidget *anyWidget, const QString &message)
{
    if (!anyWidget || message.isEmpty()) return;
    QWidget *window = anyWidget->window();
    auto *area = window->findChild<AnnouncementArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (!area) area = new AnnouncementArea(window);
    area->setAccessibleName(message);
    if (!QAccessible::isActive()) return;
    // The new name first, so that a reader that keeps names learns it; then the
    // notification "appears", which is what Orca speaks.
    QAccessibleEvent renamed(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(area, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
