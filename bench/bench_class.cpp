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
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <thread>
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
        r.steps[size_t(s)] =
            StepRecord{asksQuestion(s + 1) ? 1 + (i + s) % 3 : 0, (i + s) % 5 == 0, 30.5, true};
    // The key's pattern less a few of its lines, checked as the lesson checks it, so that
    // the teacher's side finds every record honest and checks each drawing again in full.
    QList<pattern::Line> drawing = pattern::boxKey().lines;
    for (int k = 0; k < i % 4; ++k)
        drawing.removeAt(k * 3 % drawing.size());
    r.drawing = drawing;
    r.pattern = patternResult(pattern::checkPattern(drawing));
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
    ClassSnapshot snapshot = reader.scan();
    // As the window does: every record judged, its pattern checked again.
    ContentChecks checks;
    RunHistory history;
    const double readMs = clock.nsecsElapsed() / 1e6;
    checkContents(snapshot.runs, checks);
    const double checkMs = clock.nsecsElapsed() / 1e6 - readMs;
    judgeRuns(snapshot.runs, configuredTrust(), &history);
    const QDateTime now = QDateTime::currentDateTime();
    qint64 marks = 0;
    for (const ClassRun &run : snapshot.runs)
        marks += runRow(run, now).mark;
    const auto steps = stepStats(snapshot.runs);
    const PatternStats pattern = patternStats(snapshot.runs);
    const QByteArray csv = classCsv(classMarks(snapshot.runs));
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double peakAfter = peakMegabytes();
    clock.restart();
    ClassSnapshot again = reader.scan();
    const double rescanMs = clock.nsecsElapsed() / 1e6;
    // The next reading judged again: checks of unchanged records are kept.
    clock.restart();
    checkContents(again.runs, checks);
    const double recheckMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    judgeRuns(again.runs, configuredTrust(), &history);
    const double rejudgeMs = clock.nsecsElapsed() / 1e6;
    int doubtful = 0;
    for (const ClassRun &run : again.runs)
        doubtful += run.verdict.doubtful();
    std::printf("10,000 records opened and summed: %.0f ms (goal < 2000), peak memory +%.1f MB "
                "(goal < 100; %.1f MB in all); %lld runs, %lld notes, mean mark %.1f, %lld key "
                "lines, CSV %lld bytes, help share on step 1 %.2f\n",
                openMs, peakAfter - peakBefore, peakAfter,
                static_cast<long long>(snapshot.runs.size()),
                static_cast<long long>(snapshot.notes.size()),
                double(marks) / qMax<qsizetype>(1, snapshot.runs.size()),
                static_cast<long long>(pattern.keyLines.size()), static_cast<long long>(csv.size()),
                steps[0].helpShare);
    std::printf("of which read %.0f ms, every drawing checked again %.0f ms (on the reading's "
                "thread, %u cores)\n",
                readMs, checkMs, std::thread::hardware_concurrency());
    std::printf("the same folder scanned again, nothing changed: %.0f ms (%lld runs)\n", rescanMs,
                static_cast<long long>(again.runs.size()));
    std::printf("its records checked again on the reading's thread, nothing changed: %.0f ms; "
                "judged on the GUI thread: %.0f ms (goal < 100; %d under doubt)\n",
                recheckMs, rejudgeMs, doubtful);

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
