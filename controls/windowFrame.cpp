// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/windowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qtguiglobal.h>

#if defined(TARVELO_X11_FRAMES) && QT_CONFIG(xcb)
#include <QDeadlineTimer>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#define TARVELO_ASK_X11 1
#endif

namespace
{
// Half of a signed difference, rounded down: -1 / 2 gives -1, not 0.
constexpr int halfDown(int difference)
{
    return difference < 0 && difference % 2 != 0 ? difference / 2 - 1 : difference / 2;
}

#ifdef TARVELO_ASK_X11
// How long the window manager may take to answer; it answers at once, this is for a busy
// machine. A window manager that does not know the request is not asked at all.
constexpr int AnswerTimeoutMs = 250;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The four frame extents (left, right, top, bottom) the window manager has put on `window`.
std::optional<QMargins> frameExtentsProperty(xcb_connection_t *c, xcb_window_t window,
                                             xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool windowManagerSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == request) return true;
    return false;
}

std::optional<QMargins> askWindowManager(QWidget *window)
{
    // Only the X11 platform's own connection: the offscreen platform offers the same
    // interface without one.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    xcb_connection_t *c = x11->connection();
    if (!c) return std::nullopt;
    const auto id = xcb_window_t(window->winId()); // creates the window, still unmapped
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE) return std::nullopt;
    // A window shown before keeps the extents its frame had.
    if (auto known = frameExtentsProperty(c, id, extents)) return known;

    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    if (!tree || !windowManagerSupports(c, tree->root, request)) return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    // Qt's own thread reads the connection's events, so the answer, a property on the
    // window, is looked for rather than waited for.
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    do {
        if (auto answer = frameExtentsProperty(c, id, extents)) return answer;
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}
#endif

// Checks the place once the window manager has framed the window, and moves it once if
// the frame turned out other than expected. Lives until then, or until the window hides.
// The window manager frames a window before it first shows it, so the first exposure is the
// moment to look; a frame that changes the client's place also brings a move.
class FrameCheck : public QObject
{
public:
    FrameCheck(QWidget *window, FramePlace place)
        : QObject(window), m_window(window), m_handle(window->windowHandle()),
          m_place(std::move(place))
    {
        m_window->installEventFilter(this);
        if (m_handle) m_handle->installEventFilter(this);
    }

    void finish()
    {
        if (m_done) return;
        m_done = true;
        m_window->removeEventFilter(this);
        if (m_handle) m_handle->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done) return false;
        if (watched == m_window && event->type() == QEvent::Hide)
            finish();
        else if ((watched == m_handle && event->type() == QEvent::Expose) ||
                 (watched == m_window && event->type() == QEvent::Move))
            check();
        return false;
    }

private:
    void check()
    {
        const QMargins frame = currentFrameMargins(m_window);
        if (!m_window->isVisible() || frame.isNull()) return;
        const QPoint wanted = m_place(m_window->size().grownBy(frame));
        finish();
        if (outerFrame(m_window).topLeft() != wanted)
            m_window->setGeometry(
                QRect(wanted + QPoint(frame.left(), frame.top()), m_window->size()));
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    FramePlace m_place;
    bool m_done = false;
};
} // namespace

std::optional<QMargins> expectedFrameMargins(QWidget *window)
{
    if (window->isVisible()) {
        const QMargins now = currentFrameMargins(window);
        if (!now.isNull()) return now;
    }
#ifdef TARVELO_ASK_X11
    return askWindowManager(window);
#else
    return std::nullopt;
#endif
}

void placeOuterFrame(QWidget *window, const FramePlace &place, QMargins fallback)
{
    // Only the latest placement is checked: one asked again replaces the one before.
    for (QObject *child : window->children())
        if (auto *check = dynamic_cast<FrameCheck *>(child)) check->finish();
    window->winId(); // the check below watches the native window
    const QMargins frame = expectedFrameMargins(window).value_or(fallback);
    const QPoint frameAt = place(window->size().grownBy(frame));
    // Placed by its client area, which the window manager keeps where it is and frames;
    // Qt would take a move() of a window not yet framed for the place of its client area
    // or of its frame, depending on whether the native window exists yet.
    window->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), window->size()));
    new FrameCheck(window, place);
}

QMargins currentFrameMargins(const QWidget *window)
{
    // The native window's, which Qt asks anew after each change the window manager
    // reports; the widget keeps its own copy, which can lag behind.
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect outerFrame(const QWidget *window)
{
    return window->geometry().marginsAdded(currentFrameMargins(window));
}

QPoint centredIn(const QRect &area, QSize outer)
{
    return {area.left() + halfDown(area.width() - outer.width()),
            area.top() + halfDown(area.height() - outer.height())};
}

QRect fittedInto(const QRect &area, const QRect &outer)
{
    QRect fitted(outer.topLeft(), outer.size().boundedTo(area.size()));
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

namespace
{
// A frame the window manager draws is seldom wider than this; only a window this close to
// the size of the screen is worth asking the window manager about its frame.
constexpr int LargestLikelyFrame = 64;

class WithinScreenFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip || window->windowType() == Qt::SplashScreen)
            return false;
        const QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
        if (!screen) screen = window->screen();
        if (!screen) return false;
        const QRect area = screen->availableGeometry();
        // Only a window larger than the area is changed: one that fits keeps the place it
        // was given, by the lesson or by the user.
        const QSize room = area.size() - QSize(LargestLikelyFrame, LargestLikelyFrame);
        const QSize client = window->size();
        if (client.width() <= room.width() && client.height() <= room.height()) return false;
        const QMargins frame = expectedFrameMargins(window).value_or(QMargins());
        const QRect outer = window->geometry().marginsAdded(frame);
        if (outer.width() <= area.width() && outer.height() <= area.height()) return false;
        window->setGeometry(fittedInto(area, outer).marginsRemoved(frame));
        return false;
    }
};
} // namespace

void keepWindowsWithinScreen()
{
    qApp->installEventFilter(new WithinScreenFilter(qApp));
}
