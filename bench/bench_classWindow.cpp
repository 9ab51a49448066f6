// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The teacher's window at 25, 300, 10,000 and 50,000 records: the GUI thread's longest
// stall (the longest gap between the beats of a 2 ms timer) while the class first shows,
// over polls that find nothing new, and over polls that each find one record changed. The
// reading, the checking and the summing happen on the reading's thread; what is left on the
// GUI thread is the table's update and the pictures.
// Run in build/bin, offscreen or under a display:
//   QT_QPA_PLATFORM=offscreen bench_classWindow [folder for scratch files, default /tmp]
//   [counts, default 25,300,10000,50000]
// or, to write a folder of such records to look at: bench_classWindow --write FOLDER COUNT

#include "app/appSetup.h"
#include "classroom/ClassWindow.h"
#include "classroom/classLesson.h"
#include "files/atomicFile.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace
{

// Answers as the pages give them, the first of each step the commonest.
QString wrongAnswer(int step, int n)
{
    static const QHash<int, QStringList> answers{
        {1, {"1: 2; 2: 1; 3: 3", "1: 1; 2: 1; 3: 2", "1: 2; 2: 2; 3: 3"}},
        {2, {"1: 3; 2: 1; 3: 1", "1: 3; 2: 2; 3: 1"}},
        {3, {"ДНО, БОРТ, КРАЙ", "ДНО, БОРТ, КРОЙ", "ДНИЩЕ, БОРТ, КРАЙ"}},
        {4, {"1, 3", "2, 4", "1, 2"}},
        {5,
         {"1: больше; 2: меньше; 3: —; 4: меньше", "1: меньше; 2: больше; 3: меньше; 4: меньше",
          "1: больше; 2: больше; 3: меньше; 4: меньше"}},
        {6, {"ГОЛЕНЬ, ДНО", "Г_ЛЕНЬ, ДНО", "ГОЛЕНЬ, Д_О"}},
        {8, {"1: 45°; 2: 30°", "1: 30°; 2: 30°", "1: 60°; 2: 45°"}},
        {9, {"1, 2, 4", "1, 3, 5", "2, 3, 4"}},
        {10, {"2", "4", "1"}}};
    const QStringList &texts = answers.value(step);
    if (texts.isEmpty()) return {};
    // Skewed: the first text half the time.
    return n % 2 == 0 ? texts[0] : texts[1 + (n / 2) % (texts.size() - 1)];
}

PupilRecord sample(int i)
{
    PupilRecord r;
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 30;
    r.pupil = QStringLiteral("Ученик %1").arg(i, 5, 10, QLatin1Char('0'));
    r.login = QStringLiteral("pupil%1").arg(i);
    r.machine = QStringLiteral("lab-%1").arg(i % 30);
    r.version = QStringLiteral("0.1a");
    r.started = QDateTime::currentDateTime().addSecs(-1800);
    r.updated = r.started.addSecs(60);
    // A class at work: a third finished, the others on steps 2 to 12.
    r.step = i % 3 == 0 ? ResultsStep : 2 + i % 11;
    for (int s = 1; s <= StepCount && s <= r.step; ++s) {
        StepRecord &step = r.steps[size_t(s - 1)];
        step.passed = s < r.step;
        step.seconds = 30.5;
        if (!asksQuestion(s)) continue;
        step.attempts = 1 + (i + s) % 3;
        // Every seventh pupil stuck on the step in progress.
        if (s == r.step && i % 7 == 3) step.attempts = 4 + i % 3;
        for (int a = 1; a < step.attempts; ++a)
            step.wrongAnswers << wrongAnswer(s, i * a + s);
    }
    if (r.finished()) {
        QList<pattern::Line> drawing = pattern::boxKey().lines;
        for (int k = 0; k < i % 4; ++k)
            drawing.removeAt(k * 3 % drawing.size());
        r.drawing = drawing;
        r.pattern = patternResult(pattern::checkPattern(drawing));
        r.steps[size_t(LastStep - 1)].attempts = 1;
    }
    return r;
}

// The longest gap between beats while `until` is false, in ms, after `work`.
double longestStall(const std::function<bool()> &until, int limitMs)
{
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    double longest = 0;
    QTimer beat;
    beat.setInterval(2);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, since.nsecsElapsed() / 1e6 - 2);
        since.restart();
    });
    beat.start();
    while (!until() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The beat after the awaited change tells how long it held the thread, and the painting
    // that follows it counts too.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return std::max(0.0, longest);
}

} // namespace

