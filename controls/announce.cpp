// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/announce.h"

#include <QAccessible>
#include <QEvent>
#include <QTimer>

#include <utility>

// Speaks messages to screen readers through one hidden child widget per window. announce finds or
// creates that child, renames it and sends the accessibility events; announceOnFocus calls it from
// an event filter at each focus. Separately, whenScreenReaderListens holds a piece of work until
// accessibility becomes active. The helper objects are children of the widget or context given,
// which deletes them.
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
    // Direct children only: a dialog nested under this window may have an area of its own, which a
    // recursive search could return.
    auto *area = window->findChild<AnnouncementArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (!area) area = new AnnouncementArea(window);
    area->setAccessibleName(message);
    // The name is set before this test, so message() gives the latest text even with no reader
    // active.
    if (!QAccessible::isActive()) return;
    // The new name first, so that a reader that keeps names learns it; then the
    // notification "appears", which is what Orca speaks.
    QAccessibleEvent renamed(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(area, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

namespace
{
class FocusSayer : public QObject
{
public:
    FocusSayer(QWidget *control, std::function<QString()> text)
        : QObject(control), m_text(std::move(text))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is asked for at each focus, so it can follow the control's current state.
        if (event->type() == QEvent::FocusIn) announce(static_cast<QWidget *>(watched), m_text());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QString()> m_text;
};

class ReaderObserver : public QObject, public QAccessible::ActivationObserver
{
public:
    ReaderObserver(QObject *context, std::function<void()> work)
        : QObject(context), m_work(std::move(work))
    {
        QAccessible::installActivationObserver(this);
    }
    ~ReaderObserver() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        // The observer outlives this call until the timer has run, so a reader going off and on
        // again meanwhile must not queue the work twice.
        if (!active || m_started) return;
        m_started = true;
        // With this object as the timer's context, the work is dropped if the context dies first.
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
    }

private:
    std::function<void()> m_work;
    bool m_started = false;
};
} // namespace

void announceOnFocus(QWidget *control, std::function<QString()> text)
{
    new FocusSayer(control, std::move(text));
}

void whenScreenReaderListens(QObject *context, std::function<void()> work)
{
    auto *observer = new ReaderObserver(context, std::move(work));
    // Observers hear only of changes, so a reader already active is reported by hand.
    if (QAccessible::isActive()) observer->accessibilityActiveChanged(true);
}
