// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/focusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace
{
// Draws a frame around the control that has the keyboard focus in one window. Every focus change
// in the application reaches follow(), which picks the control to mark, or none, and place() then
// lays the ring over it or hides the ring. Event filters on that control and on the window bring
// place() back when geometry or visibility changes. The ring is a child of the window, which owns
// it.
constexpr int Width = 2;
constexpr int Gap = 1;

class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget *window) : QWidget(window), m_window(window)
    {
        setObjectName(QStringLiteral("FocusRing"));
        // The ring's rectangle covers the whole control, so clicks must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { follow(now); });
        window->installEventFilter(this);
    }

protected:
    // A filter sees an event before its target does, so for the window place() is queued to run
    // after the new layout is applied.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Hide || event->type() == QEvent::Show))
            place();
        // The window laid out anew moves its controls' parents too.
        if (watched == m_window &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_window->palette().color(QPalette::WindowText), Width, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, 1, so that the 2-pixel stroke is not clipped at the
        // widget's edge.
        painter.drawRect(
            QRectF(rect()).adjusted(Width / 2.0, Width / 2.0, -Width / 2.0, -Width / 2.0));
    }

private:
    void follow(QWidget *now)
    {
        if (m_control) m_control->removeEventFilter(this);
        m_control = nullptr;
        // A control inside a scrolled area is ringed around the area, which does not clip.
        for (QWidget *up = now ? now->parentWidget() : nullptr; up && up != m_window;
             up = up->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
                if (area->viewport()->isAncestorOf(now) && area != now) now = area;
                break;
            }
        // After the loop `now` may be the area, whose own property then decides. The window is not
        // its own ancestor, so m_control is never the window and follow() cannot remove the
        // window's filter.
        if (now && m_window->isAncestorOf(now) && now->parentWidget() &&
            !now->property("drawsOwnFocus").toBool()) {
            m_control = now;
            now->installEventFilter(this);
        }
        place();
    }

    void place()
    {
        if (!m_control || !m_control->isVisible()) {
            hide();
            return;
        }
        // A child of the window itself, over everything: moved into another parent, it
        // would move in the window's focus chain.
        const int out = Width + Gap;
        // A 100 x 20 control at (10, 10) gets a 106 x 26 ring at (7, 7).
        setGeometry(QRect(m_control->mapTo(m_window, QPoint(0, 0)), m_control->size())
                        .adjusted(-out, -out, out, out));
        show();
        raise();
        update();
    }

    QWidget *m_window;
    QPointer<QWidget> m_control;
};
} // namespace

void showFocusRings(QWidget *window)
{
    // The ring is found by name even while hidden, so a repeated call adds no second one.
    if (!focusRing(window)) new FocusRing(window);
}

QWidget *focusRing(QWidget *window)
{
    return window->findChild<QWidget *>(QStringLiteral("FocusRing"));
}
