// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Class folder figures:
//   1. a folder of 10,000 records opened and summed (table rows, chart, pattern picture,
//      CSV): time and the growth of peak memory (goal under 2 s and 100 MB);
//   2. one record written to a local folder (goal under 5 ms);
//   3. the pass pattern of a step with a class folder set against none: the writing is off
//      the GUI thread, so the two should not differ visibly.
// Run in build/bin (the task texts), offscreen or under a display:
//   QT_QPA_PLATFORM=offscreen bench_class [folder for scratch files, default /tmp]

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "bench/benchSupport.h"
#include "classroom/classFolder.h"
#include "classroom/classLesson.h"
#include "classroom/classSummary.h"
#include "classroom/pupilNameDialog.h"
#include "classroom/recordWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Peak resident memory of the process so far, in MB.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

PupilRecord sample(int i)
{
    PupilRecord r;
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 30;
    r.pupil = QStringLiteral("Ученик %1").arg(i);
    r.login = QStringLiteral("pupil%1").arg(i);
    r.machine = QStringLiteral("lab-%1").arg(i % 30);
    r.version = QStringLiteral("0.1a");
    r.started = QDateTime::currentDateTime();
    r.updated = r.started;
    r.step = ResultsStep;
    for (int s = 0; s < StepCount; ++s)
        r.steps[size_t(s)] = StepRecord{1 + (i + s) % 3, (i + s) % 5 == 0, 30.5, true};
    for (int k = 0; k < 20; ++k)
        r.drawing << pattern::Line{QPoint(k % 18, k / 2), QPoint(k % 18 + 1, k / 2),
                                   k % 3 == 0 ? pattern::LineKind::Fold
                                              : pattern::LineKind::Contour};
    PatternResult check{QStringLiteral("почти верно"), 70 + i % 30, {}};
    for (int k = 0; k < 40; ++k)
        check.lines << CheckedLine{{QPoint(k % 10, k / 10), QPoint(k % 10 + 1, k / 10)},
                                   LineResult(k % 4)};
    r.pattern = check;
    return r;
}

// Seconds per step of the pass pattern, over `lessons` whole lessons.
double stepMicroseconds(int lessons)
{
    TMainForm form;
    form.show();
    std::vector<double> times;
    for (int lesson = 0; lesson < lessons; ++lesson) {
        // The name dialog, when there is one, is answered at once.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<PupilNameDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        form.StartExecute(nullptr);
        for (int step = 1; step < 12; ++step) {
            QElapsedTimer clock;
            clock.start();
            form.passStep();
            times.push_back(clock.nsecsElapsed() / 1e3);
            QCoreApplication::processEvents();
        }
    }
    if (form.classLesson()) form.classLesson()->writer()->waitIdle(10000);
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    ApplicationArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    setUpApplication();
    QTemporaryDir scratch(QString::fromLocal8Bit(argc > 1 ? argv[1] : "/tmp") +
                          QStringLiteral("/bench_class-XXXXXX"));
    const QString folder = scratch.filePath(QStringLiteral("7b"));
    QDir().mkpath(folder);

    // 1. Ten thousand records.
    for (int i = 0; i < 10000; ++i) {
        const PupilRecord r = sample(i);
        writeFileAtomically(folder, recordFileName(r.run), recordToJson(r));
    }
    const double peakBefore = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    ClassFolderReader reader(folder);
    const ClassSnapshot snapshot = reader.scan();
    const QDateTime now = QDateTime::currentDateTime();
    qint64 marks = 0;
    for (const ClassRun &run : snapshot.runs)
        marks += runRow(run, now).mark;
    const auto steps = stepStats(snapshot.runs);
    const PatternStats pattern = patternStats(snapshot.runs);
    const QByteArray csv = classCsv(snapshot.runs);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double peakAfter = peakMegabytes();
    clock.restart();
    const ClassSnapshot again = reader.scan();
    const double rescanMs = clock.nsecsElapsed() / 1e6;
    std::printf("10,000 records opened and summed: %.0f ms (goal < 2000), peak memory +%.1f MB "
                "(goal < 100; %.1f MB in all); %lld runs, %lld notes, mean mark %.1f, %lld key "
                "lines, CSV %lld bytes, help share on step 1 %.2f\n",
                openMs, peakAfter - peakBefore, peakAfter,
                static_cast<long long>(snapshot.runs.size()),
                static_cast<long long>(snapshot.notes.size()),
                double(marks) / qMax<qsizetype>(1, snapshot.runs.size()),
                static_cast<long long>(pattern.keyLines.size()), static_cast<long long>(csv.size()),
                steps[0].helpShare);
    std::printf("the same folder scanned again, nothing changed: %.0f ms (%lld runs)\n", rescanMs,
                static_cast<long long>(again.runs.size()));

    // 2. One record written.
    const QString one = scratch.filePath(QStringLiteral("one"));
    QDir().mkpath(one);
    PupilRecord r = sample(1);
    std::vector<double> writes;
    for (int i = 0; i < 200; ++i) {
        ++r.revision;
        clock.restart();
        writeFileAtomically(one, recordFileName(r.run), recordToJson(r));
        writes.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("one record written (%lld bytes, local folder): median %.2f ms, slowest %.2f ms "
                "(goal < 5)\n",
                static_cast<long long>(recordToJson(r).size()), median(writes),
                *std::max_element(writes.begin(), writes.end()));

    // 3. A step with and without a class folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, scratch.filePath("etc"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath("home"));
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    const double without = stepMicroseconds(20);
    QDir().mkpath(scratch.filePath(QStringLiteral("etc/tarvelo")));
    QFile conf(scratch.filePath(QStringLiteral("etc/tarvelo/tarvelo.conf")));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral("[class]\nfolder=%1\n").arg(one).toUtf8());
    conf.close();
    const double with = stepMicroseconds(20);
    std::printf("a step passed (median over 220): %.0f us without a class folder, %.0f us with "
                "one (x%.2f)\n",
                without, with, with / qMax(1.0, without));
    return 0;
}
