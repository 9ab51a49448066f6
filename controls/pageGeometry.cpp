// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/pageGeometry.h"

#include <QEvent>
#include <QWidget>

void centreInPage(const QWidget *page, QWidget *control)
{
    control->move(centredOffset(page->width(), control->width()),
                  centredOffset(page->height(), control->height()));
}

namespace
{
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void onResize(QWidget *widget, std::function<void()> handler)
{
    new ResizeWatcher(widget, std::move(handler));
}
