// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Where the windows open, measured under a real window manager: the main window centred on
// the desktop and the About window centred over the main window, both by their outer
// frames, and shown at that place from the start rather than moved there once framed.
// Runs through underWindowManager.sh, which starts an X server and openbox for it.

#include "tests/testSupport.h"

#include "app/AboutFormUnit.h"
#include "app/MainFormUnit.h"
#include "controls/windowFrame.h"

#include <QApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

bool windowManagerRuns()
{
    xcb_connection_t *c = connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, rootWindow(),
                                                atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                                                0, 1),
                               nullptr),
        &std::free);
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

// Takes one feature out of the window manager's list of supported ones while it lives.
class NotSupported
{
public:
    explicit NotSupported(const char *feature)
    {
        xcb_connection_t *c = connection();
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, rootWindow(), m_list, XCB_ATOM_ATOM, 0, 4096), nullptr),
            &std::free);
        if (!reply) return;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        m_all.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
        std::vector<xcb_atom_t> rest;
        for (xcb_atom_t a : m_all)
            if (a != atom(feature)) rest.push_back(a);
        write(rest);
    }
    ~NotSupported() { write(m_all); }

private:
    void write(const std::vector<xcb_atom_t> &atoms)
    {
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, rootWindow(), m_list,
                            XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
        xcb_flush(connection());
    }
    const xcb_atom_t m_list = atom("_NET_SUPPORTED");
    std::vector<xcb_atom_t> m_all;
};

QRect desktop()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Waits until the window manager has framed the window and the frame stands where
// `place` puts a frame of its size.
bool settlesAt(QWidget *window, const FramePlace &place)
{
    if (!QTest::qWaitFor([&] { return !currentFrameMargins(window).isNull(); })) return false;
    return QTest::qWaitFor([&] {
        const QRect frame = outerFrame(window);
        return frame.topLeft() == place(frame.size());
    });
}

QString describe(const QWidget *window, const QRect &mappedAt)
{
    return QStringLiteral("frame %1,%2 %3x%4, client %5,%6 (mapped at %7,%8)")
        .arg(outerFrame(window).x())
        .arg(outerFrame(window).y())
        .arg(outerFrame(window).width())
        .arg(outerFrame(window).height())
        .arg(window->geometry().x())
        .arg(window->geometry().y())
        .arg(mappedAt.x())
        .arg(mappedAt.y());
}

// Records where a window's client area stood when it was shown (before the window
// manager mapped it), and its frame then.
class ShownAt : public QObject
{
public:
    explicit ShownAt(QWidget *window) { window->installEventFilter(this); }
    QList<QRect> places;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) places << static_cast<QWidget *>(watched)->geometry();
        return false;
    }
};
} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QVERIFY(noWindowLeft()); }
    void mainWindowOpensCentredByItsFrame_data();
    void mainWindowOpensCentredByItsFrame();
    void aboutOpensCentredOverTheMainWindow();
    void aWindowManagerThatCannotTellIsCorrectedOnceFramed();
};

void TestPlacement::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTRY_VERIFY2(windowManagerRuns(), "no window manager on this display");
}

void TestPlacement::mainWindowOpensCentredByItsFrame_data()
{
    // The window manager's framing used to race with the placement: it differed from one
    // start to the next, so the start is made several times.
    QTest::addColumn<int>("start");
    for (int start = 1; start <= 3; ++start)
        QTest::addRow("start %d", start) << start;
}

void TestPlacement::mainWindowOpensCentredByItsFrame()
{
    TMainForm form;
    form.show();
    // The place Qt asked for before the window was mapped: the window opens there.
    const QRect mappedAt = form.geometry();
    const FramePlace centred = [](QSize outer) { return centredIn(desktop(), outer); };
    QVERIFY2(settlesAt(&form, centred), qPrintable(describe(&form, mappedAt)));
    const QRect frame = outerFrame(&form);
    // A real frame: a title bar above, borders no wider than it.
    QVERIFY(form.geometry().top() - frame.top() >= 10);
    QVERIFY(frame.width() > form.width());
    // Centred: equal room on both sides, one pixel more on the far side for an odd
    // difference.
    const int left = frame.left() - desktop().left(), right = desktop().right() - frame.right();
    const int top = frame.top() - desktop().top(), bottom = desktop().bottom() - frame.bottom();
    QVERIFY2(right - left == 0 || right - left == 1, qPrintable(describe(&form, mappedAt)));
    QVERIFY2(bottom - top == 0 || bottom - top == 1, qPrintable(describe(&form, mappedAt)));
    // No jump: the window was mapped where it now stands.
    QCOMPARE(form.geometry(), mappedAt);
}

void TestPlacement::aboutOpensCentredOverTheMainWindow()
{
    TMainForm form;
    QVERIFY(showActive(&form));
    QVERIFY(settlesAt(&form, [](QSize outer) { return centredIn(desktop(), outer); }));
    TAboutForm *about = form.AboutForm;
    ShownAt shown(about);

    // The first opening (its frame unknown before) and one after the main window moved.
    for (const QPoint mainAt : {QPoint(), QPoint(40, 30)}) {
        if (!mainAt.isNull()) {
            form.move(mainAt);
            QTRY_COMPARE(outerFrame(&form).topLeft(), mainAt);
        }
        const QRect over = outerFrame(&form);
        const FramePlace overMain = [over](QSize outer) { return aboutFormPosition(over, outer); };
        // Measured while the About window is open; it closes itself then.
        bool settled = false;
        QString where;
        QRect frame, client;
        QTimer::singleShot(0, about, [&] {
            settled = settlesAt(about, overMain);
            where = describe(about, shown.places.value(0));
            frame = outerFrame(about);
            client = about->geometry();
            about->reject();
        });
        form.ClickAboutExecute(nullptr);
        QVERIFY2(settled, qPrintable(where));
        QCOMPARE(shown.places.size(), 1);
        QVERIFY(frame.size() != client.size());
        const QPoint offset = frame.center() - over.center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, qPrintable(where));
        // No jump: it opened where it stands.
        QCOMPARE(client, shown.places.takeFirst());
    }
}

void TestPlacement::aWindowManagerThatCannotTellIsCorrectedOnceFramed()
{
    // This window manager, as far as the program can tell, cannot say the frame in
    // advance: the window opens placed as if it had none, and is moved once, when its real
    // frame is known, to stand centred all the same.
    const NotSupported hidden("_NET_REQUEST_FRAME_EXTENTS");
    QWidget window;
    window.resize(300, 200);
    window.winId();
    QCOMPARE(expectedFrameMargins(&window), std::nullopt);

    const FramePlace centred = [](QSize outer) { return centredIn(desktop(), outer); };
    placeOuterFrame(&window, centred);
    const QRect guessed = window.geometry();
    QCOMPARE(guessed, QRect(centredIn(desktop(), window.size()), window.size()));
    window.show();
    QVERIFY2(settlesAt(&window, centred), qPrintable(describe(&window, guessed)));
    QVERIFY(window.geometry() != guessed);
}

TARVELO_TEST_MAIN(TestPlacement)
#include "wm_placement.moc"