int main(int argc, char *argv[])
{
    ApplicationArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    setUpApplication();
    const QString scratchRoot = QString::fromLocal8Bit(argc > 1 ? argv[1] : "/tmp");
    // The window keeps what it learnt of the records' owners: here, in a scratch home.
    QTemporaryDir home(scratchRoot + QStringLiteral("/bench_classWindow-home-XXXXXX"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    // Only the folder, to look at: bench_classWindow --write FOLDER COUNT
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(folder);
        for (int i = 0; i < QByteArray(argv[3]).toInt(); ++i) {
            const PupilRecord r = sample(i);
            writeFileAtomically(folder, recordFileName(r.run), recordToJson(r));
        }
        return 0;
    }
    QList<int> counts{25, 300, 10000, 50000};
    if (argc > 2) {
        counts.clear();
        for (const QString &n : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(',')))
            counts << n.toInt();
    }
    std::printf("records (at most %d read)  first show: stall ms, s  |  polls, nothing new: "
                "longest stall ms  |  "
                "polls, one record changed: longest stall ms, rows changed\n",
                MaxClassRecords);
    for (const int count : counts) {
        QTemporaryDir scratch(scratchRoot + QStringLiteral("/bench_classWindow-XXXXXX"));
        const QString folder = scratch.filePath(QStringLiteral("7b"));
        QDir().mkpath(folder);
        QList<PupilRecord> records;
        for (int i = 0; i < count; ++i) {
            records << sample(i);
            writeFileAtomically(folder, recordFileName(records.back().run),
                                recordToJson(records.back()));
        }

        QElapsedTimer opening;
        opening.start();
        double firstStall = 0;
        auto *window = new ClassWindow(folder);
        window->show();
        const QAbstractItemModel *table =
            window->findChild<QTableView *>(QStringLiteral("ClassTable"))->model();
        // The reader reads at most MaxClassRecords, and says how many it did not.
        const int shownCount = qMin(count, MaxClassRecords);
        const auto shown = [table, shownCount] { return table->rowCount() == shownCount; };
        firstStall = longestStall(shown, 600000);
        const double firstSeconds = opening.elapsed() / 1000.0;

        // Polls with nothing new.
        struct {
            qsizetype n = 0;
            qsizetype size() const { return n; }
        } scans;
        QObject::connect(window, &ClassWindow::scanned, [&scans] { ++scans.n; });
        double idleStall = 0;
        for (int poll = 0; poll < 4; ++poll) {
            const qsizetype before = scans.size();
            idleStall =
                std::max(idleStall, longestStall([&] { return scans.size() > before; }, 600000));
        }
        // Polls each with one pupil moved on.
        double changeStall = 0;
        int changed = 0;
        for (int poll = 0; poll < 4; ++poll) {
            // A record the window has read.
            const QString run =
                window->snapshot().runs[(poll * 7919) % window->snapshot().runs.size()].record.run;
            PupilRecord &r = *std::find_if(records.begin(), records.end(),
                                           [&run](const PupilRecord &p) { return p.run == run; });
            ++r.revision;
            r.updated = QDateTime::currentDateTime();
            r.steps[0].seconds += 1;
            writeFileAtomically(folder, recordFileName(r.run), recordToJson(r));
            changeStall = std::max(changeStall, longestStall(
                                                    [&] {
                                                        return !window->lastUpdate().skipped &&
                                                               window->lastUpdate().changed > 0;
                                                    },
                                                    600000));
            changed = std::max(changed, window->lastUpdate().changed);
            // The next change is looked for only after this one was shown.
            const qsizetype before = scans.size();
            longestStall([&] { return scans.size() > before; }, 600000);
        }
        std::printf("%7d  %8.1f ms, %5.1f s  |  %8.1f ms  |  %8.1f ms, %d\n", count, firstStall,
                    firstSeconds, idleStall, changeStall, changed);
        std::fflush(stdout);
        delete window;
    }
    return 0;
}
