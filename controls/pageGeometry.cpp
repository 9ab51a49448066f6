// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/pageGeometry.h"

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

// Places controls in pages, scrolls children into view and reports resizes. Centring is computed
// once per call, so a caller must repeat it when sizes change, for instance from an onResize
// handler.
void centreInPage(const QWidget *page, QWidget *control)
{
    control->move(centredOffset(page->width(), control->width()),
                  centredOffset(page->height(), control->height()));
}

void ensureWhollyVisible(QScrollArea *area, QWidget *child)
{
    QWidget *content = area->widget();
    // mapTo needs an ancestor, so an empty area, a stranger or the content widget itself is left
    // alone.
    if (!content || !content->isAncestorOf(child)) return;
    constexpr int Margin = 4;
    const QRect rect(child->mapTo(content, QPoint(0, 0)), child->size());
    // A margin of half the size around the centre asks for the whole rectangle; a child
    // larger than the viewport keeps its top left corner in view.
    const QSize view = area->viewport()->size();
    // A 21-pixel cell at x 200 gives margin 14 around centre 210, so 196 to 224 is shown; the cap
    // at half the view stops the margins exceeding it.
    const int xMargin = qMin(rect.width() / 2 + Margin, view.width() / 2);
    const int yMargin = qMin(rect.height() / 2 + Margin, view.height() / 2);
    const QPoint anchor =
        rect.width() + 2 * Margin <= view.width() && rect.height() + 2 * Margin <= view.height()
            ? rect.center()
            : rect.topLeft() + QPoint(xMargin, yMargin);
    area->ensureVisible(anchor.x(), anchor.y(), xMargin, yMargin);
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
        // The widget already has its new size, but its own resizeEvent runs only after the
        // handler.
        if (event->type() == QEvent::Resize) m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

void onResize(QWidget *widget, std::function<void()> handler)
{
    // Owned by the widget; repeated calls add handlers, not replace them.
    new ResizeWatcher(widget, std::move(handler));
}
