// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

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

// Says what `text` gives each time `control` gets the focus: for a line a screen reader
// does not read by itself when it is reached (a label taken by Tab).
void announceOnFocus(QWidget *control, std::function<QString()> text);

// Runs `work` once, as soon as the event loop is free, from the moment a screen reader
// listens (now or later); never if none does. For work that would otherwise be done while
// the reader is busy: a window made at once sends it a flood of events, and Orca drops
// what comes during a flood, the next announcement included. Tied to `context`'s life.
void whenScreenReaderListens(QObject *context, std::function<void()> work);
