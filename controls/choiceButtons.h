// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QAccessible>
#include <QCheckBox>
#include <QRadioButton>

// Screen readers learn of every change of the mark, also one made by code (a page's
// clear routine), which Qt announces only for some of them.
inline void announceCheckedState(QAbstractButton *button)
{
    QObject::connect(button, &QAbstractButton::toggled, button, [button] {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(button, changed);
        QAccessible::updateAccessibility(&event);
    });
}

// Radio buttons and check boxes as the classic desktop has them: a press anywhere in the
// control's rectangle counts, not only on its mark and caption. Everything else, the
// events and their order included, is Qt's own.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit RadioButton(QWidget *parent = nullptr) : QRadioButton(parent)
    {
        announceCheckedState(this);
    }

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr) : QCheckBox(parent) { announceCheckedState(this); }

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
