// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Help window figures: the work from the "Подсказка" click to the help page painted, against
// showing an empty modal dialog of the same size, as ratios:
// - the first opening of the run (the first help page and the window itself);
// - a page not read before, opened later in the run;
// - the same page opened again (help asked for twice on a step);
// and the peak memory of the whole program before and after help.
// Each is counted in instructions by valgrind's callgrind (the same count on a busy or a
// quiet machine), and timed in CPU and wall-clock time in runs without valgrind.
//
// Run under a display from the folder of the task texts and help pages, e.g. in build/bin:
//   xvfb-run -a ./bench_help
// (or `cmake --build build --target bench_help_callgrind`). `bench_help measure` makes one run
// and prints its times; under callgrind it also leaves a profile of every opening
// (callgrind.out.help.<n>, each headed by what it measured).

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "bench/benchSupport.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

namespace
{
constexpr double FirstGoal = 3.0;
constexpr double AgainGoal = 1.5;
constexpr int TimedRuns = 5;

// The help pages opened in the measured run: the first one, then each page not read before,
// twice in a row.
constexpr quint8 FirstPage = 1;
constexpr quint8 LaterPages[] = {2, 3, 4, 5, 6, 8, 9, 10};

struct Figure {
    double wall = 0;
    double cpu = 0;
};

// The time from `open` being called to the end of the first paint of `target`; `open`
// shows the modal `window`, which is closed as soon as `target` is painted. Under callgrind
// the instructions of the same span are dumped with the label `what`.
class PaintClock : public QObject
{
public:
    Figure measure(const char *what, QWidget *target, QDialog *window,
                   const std::function<void()> &open)
    {
        m_what = what;
        m_painted = false;
        m_window = window;
        target->installEventFilter(this);
        CALLGRIND_ZERO_STATS;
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
        CALLGRIND_DUMP_STATS_AT(m_what);
        QTimer::singleShot(0, m_window, &QDialog::reject);
        return true;
    }

private:
    QElapsedTimer m_clock;
    QDialog *m_window = nullptr;
    const char *m_what = "";
    bool m_painted = false;
    double m_cpuStart = 0;
    Figure m_figure;
};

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

// One run: prints "<what> <wall ms> <cpu ms>" for every opening, and the peak memory.
int measure(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    TMainForm form;
    waitPainted(&form);
    // Help is offered on step 1 after two wrong answers.
    form.StartExecute(nullptr);
    form.failStep();
    form.failStep();
    QPushButton *helpButton = form.TheoryFrame->helpButton();
    const double memoryBefore = (peakMemoryKiB() / 1024.0);

    PaintClock clock;
    const auto openHelp = [&](const char *what, quint8 step) {
        form.CurrentStep = step;
        THelpForm *help = form.HelpForm;
        const Figure figure =
            clock.measure(what, help->WebBrowser1->viewport(), help, [&] { helpButton->click(); });
        std::printf("%s %.3f %.3f\n", what, figure.wall, figure.cpu);
    };
    openHelp("help-first", FirstPage);
    for (const quint8 step : LaterPages) {
        openHelp("help-new", step);
        openHelp("help-again", step);
    }
    const double memoryAfter = (peakMemoryKiB() / 1024.0);

    // An empty modal dialog of the help window's size, measured after help, so that help
    // pays the costs of the process's first dialog.
    QDialog empty(&form);
    empty.resize(form.HelpForm->size());
    for (int round = 0; round <= int(std::size(LaterPages)); ++round) {
        const char *what = round == 0 ? "empty-first" : "empty-later";
        const Figure figure = clock.measure(what, &empty, &empty, [&] { empty.exec(); });
        std::printf("%s %.3f %.3f\n", what, figure.wall, figure.cpu);
    }
    std::printf("memory %.1f %.1f\n", memoryBefore, memoryAfter);
    return 0;
}

// --- the driver ---------------------------------------------------------------------------

// Figures of each opening by what it measured, over all the runs.
using Figures = std::map<QString, QList<Figure>>;

bool runMeasure(Figures &figures, QList<double> &memory)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("measure")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return false;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(u' ');
        if (fields.size() != 3) continue;
        if (fields[0] == QLatin1String("memory"))
            memory = {fields[1].toDouble(), fields[2].toDouble()};
        else
            figures[fields[0]] << Figure{fields[1].toDouble(), fields[2].toDouble()};
    }
    return true;
}

