// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/focusFrame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace
{
// A transparent sheet over the focused control, drawing the focus rectangle on top of
// everything the control draws (its viewport included). It takes no input.
class FocusSheet : public QWidget
{
public:
    FocusSheet() : QWidget(nullptr)
    {
        setObjectName(QStringLiteral("FocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Shows the frame over `control`, or hides it (keeping its place) for none.
    void follow(QWidget *control)
    {
        if (m_control) m_control->removeEventFilter(this);
        m_control = control;
        if (!control) {
            hide();
            return;
        }
        setParent(control);
        control->installEventFilter(this);
        place();
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control && event->type() == QEvent::Resize) place();
        // A child added later (a viewport laid anew) must not cover the frame.
        if (watched == m_control && event->type() == QEvent::ChildAdded) raise();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_control) return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(m_control);
        // Inside the control's border, as buttons draw it inside theirs.
        const int inset = qobject_cast<QLineEdit *>(m_control) ? 2 : 3;
        option.rect = rect().adjusted(inset, inset, -inset, -inset);
        option.backgroundColor = m_control->palette().color(QPalette::Base);
        m_control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_control);
    }

private:
    void place() { setGeometry(m_control->rect()); }

    QPointer<QWidget> m_control;
};
} // namespace

bool takesFocusFrame(const QWidget *widget)
{
    // Buttons, answers and lists draw their own; the board draws its cursor.
    return qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractScrollArea *>(widget) ||
           qobject_cast<const QLabel *>(widget) || qobject_cast<const QGroupBox *>(widget) ||
           widget->metaObject() == &QFrame::staticMetaObject;
}

void installFocusFrames()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The sheet lives inside the control it last framed and goes with it; a new one is
    // made when needed.
    static QPointer<FocusSheet> sheet;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        const bool framed = now && takesFocusFrame(now);
        if (!sheet && !framed) return;
        if (!sheet) sheet = new FocusSheet;
        sheet->follow(framed ? now : nullptr);
    });
}
