// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Start-up figure: time from the start of main() to the first painted main window.
// Run under a display (e.g. xvfb-run -a bench_startup) from the folder of the task texts;
// time the whole process and its peak memory from outside (e.g. /usr/bin/time -v).
// `bench_startup plain` shows a plain Qt window of the same size instead, the figure to
// compare with.

#include "app/MainFormUnit.h"
#include "app/appSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace
{
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock) : m_clock(clock) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [this] {
                std::printf("first painted window after %.1f ms\n", m_clock.nsecsElapsed() / 1e6);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
    bool m_seen = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    setUpApplication();
    FirstPaint firstPaint(clock);
    if (argc > 1 && qstrcmp(argv[1], "plain") == 0) {
        QWidget plain;
        plain.resize(632, 455); // about the main window's size, menu bar included
        plain.installEventFilter(&firstPaint);
        plain.show();
        return app.exec();
    }
    TMainForm form;
    form.installEventFilter(&firstPaint);
    form.show();
    return app.exec();
}