// Instructions of every opening, by what it measured, from one run under callgrind; empty if
// valgrind is missing or the run failed.
std::map<QString, QList<double>> countInstructions()
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) return {};
    const QString profile = QStringLiteral("callgrind.out.help");
    QDir here;
    for (const QString &old : here.entryList({profile + QStringLiteral(".*")}))
        here.remove(old);
    QProcess process;
    process.start(valgrind, {QStringLiteral("--tool=callgrind"),
                             QStringLiteral("--callgrind-out-file=") + profile,
                             QCoreApplication::applicationFilePath(), QStringLiteral("measure")});
    if (!process.waitForFinished(900000) || process.exitCode() != 0) return {};
    static const QRegularExpression trigger(
        QStringLiteral("^desc: Trigger: Client Request: (\\S+)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression totals(QStringLiteral("^(?:summary|totals): (\\d+)"),
                                           QRegularExpression::MultilineOption);
    std::map<QString, QList<double>> counts;
    for (const QString &name : here.entryList({profile + QStringLiteral(".*")})) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromLatin1(file.readAll());
        const auto what = trigger.match(text);
        if (what.hasMatch()) counts[what.captured(1)] << totals.match(text).captured(1).toDouble();
    }
    return counts;
}

void printRatio(const char *what, double help, double empty, const char *unit, double goal)
{
    const double ratio = empty > 0 ? help / empty : 0;
    std::printf("%-34s %9.2f %-3s %9.2f %-3s %6.2f x", what, help, unit, empty, unit, ratio);
    if (goal > 0) std::printf("  (goal %.1f x: %s)", goal, ratio <= goal ? "met" : "NOT met");
    std::printf("\n");
}

int compare()
{
    std::printf(
        "Help page painted after \"Подсказка\", against an empty dialog of the same size\n");
    std::printf("%-34s %13s %13s %8s\n", "", "help", "empty", "ratio");
    const auto counts = countInstructions();
    const auto count = [&](const char *what) {
        const auto found = counts.find(QLatin1String(what));
        return found == counts.end() ? 0.0 : median(found->second) / 1e6;
    };
    if (!counts.empty()) {
        std::printf("instructions (callgrind):\n");
        printRatio("  first opening", count("help-first"), count("empty-first"), "M", FirstGoal);
        printRatio("  a page not read before (median)", count("help-new"), count("empty-later"),
                   "M", 0);
        printRatio("  the same page again (median)", count("help-again"), count("empty-later"), "M",
                   AgainGoal);
    } else {
        std::printf("instructions: not counted (is valgrind installed?)\n");
    }

    Figures figures;
    QList<double> memory;
    for (int run = 0; run < TimedRuns; ++run) {
        if (!runMeasure(figures, memory)) {
            std::printf("the measuring run failed; is there a display?\n");
            return 1;
        }
    }
    const auto time = [&](const char *what, bool wall) {
        QList<double> values;
        for (const Figure &figure : figures[QLatin1String(what)])
            values << (wall ? figure.wall : figure.cpu);
        return median(values);
    };
    for (const bool wall : {false, true}) {
        std::printf("%s (median of %d runs):\n", wall ? "wall-clock time" : "CPU time", TimedRuns);
        printRatio("  first opening", time("help-first", wall), time("empty-first", wall), "ms",
                   FirstGoal);
        printRatio("  a page not read before", time("help-new", wall), time("empty-later", wall),
                   "ms", 0);
        printRatio("  the same page again", time("help-again", wall), time("empty-later", wall),
                   "ms", AgainGoal);
    }
    if (memory.size() == 2)
        std::printf("peak memory: before help %.1f MiB, after help %.1f MiB, ratio %.3f\n",
                    memory[0], memory[1], memory[1] / memory[0]);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "measure") == 0) return measure(argc, argv);
    QCoreApplication app(argc, argv);
    return compare();
}
