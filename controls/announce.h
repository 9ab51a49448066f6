// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>
#include <QWidget>

// The one way the program tells a screen reader of a change that a sighted pupil sees
// (an answer judged, help offered, a step reached, a line drawn, the report saved).
//
// Each window has one hidden announcement object with the role of a notification. An
// announcement gives it the message as its name and reports it shown: Orca speaks a
// notification as it appears, wherever the focus is, and keeps it in its list of
// notifications. A changed name alone is not spoken: Orca ignores name changes of labels
// and of objects without the focus, and Qt 6.4 sends the object itself as the new name,
// which Orca takes for an unchanged one.
class AnnouncementArea : public QWidget
{
    Q_OBJECT

public:
    explicit AnnouncementArea(QWidget *window);

    // The last message, for the tests.
    QString message() const { return accessibleName(); }
};

// Says `message` through the announcement object of `anyWidget`'s window (made on first
// use). An empty message says nothing.
void announce(QWidget *anyWidget, const QString &message);
