// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Help window figures: time from the "Подсказка" click to the help page painted, on the first
// opening and on later ones, each with a page not shown before, beside the time to show an
// empty modal dialog of the same size (first and later showing), as ratios; and the peak
// memory of the whole program before and after help. Times are wall clock and CPU time of
// the process: on a busy machine the CPU time is the steadier figure.
// Run under a display (e.g. xvfb-run -a bench_help) from the folder of the task texts and
// help pages; run it several times, a first opening happens once per process.

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace
{
// Milliseconds from `open` being called to the end of the first paint of `target`; `open`
// shows a modal window, which is closed as soon as `target` is painted.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figure {
    double wall = 0;
    double cpu = 0;
};

class PaintClock : public QObject
{
public:
    Figure measure(QWidget *target, QDialog *window, const std::function<void()> &open)
    {
        m_painted = false;
        m_window = window;
        target->installEventFilter(this);
        m_cpuStart = cpuMs();
        m_clock.start();
        open();
        target->removeEventFilter(this);
        return m_figure;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_painted) return false;
        m_painted = true;
        // Paint now, inside this call, to time the end of the paint, layout included.
        QCoreApplication::sendEvent(watched, event);
        m_figure = {m_clock.nsecsElapsed() / 1e6, cpuMs() - m_cpuStart};
        QTimer::singleShot(0, m_window, &QDialog::reject);
        return true;
    }

private:
    QElapsedTimer m_clock;
    QDialog *m_window = nullptr;
    bool m_painted = false;
    double m_cpuStart = 0;
    Figure m_figure;
};

// Peak resident memory of this process so far, in MiB (VmHWM).
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
}

Figure median(const QList<Figure> &figures)
{
    QList<double> wall, cpu;
    for (const Figure &figure : figures) {
        wall << figure.wall;
        cpu << figure.cpu;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return figures.isEmpty() ? Figure{} : Figure{wall.at(wall.size() / 2), cpu.at(cpu.size() / 2)};
}

void print(const char *what, const Figure &help, const Figure &empty)
{
    std::printf("%-28s help %6.1f ms, empty dialog %5.1f ms, ratio %5.2f   |   CPU: help %5.1f ms, "
                "empty dialog %5.1f ms, ratio %5.2f\n",
                what, help.wall, empty.wall, help.wall / empty.wall, help.cpu, empty.cpu,
                help.cpu / empty.cpu);
}

// Runs the event loop until `widget` has been painted once.
void waitPainted(QWidget *widget)
{
    QEventLoop loop;
    struct Quit : QObject {
        QEventLoop *loop;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) QTimer::singleShot(0, loop, &QEventLoop::quit);
            return false;
        }
    } quit;
    quit.loop = &loop;
    widget->installEventFilter(&quit);
    widget->show();
    loop.exec();
    widget->removeEventFilter(&quit);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    TMainForm form;
    waitPainted(&form);
    // Help is offered on step 1 after two wrong answers.
    form.StartExecute(nullptr);
    form.failStep();
    form.failStep();
    QPushButton *helpButton = form.TheoryFrame->ui.HelpButton;
    THelpForm *help = form.HelpForm;
    const double memoryBefore = peakMemoryMiB();

    PaintClock clock;
    const auto clickHelp = [&] { helpButton->click(); };
    const Figure helpFirst = clock.measure(help->WebBrowser1->viewport(), help, clickHelp);
    // Later openings, each on a step whose page has not been shown yet.
    QList<Figure> helpLater;
    for (const quint8 step : {2, 3, 4, 5, 6, 8, 9, 10}) {
        form.CurrentStep = step;
        helpLater << clock.measure(help->WebBrowser1->viewport(), help, clickHelp);
    }
    const double memoryAfter = peakMemoryMiB();

    // An empty modal dialog of the help window's size, measured after help, so that help
    // pays the costs of the process's first dialog.
    QDialog empty(&form);
    empty.resize(help->size());
    const auto showEmpty = [&] { empty.exec(); };
    const Figure emptyFirst = clock.measure(&empty, &empty, showEmpty);
    QList<Figure> emptyLater;
    for (int round = 0; round < helpLater.size(); ++round)
        emptyLater << clock.measure(&empty, &empty, showEmpty);

    print("first opening:", helpFirst, emptyFirst);
    print("later opening (median of 8):", median(helpLater), median(emptyLater));
    std::printf("peak memory: before help %.1f MiB, after help %.1f MiB, ratio %.3f\n",
                memoryBefore, memoryAfter, memoryAfter / memoryBefore);
    return 0;
}
