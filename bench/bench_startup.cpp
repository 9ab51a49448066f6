// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Start-up figures: the work from launch to the first painted main window, against a minimal
// Qt window (a menu, a label and a button) built in the same program:
// - instructions executed, counted by valgrind's callgrind (the same count on a busy or a
//   quiet machine);
// - wall-clock time from launch to the first paint (median of several runs) and the CPU time
//   of the process by then;
// - peak resident memory at the first paint (the introduction page on screen).
// Each is printed with its ratio to the minimal window and the goal for that ratio.
//
// Run under a display from the folder of the task texts, e.g. in build/bin:
//   xvfb-run -a ./bench_startup
// (or `cmake --build build --target bench_startup_callgrind`). The callgrind profiles are
// kept beside it as callgrind.out.tarvelo and callgrind.out.minimal; where the instructions
// go: `callgrind_annotate --inclusive=yes callgrind.out.tarvelo | head -60`.
//
// `bench_startup tarvelo` and `bench_startup minimal` start one window, print its figures at
// the first paint and end at once, without tearing anything down: the runs measured above.

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "bench/benchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace
{
constexpr int WallRuns = 7;
constexpr double InstructionGoal = 1.3;
constexpr double TimeGoal = 1.15;
constexpr double MemoryGoal = 1.15;

// At the end of the first paint of the watched window: prints the figures of this process
// and ends it at once, so that nothing after the first paint is counted.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the whole window is painted and flushed, not at its first widget.
            QTimer::singleShot(0, [] {
                std::printf("cpu-ms %.1f\npeak-kib %ld\n", cpuMs(), peakMemoryKiB());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The window to compare with: what any Qt program with a menu, a label and a button does.
class MinimalWindow : public QMainWindow
{
public:
    MinimalWindow()
    {
        QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
        file->addAction(QStringLiteral("Начать обучение"));
        file->addSeparator();
        file->addAction(QStringLiteral("Выход"), this, &QWidget::close);
        menuBar()->addMenu(QStringLiteral("&Справка"))->addAction(QStringLiteral("О программе..."));
        auto *client = new QWidget(this);
        auto *layout = new QVBoxLayout(client);
        layout->addWidget(
            new QLabel(QStringLiteral("Ознакомься с чертежом на левой панели"), client));
        layout->addWidget(new QPushButton(QStringLiteral("Начать обучение"), client), 0,
                          Qt::AlignHCenter);
        setCentralWidget(client);
        resize(632, 434 + menuBar()->sizeHint().height()); // the main window's size
    }
};

int showWindow(int argc, char *argv[], bool minimal)
{
    QApplication app(argc, argv);
    setUpApplication();
    FirstPaint firstPaint;
    QWidget *window =
        minimal ? static_cast<QWidget *>(new MinimalWindow) : static_cast<QWidget *>(new TMainForm);
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}

// --- the driver: runs both windows and compares them --------------------------------------

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

std::optional<Run> runWindow(const QString &mode)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), {mode});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
    Run run;
    run.wallMs = clock.nsecsElapsed() / 1e6;
    const QString out = QString::fromLatin1(process.readAllStandardOutput());
    static const QRegularExpression cpu(QStringLiteral("cpu-ms ([0-9.]+)"));
    static const QRegularExpression peak(QStringLiteral("peak-kib (\\d+)"));
    run.cpuMs = cpu.match(out).captured(1).toDouble();
    run.peakMiB = peak.match(out).captured(1).toDouble() / 1024;
    return run;
}

// Instructions executed by `mode` from launch to its first paint, counted by callgrind; the
// profile is kept in callgrind.out.<mode>. 0 if valgrind is missing or the run failed.
double countInstructions(const QString &mode)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) return 0;
    const QString profile = QStringLiteral("callgrind.out.") + mode;
    QProcess process;
    process.start(valgrind, {QStringLiteral("--tool=callgrind"),
                             QStringLiteral("--callgrind-out-file=") + profile,
                             QCoreApplication::applicationFilePath(), mode});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) return 0;
    QFile file(profile);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression totals(QStringLiteral("^(?:summary|totals): (\\d+)"),
                                           QRegularExpression::MultilineOption);
    return totals.match(QString::fromLatin1(file.readAll())).captured(1).toDouble();
}

void printRatio(const char *what, double program, double minimal, const char *unit, double goal)
{
    const double ratio = minimal > 0 ? program / minimal : 0;
    std::printf("%-34s %10.1f %-4s %10.1f %-4s  %5.2f x  (goal %.2f x: %s)\n", what, program, unit,
                minimal, unit, ratio, goal, ratio <= goal ? "met" : "NOT met");
}

int compare()
{
    std::printf("Start-up to the first painted window: Tarvelo against a minimal Qt window\n");
    std::printf("%-34s %15s %15s  %s\n", "", "Tarvelo", "minimal", "ratio");

    const double program = countInstructions(QStringLiteral("tarvelo"));
    const double minimal = countInstructions(QStringLiteral("minimal"));
    if (program > 0 && minimal > 0)
        printRatio("instructions (callgrind)", program / 1e6, minimal / 1e6, "M", InstructionGoal);
    else
        std::printf("instructions: not counted (is valgrind installed?)\n");

    // Interleaved, so that a busy moment of the machine hits both alike.
    QList<double> wall[2], cpu[2], peak[2];
    for (int round = 0; round < WallRuns; ++round) {
        for (int k = 0; k < 2; ++k) {
            const auto run =
                runWindow(k == 0 ? QStringLiteral("tarvelo") : QStringLiteral("minimal"));
            if (!run) {
                std::printf("a window did not start; is there a display?\n");
                return 1;
            }
            wall[k] << run->wallMs;
            cpu[k] << run->cpuMs;
            peak[k] << run->peakMiB;
        }
    }
    printRatio("time to first paint (wall, median)", median(wall[0]), median(wall[1]), "ms",
               TimeGoal);
    printRatio("CPU time to first paint (median)", median(cpu[0]), median(cpu[1]), "ms", TimeGoal);
    printRatio("peak memory at first paint", median(peak[0]), median(peak[1]), "MiB", MemoryGoal);
    if (program > 0)
        std::printf("\nWhere the instructions go: callgrind_annotate --inclusive=yes "
                    "callgrind.out.tarvelo | head -60\n");
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "tarvelo") == 0) return showWindow(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "minimal") == 0) return showWindow(argc, argv, true);
    QCoreApplication app(argc, argv);
    return compare();
}
