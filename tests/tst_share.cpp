// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The class folder as a share that is slow, hangs or fails (a FUSE file system driven by
// tests/share/fusefs.py), and as a folder that classmates fill with junk or edit behind the
// reader's back. The figures the window's and the lesson's thread must meet (no stall, an
// end at once) are printed; the assertions allow for a loaded machine, the figures are
// what counts.

#include "app/endAtOnce.h"
#include "classroom/ClassWindow.h"
#include "classroom/classFolder.h"
#include "classroom/classLesson.h"
#include "classroom/classSummary.h"
#include "classroom/recordWriter.h"
#include "testSupport.h"
#include "tests/classTableLook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The bound the program claims for a stall of its window and for its end.
constexpr qint64 ClaimedMs = 500;
// What the assertions allow: the claim, with room for a loaded machine of two cores.
constexpr qint64 AllowedMs = 1000;

// Builds the record of a lesson still in progress. With step 3 the loop fills steps[0] and
// steps[1] with a last field of true, and steps[2] gets false and the shorter time. `step` must be
// at least 1, since `step - 1` is cast to size_t and 0 would index far outside the array. Each
// call draws a new run id, so two records never share a file name.
PupilRecord pupil(const QString &name, int step)
{
    PupilRecord r;
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 3;
    r.pupil = name;
    r.machine = QStringLiteral("lab-03");
    // Started five minutes ago and updated 60 seconds after that, so both times lie in the past
    // when a test reads the record.
    r.started = QDateTime::currentDateTime().addSecs(-300);
    r.updated = r.started.addSecs(60);
    r.step = step;
    for (int s = 1; s < step; ++s)
        r.steps[size_t(s - 1)] = StepRecord{asksQuestion(s) ? 1 : 0, false, 20, true};
    r.steps[size_t(step - 1)] = StepRecord{asksQuestion(step) ? 1 : 0, false, 5, false};
    return r;
}

// WriteOnly truncates a file that is already there. A failed open and a short write both give
// false, and the file is closed before the caller goes on.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file name comes from the run id alone: writing a record with the same run replaces its file,
// another run lands beside it.
bool writeRecord(const QString &folder, const PupilRecord &r)
{
    return writeBytes(QDir(folder).filePath(recordFileName(r.run)), recordToJson(r));
}

// Sorted, so that comparisons hold whatever order the snapshot lists its runs in.
QStringList pupilsOf(const ClassSnapshot &snapshot)
{
    QStringList names;
    for (const ClassRun &run : snapshot.runs)
        names << run.record.pupil;
    names.sort();
    return names;
}

// The longest time the GUI thread did not get round to its event loop, while it lives.
class StallWatch : public QObject
{
public:
    // Measures stalls by the gaps between ticks of a 5 ms timer. A blocked event loop delivers the
    // tick late, so 300 ms of blocking shows as a gap of about 300 ms. It watches the thread that
    // creates it, and has to exist before the work that is to be measured.
    StallWatch()
    {
        m_since.start();
        m_timer.setInterval(5);
        // restart() returns the elapsed time and begins the next gap in one call, so no time falls
        // between two gaps.
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_since.restart()); });
        m_timer.start();
    }
    // Counts the gap still running as well. A stall that has just ended, with no tick since, is in
    // m_since but not yet in m_longest.
    qint64 longest() const { return qMax(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// A share over a local folder that answers at once, slowly, never or with an error, as
// `set` says. Unmounted at the end, whatever it was doing.
class FailingShare
{
public:
    // Works out paths only; nothing is created or started before mount(). The control file lies
    // beside the backing folder, not in it, so it never turns up in a listing of the class.
    explicit FailingShare(const QString &space)
        : backing(QDir(space).filePath(QStringLiteral("server"))),
          mountPoint(QDir(space).filePath(QStringLiteral("mnt"))),
          m_control(QDir(space).filePath(QStringLiteral("control")))
    {
    }
    // The tests declare their QTemporaryDir before the share, so this runs first and the temporary
    // folder is removed after the unmount, not underneath a live mount.
    ~FailingShare() { unmount(); }

    // Empty on success, else why the share cannot be had here.
    QString mount()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) return QStringLiteral("no /dev/fuse");
        // An interpreter in /usr/bin is preferred to one that comes earlier on PATH; PATH is
        // searched only if there is none.
        QString python =
            QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) return QStringLiteral("no python3");
        // The control file is written before the daemon starts, so a mode is there to be read from
        // its first request on.
        if (!QDir().mkpath(backing) || !QDir().mkpath(mountPoint) || !set("ok"))
            return QStringLiteral("cannot make the folders");
        // Error output joins standard output, so that the readAll() below can put the daemon's own
        // message into the reason for skipping.
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(python, {QStringLiteral(TARVELO_SOURCE_DIR "/tests/share/fusefs.py"),
                                backing, mountPoint, m_control});
        if (!m_daemon.waitForStarted(5000)) return QStringLiteral("python3 does not start");
        QElapsedTimer waited;
        waited.start();
        // A started process is not yet a mounted file system, so the mount table is polled until
        // the entry appears. The wait ends early if the daemon exits, and after ten seconds in any
        // case.
        while (!mounted()) {
            if (m_daemon.state() != QProcess::Running || waited.elapsed() > 10000) {
                m_daemon.kill();
                m_daemon.waitForFinished(5000);
                return QStringLiteral("FUSE does not mount here (python3-fusepy and fuse3 are "
                                      "in setup.sh): ") +
                       QString::fromLocal8Bit(m_daemon.readAll()).trimmed();
            }
            // Turns the event loop as it waits, which lets QProcess notice that the daemon has
            // exited; a plain sleep would leave state() at Running.
            QTest::qWait(20);
        }
        return {};
    }

    // Switches the share while it is mounted. The modes used here are "ok", "ok reverse", "hang",
    // "error" and "delay" with a number. False if the word could not be written or moved into
    // place.
    bool set(const QByteArray &mode)
    {
        // Replaced whole, so that the share never reads half a word.
        const QString next = m_control + QStringLiteral(".next");
        // std::rename replaces an existing target in one step, whereas QFile::rename refuses when
        // the target exists, which would make every call after the first fail.
        return writeBytes(next, mode) && std::rename(QFile::encodeName(next).constData(),
                                                     QFile::encodeName(m_control).constData()) == 0;
    }

    // Tests put files in here directly, past the mount, so writing works even while the share
    // hangs or fails. The code under test is given mountPoint.
    const QString backing;
    const QString mountPoint;

private:
    // Reads the kernel's mount table and does not touch the mount point, since a request to it
    // would go through the file system that may not answer.
    bool mounted() const
    {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (!mounts.open(QIODevice::ReadOnly)) return false;
        // In the table the mount point is followed by the file system type. The spaces on both
        // sides keep a longer path from matching, and "fuse" also matches types such as
        // "fuse.name".
        const QByteArray where = " " + QFile::encodeName(mountPoint) + " fuse";
        return mounts.readAll().contains(where);
    }

    void unmount()
    {
        // Nothing to undo if the daemon was never started or has ended, as after a mount() that
        // failed.
        if (m_daemon.state() == QProcess::NotRunning) return;
        set("ok"); // the held requests return, so that their threads end
        // The -z option detaches the mount even while it is in use. execute() gives a negative
        // value if the program cannot be started, so a missing fusermount3 leads to umount as
        // well.
        if (QProcess::execute(QStringLiteral("fusermount3"),
                              {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
        // On SIGTERM the file system unmounts itself, should the above have failed.
        m_daemon.terminate();
        // A daemon that does not heed SIGTERM within five seconds is killed, so that m_daemon is
        // not destroyed with its process still running.
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    const QString m_control;
    QProcess m_daemon;
};

// A macro because QSKIP returns from the function it stands in: inside a helper it would leave
// only the helper, and the test would go on without a share. The do-while makes it one statement.
#define MOUNT_OR_SKIP(share)                                                                       \
    do {                                                                                           \
        const QString why = (share).mount();                                                       \
        if (!why.isEmpty()) QSKIP(qPrintable(why));                                                \
    } while (false)

// --- the child: the program ending on a hanging share ---------------------------------
//
// tst_share --leave lesson|window FOLDER OUTBOX: the lesson writes a first record, or the
// window reads the class, and says "ready"; once told "hang" on its input it waits until
// its writer or its reader is held by the share, says "leaving revision=<n>" and ends the
// way the program ends (runEndingAtOnce).

int runLeaving(int argc, char *argv[])
{
    // The fixed indexes rely on main() having checked that argc is 5. Exit codes name the stage
    // that failed: 20 to 22 for the lesson, 30 to 32 for the window.
    const QByteArray what = argv[2];
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const QString outbox = QString::fromLocal8Bit(argv[4]);
    QTextStream out(stdout);
    // Blocks on standard input without turning the event loop. If the parent goes away, readLine()
    // returns nothing, the comparison is false and the child exits with 21 or 31.
    const auto waitForHang = [] {
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        return in.readLine().trimmed() == "hang";
    };
    // The application and the lesson or window are locals of this lambda, so their destructors run
    // before runEndingAtOnce has the exit code. Tearing them down on a hanging share is therefore
    // part of the end that the parent times.
    return runEndingAtOnce([&] {
        QApplication app(argc, argv);
        if (what == "lesson") {
            ClassLesson lesson(folder, outbox);
            lesson.start({QStringLiteral("Орлова Вера"), QString()});
            // The first record must be out before "ready", as the parent makes the share hang on
            // that word.
            if (!lesson.writer()->waitIdle(10000)) return 20;
            // Qt::endl flushes. Without that the word would stay in the stream's buffer while both
            // processes wait for each other.
            out << "ready" << Qt::endl;
            if (!waitForHang()) return 21;
            lesson.stepPassed(1);
            lesson.wrongAnswer(2, 2);
            // Held by the share: still writing after a while.
            if (lesson.writer()->waitIdle(300)) return 22;
            // The revision is taken after both changes, so it is the newest one. The parent
            // compares it with the record it finds in the outbox.
            out << "leaving revision=" << lesson.record().revision << Qt::endl;
            return 0;
        }
        ClassWindow window(folder);
        window.show();
        // Waits for the one record the parent has placed, so that the window has read the class
        // once before the share hangs.
        if (!QTest::qWaitFor([&] { return window.snapshot().runs.size() == 1; }, 10000)) return 30;
        out << "ready" << Qt::endl;
        if (!waitForHang()) return 31;
        // A valid time here means the window has noticed that its class is out of date, which
        // shows that the hang has reached it.
        if (!QTest::qWaitFor([&] { return window.notCurrentSince().isValid(); }, 10000)) return 32;
        // The revision is a filler to keep the line in the same form; the parent reads the number
        // only for the lesson.
        out << "leaving revision=0" << Qt::endl;
        return 0;
    });
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Tests that need a misbehaving share mount their own and are skipped where
// FUSE cannot be had; the others work on plain temporary folders.
class TestShare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A write past a file-size limit fails like a full disk, as in the program.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // --- the teacher's window -----------------------------------------------------------

    void theWindowOpensAtOnceWhateverTheShareDoes_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("shown"); // in the summary, once the share has been met
        QTest::addRow("hanging") << QByteArray("hang") << "не отвечает";
        QTest::addRow("failing") << QByteArray("error") << "нет или она недоступна";
        QTest::addRow("slow") << QByteArray("delay 0.2") << "(уроков: 2)";
    }
    void theWindowOpensAtOnceWhateverTheShareDoes()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, shown);
        QTemporaryDir space;
        FailingShare share(space.path());
        MOUNT_OR_SKIP(share);
        QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Артёмов Павел"), 3)));
        QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Белова Ольга"), 7)));
        // Set before the window exists, so that its very first read meets the fault. The records
        // were written earlier and are complete.
        QVERIFY(share.set(mode));

        // Created ahead of the window, so that the time its constructor takes counts as a stall
        // too.
        StallWatch stalls;
        QElapsedTimer opening;
        opening.start();
        // Held by pointer so that the test can destroy it at a chosen moment and time the
        // destructor.
        auto window = std::make_unique<ClassWindow>(share.mountPoint);
        QVERIFY(showActive(window.get()));
        const qint64 opened = opening.elapsed();
        auto *summary = window->findChild<QLabel *>(QStringLiteral("ClassSummaryLabel"));
        // Turns the event loop while it waits, which keeps the stall timer ticking. The long limit
        // is for the summary text to arrive; speed is judged by the figures below.
        QTRY_VERIFY2_WITH_TIMEOUT(summary->text().contains(shown), qPrintable(summary->text()),
                                  20000);
        QElapsedTimer closing;
        closing.start();
        window.reset();
        const qint64 closed = closing.elapsed();
        // Read after the window is gone and before the event loop turns again, so the running gap
        // includes the closing.
        const qint64 longest = stalls.longest();
        qInfo("share %s: window shown in %lld ms, longest stall %lld ms, closed in %lld ms "
              "(claim: under %lld ms)",
              mode.constData(), opened, longest, closed, ClaimedMs);
        QVERIFY2(opened < AllowedMs, qPrintable(QString::number(opened)));
        QVERIFY2(longest < AllowedMs, qPrintable(QString::number(longest)));
        QVERIFY2(closed < AllowedMs, qPrintable(QString::number(closed)));
    }

    void theLastClassStaysOnScreenDuringAnOutage_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("failure");
        QTest::addRow("hanging") << QByteArray("hang") << "не отвечает";
        QTest::addRow("failing") << QByteArray("error") << "нет или она недоступна";
    }
    void theLastClassStaysOnScreenDuringAnOutage()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, failure);
        QTemporaryDir space;
        FailingShare share(space.path());
        MOUNT_OR_SKIP(share);
        QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Артёмов Павел"), 3)));
        QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Белова Ольга"), 7)));

        StallWatch stalls;
        ClassWindow window(share.mountPoint);
        QVERIFY(showActive(&window));
        const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
        auto *outage = window.findChild<QLabel *>(QStringLiteral("ClassOutageLabel"));
        // The class must have been read once in full before the share is switched, or there would
        // be nothing to keep on screen.
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 2, 10000);
        QVERIFY(!outage->isVisible());
        QVERIFY(!window.notCurrentSince().isValid());
        const QDateTime beforeOutage = QDateTime::currentDateTime();

        QVERIFY(share.set(mode));
        QTRY_VERIFY_WITH_TIMEOUT(outage->isVisible(), 10000);
        // The class read last, said to be so, with the time it was read.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(pupilsOf(window.snapshot()),
                 (QStringList{QStringLiteral("Артёмов Павел"), QStringLiteral("Белова Ольга")}));
        QVERIFY(window.notCurrentSince().isValid());
        // Compares with a moment noted before the switch: the window has to give the time of its
        // last good read, not the later time at which it noticed the failure.
        QVERIFY(window.notCurrentSince() <= beforeOutage);
        QVERIFY2(outage->text().startsWith(QStringLiteral("Данные не текущие: показан класс, "
                                                          "каким он был в ")),
                 qPrintable(outage->text()));
        QVERIFY2(
            outage->text().contains(window.notCurrentSince().toString(QStringLiteral("HH:mm:ss"))),
            qPrintable(outage->text()));
        QVERIFY2(outage->text().contains(failure), qPrintable(outage->text()));
        QVERIFY(table->item(0, 0)->foreground().style() != Qt::NoBrush); // dimmed
        // Pictures are saved only if this variable names a folder; the mode goes into the name, as
        // in outage-hang.png.
        const QString shots = qEnvironmentVariable("TARVELO_SHARE_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(
                QDir(shots).filePath(QStringLiteral("outage-%1.png").arg(QString(mode))));
        }

        // Back: current again, and a change made meanwhile is shown.
        QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Васильев Игорь"), 1)));
        // The third record went straight into the backing folder while the mount was still
        // failing, so the window can learn of it only by reading again after this line.
        QVERIFY(share.set("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!outage->isVisible(), 10000);
        // Waited for separately from the label, so the test does not depend on which of the two is
        // updated first.
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 3, 10000);
        QVERIFY(!window.notCurrentSince().isValid());
        QCOMPARE(table->item(0, 0)->foreground().style(), Qt::NoBrush);
        const qint64 longest = stalls.longest();
        qInfo("share %s: longest stall of the window through the outage %lld ms (claim: under "
              "%lld ms)",
              mode.constData(), longest, ClaimedMs);
        QVERIFY2(longest < AllowedMs, qPrintable(QString::number(longest)));
    }

    // --- the lesson -------------------------------------------------------------------

    void theLessonNeverWaitsForAHangingShare()
    {
        QTemporaryDir space;
        FailingShare share(space.path());
        MOUNT_OR_SKIP(share);
        const QString outboxRoot = space.filePath(QStringLiteral("outbox"));
        auto lesson = std::make_unique<ClassLesson>(share.mountPoint, outboxRoot);
        lesson->start({QStringLiteral("Орлова Вера"), QString()});
        // The first record goes through while the share still answers, so whatever holds the
        // writer later is the hang and not a failed start.
        QVERIFY(lesson->writer()->waitIdle(10000));
        const QString name = recordFileName(lesson->record().run);
        QVERIFY(QFileInfo::exists(QDir(share.backing).filePath(name)));

        QVERIFY(share.set("hang"));
        // The pupil goes on through the lesson while the share holds the writer.
        auto stalls = std::make_unique<StallWatch>();
        // Six rounds of three changes, 18 in all, each round followed by a turn of the event loop
        // so that the stall timer can tick between them.
        for (int step = 1; step <= 6; ++step) {
            lesson->wrongAnswer(step, 2);
            lesson->helpOpened(step);
            lesson->stepPassed(step);
            QTest::qWait(20);
        }
        // Must be read before the next line: waitIdle(200) blocks this very thread and would be
        // counted as a stall of the lesson.
        const qint64 longest = stalls->longest();
        QVERIFY(!lesson->writer()->waitIdle(200)); // held indeed
        // Copied out now, because the lesson is destroyed before the outbox is examined.
        const qint64 revision = lesson->record().revision;
        const QString outbox = lesson->writer()->outbox();
        QElapsedTimer leaving;
        leaving.start();
        lesson.reset();
        const qint64 left = leaving.elapsed();
        qInfo("hanging share: longest stall of the lesson %lld ms, its end %lld ms (claim: "
              "under %lld ms)",
              longest, left, ClaimedMs);
        QVERIFY2(longest < AllowedMs, qPrintable(QString::number(longest)));
        QVERIFY2(left < AllowedMs, qPrintable(QString::number(left)));
        // Nothing lost: the newest record waits in the outbox.
        const RecordParse kept = readRecordFile(QDir(outbox).filePath(name), name);
        QVERIFY2(kept.record, qPrintable(kept.error));
        // Equal revisions show that the outbox holds the state after the last of the 18 changes,
        // not one from the middle.
        QCOMPARE(kept.record->revision, revision);
    }

    void theProgramEndsAtOnceOnAHangingShare_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("the lesson") << QByteArray("lesson");
        QTest::addRow("the class window") << QByteArray("window");
    }
    void theProgramEndsAtOnceOnAHangingShare()
    {
        QFETCH(QByteArray, what);
        QTemporaryDir space;
        FailingShare share(space.path());
        MOUNT_OR_SKIP(share);
        // The child's window waits for exactly one run, so it needs a record beforehand. The
        // child's lesson writes its own.
        if (what == "window")
            QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Артёмов Павел"), 3)));
        const QString outboxRoot = space.filePath(QStringLiteral("outbox"));
        QProcess child;
        // Standard output stays a pipe for the exchange of lines, while the child's error messages
        // go straight to the output of this test.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same test binary again; with --leave and three more arguments, main() takes
        // the way to runLeaving().
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--leave"), QString::fromLatin1(what), share.mountPoint, outboxRoot});
        QVERIFY(child.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        qint64 endedAt = -1;
        // The end is stamped when the signal arrives. Taking the time after the wait below would
        // add that macro's polling interval to the figure.
        connect(&child, &QProcess::finished, this, [&] { endedAt = clock.elapsed(); });
        // A child that ended early also ends the wait, and the comparison with "ready" then fails
        // at once instead of after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() != QProcess::Running, 20000);
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        // The share hangs before the child is told so; in the other order its next write could
        // still get through.
        QVERIFY(share.set("hang"));
        child.write("hang\n");
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() != QProcess::Running, 20000);
        const QByteArray leaving = child.readLine().trimmed();
        const qint64 saidAt = clock.elapsed();
        QVERIFY2(leaving.startsWith("leaving revision="), leaving.constData());
        // Ends although one of its threads is held by the share for good.
        QTRY_VERIFY_WITH_TIMEOUT(endedAt >= 0, 30000);
        // The end may be handled by the event loop before saidAt is taken. With an end at 5010 and
        // saidAt at 5020 the difference is -10, which counts as 0.
        const qint64 ended = qMax<qint64>(0, endedAt - saidAt);
        qInfo("hanging share: %s ended %lld ms after its last word (claim: under %lld ms)",
              what.constData(), ended, ClaimedMs);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(ended < AllowedMs, qPrintable(QString::number(ended)));
        if (what == "lesson") {
            // Skips the 17 characters of the prefix: "leaving revision=42" gives 42.
            const qint64 revision = leaving.mid(int(qstrlen("leaving revision="))).toLongLong();
            // Worked out from the same root and class folder the child was given, so it names the
            // folder the child's writer used.
            const QString box = outboxFolder(outboxRoot, share.mountPoint);
            const QStringList kept = QDir(box).entryList({QStringLiteral("*.json")}, QDir::Files);
            // One lesson is one run and so one file name, however many revisions were written to
            // it.
            QCOMPARE(kept.size(), 1);
            const RecordParse record =
                readRecordFile(QDir(box).filePath(kept.front()), kept.front());
            QVERIFY2(record.record, qPrintable(record.error));
            QCOMPARE(record.record->revision, revision);
        }
    }

    void aLessonOnIsToldFromALessonGone()
    {
        QTemporaryDir space;
        const QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        ClassLesson lesson(folder, space.filePath(QStringLiteral("outbox")));
        lesson.start({QStringLiteral("Орлова Вера"), QString()});
        QVERIFY(lesson.writer()->waitIdle(10000));
        // As if written ten minutes ago and not since: its records stopped coming.
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(recordFileName(lesson.record().run)));
        const QDateTime tenMinutesAgo = QDateTime::currentDateTime().addSecs(-600);
        // Whole seconds, used for both the access and the modification time of the record file.
        const timespec then{time_t(tenMinutesAgo.toSecsSinceEpoch()), 0};
        const timespec times[2] = {then, then};
        QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        ClassFolderReader reader(folder);
        const ClassRun gone = reader.scan().runs.front();
        // Holds only while SilentRunSeconds is no more than the 600 seconds the file was set back
        // by; raising that constant means raising the 600 too.
        QVERIFY(gone.arrived.secsTo(QDateTime::currentDateTime()) >= ClassWindow::SilentRunSeconds);

        // The lesson is on, its pupil on the same step: written again unchanged, it has
        // arrived now, and has not changed since.
        lesson.writeAgain();
        QVERIFY(lesson.writer()->waitIdle(10000));
        const ClassRun on = reader.scan().runs.front();
        QCOMPARE(on.record.revision, gone.record.revision);
        QVERIFY(on.arrived.secsTo(QDateTime::currentDateTime()) < 60);
        // `arrived` has moved on while `changed` has not, which is what tells a pupil sitting on
        // one step from a lesson that has stopped.
        QCOMPARE(on.changed, gone.changed);

        // Finished, it is not written again.
        for (int step = FirstStep; step < LastStep; ++step)
            lesson.stepPassed(step);
        lesson.finished({}, std::nullopt, QByteArray());
        QVERIFY(lesson.writer()->waitIdle(10000));
        const qint64 revision = reader.scan().runs.front().record.revision;
        // Aged a second time, because a rewrite by the next call would otherwise not stand out
        // from the writes that finished the lesson.
        QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        lesson.writeAgain();
        QVERIFY(lesson.writer()->waitIdle(10000));
        const ClassRun finished = reader.scan().runs.front();
        QVERIFY(finished.record.finished());
        QCOMPARE(finished.record.revision, revision);
        // `times` still holds the moment fixed near the start of the test, so the true age is at
        // least 600 seconds; the 5 are slack.
        QVERIFY(finished.arrived.secsTo(QDateTime::currentDateTime()) >= 600 - 5);
    }

    // --- junk and edits ---------------------------------------------------------------

    void junkNeverHidesAPupil()
    {
        QTemporaryDir folder;
        // What a classmate can make in a minute: files that are not records, many named
        // like the other files of the folder, some like records.
        for (int i = 0; i < 100000; ++i) {
            const QByteArray name =
                QFile::encodeName(folder.filePath(QStringLiteral("junk-%1.json").arg(i)));
            // Creates an empty file and writes nothing into it, which keeps 100000 of them
            // affordable.
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        for (int i = 0; i < 300; ++i)
            QVERIFY(writeBytes(
                folder.filePath(recordFileName(QUuid::createUuid().toString(QUuid::WithoutBraces))),
                "{\"schema\":1}"));
        QVERIFY(writeRecord(folder.path(), pupil(QStringLiteral("Артёмов Павел"), 3)));
        QVERIFY(writeRecord(folder.path(), pupil(QStringLiteral("Белова Ольга"), 7)));

        // Under a bound of two records, the record-named files after the second record are
        // not read, and counted so; none before pushes a record out.
        QStringList names = QDir(folder.path()).entryList({QStringLiteral("*-*-*-*-*.json")});
        // The pattern only asks for four dashes, which already drops the names like junk-5.json;
        // isRecordFileName decides about the rest.
        names.removeIf([](const QString &name) { return !isRecordFileName(name); });
        names.sort();
        qsizetype afterBoth = 0;
        // Counts back from the last name to the nearest real record. With 302 names and the later
        // record at index 250, indexes 301 to 251 are passed and afterBoth is 51. The run ids are
        // random, so the number differs from run to run and has to be worked out here.
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            if (readRecordFile(QDir(folder.path()).filePath(names[i]), names[i]).record) break;
            ++afterBoth;
        }
        // The same folder is read under the usual bound, where nothing may be left out, and under
        // a bound of two, where only files behind the second record may be.
        for (const int bound : {MaxClassRecords, 2}) {
            const ClassSnapshot snapshot = ClassFolderReader(folder.path(), bound).scan();
            QCOMPARE(pupilsOf(snapshot), (QStringList{QStringLiteral("Артёмов Павел"),
                                                      QStringLiteral("Белова Ольга")}));
            const qsizetype notRead = bound == 2 ? afterBoth : 0;
            QCOMPARE(snapshot.notRead, notRead);
            QCOMPARE(snapshot.incomplete(), notRead > 0);
            QCOMPARE(snapshot.otherFiles, 100000);
            // The checks on the notes below are for the full read only.
            if (bound == 2) continue;
            QVERIFY(notReadText(snapshot).isEmpty());
            // Each record-named file is named; of the others a few, then their count.
            QCOMPARE(snapshot.notes.size(), 300 + MaxOtherFilesRead + 1);
            // The summing note is the one with no file name. Its 99900 of 100000 files implies
            // that MaxOtherFilesRead is 100, so the total above is 300 + 100 + 1 = 401; changing
            // that constant means changing this text.
            QVERIFY(std::any_of(snapshot.notes.begin(), snapshot.notes.end(),
                                [](const FolderNote &note) {
                                    return note.file.isEmpty() &&
                                           note.text.startsWith(QStringLiteral("ещё 99900 "));
                                }));
        }
    }

    void theBoundSaysWhatIsNotRead()
    {
        QTemporaryDir folder;
        QStringList all;
        for (int i = 0; i < 5; ++i) {
            const PupilRecord r = pupil(QStringLiteral("Ученик %1").arg(i), 2);
            QVERIFY(writeRecord(folder.path(), r));
            all << r.run;
        }
        const ClassSnapshot snapshot = ClassFolderReader(folder.path(), 3).scan();
        QCOMPARE(snapshot.runs.size(), 3);
        QCOMPARE(snapshot.notRead, 2);
        QVERIFY(snapshot.incomplete());
        // Both figures appear in the sentence: 5 records less a bound of 3 leaves 2 unread.
        QCOMPARE(notReadText(snapshot),
                 QStringLiteral("Не прочитано записей уроков: 2 (читаются не больше 3)."));
        // The first three by name: the same whatever order the folder lists them in.
        all.sort();
        QStringList read;
        for (const ClassRun &run : snapshot.runs)
            read << run.record.run;
        read.sort();
        // Run ids stand in for file names here, which relies on recordFileName() keeping their
        // order.
        QCOMPARE(read, all.first(3));
    }

    void theOrderOfTheFolderDoesNotMatter()
    {
        QTemporaryDir space;
        FailingShare share(space.path());
        MOUNT_OR_SKIP(share);
        for (int i = 0; i < 6; ++i)
            QVERIFY(writeRecord(share.backing, pupil(QStringLiteral("Ученик %1").arg(i), 2)));
        // Two files of broken JSON, each expected to give one note, so that the order of the notes
        // is tested along with that of the runs.
        QVERIFY(writeBytes(QDir(share.backing).filePath(QStringLiteral("a.json")), "{"));
        QVERIFY(writeBytes(QDir(share.backing).filePath(QStringLiteral("z.json")), "["));
        // Makes a new reader for each mode, so nothing is carried over from the first scan. The
        // list is deliberately left unsorted, as the order is what is compared.
        const auto scanned = [&share](const QByteArray &mode) {
            share.set(mode);
            const ClassSnapshot s = ClassFolderReader(share.mountPoint, 4).scan();
            QStringList seen;
            for (const ClassRun &run : s.runs)
                seen << run.record.run;
            for (const FolderNote &note : s.notes)
                seen << note.file + note.text;
            return std::make_pair(seen, s.notRead);
        };
        const auto forward = scanned("ok");
        const auto backward = scanned("ok reverse");
        // Six records under a bound of four give 4 runs, and the two broken files 2 notes; the
        // other 2 records are counted as not read.
        QCOMPARE(forward.first.size(), 4 + 2);
        QCOMPARE(forward.second, 2);
        QCOMPARE(backward, forward);
    }

    void aChangeIsSeenWhateverItsSizeAndTime_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addRow("edited in place") << false;
        QTest::addRow("replaced by another file") << true;
    }
    void aChangeIsSeenWhateverItsSizeAndTime()
    {
        QFETCH(bool, replaced);
        QTemporaryDir folder;
        PupilRecord r = pupil(QStringLiteral("Артёмов Павел"), 3);
        const QString path = QDir(folder.path()).filePath(recordFileName(r.run));
        QVERIFY(writeRecord(folder.path(), r));
        struct stat before {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // The same reader does both scans. A new one for the second would have no earlier reading
        // to mistake for the present one, and the test would prove nothing.
        ClassFolderReader reader(folder.path());
        QCOMPARE(reader.scan().runs.front().record.step, 3);

        // Another step and another revision of the same length, and the time set back.
        r.step = 4;
        r.revision = 4;
        const QByteArray edited = recordToJson(r);
        // Step and revision both go from 3 to 4, one digit each, so the length stays. Otherwise
        // the size alone would give the change away.
        QCOMPARE(edited.size(), qsizetype(before.st_size));
        if (replaced) {
            const QString other = folder.filePath(QStringLiteral("other"));
            QVERIFY(writeBytes(other, edited));
            // The renamed file brings its own inode, while the other branch keeps the old one; the
            // two rows differ in just this.
            QCOMPARE(std::rename(QFile::encodeName(other).constData(),
                                 QFile::encodeName(path).constData()),
                     0);
        } else {
            // ReadWrite does not truncate, so the bytes are overwritten from the start, and the
            // equal length leaves nothing of the old text behind.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(edited), edited.size());
        }
        // Puts back the access and modification times to the nanosecond. The inode's change time
        // cannot be set this way and moves on.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        struct stat after {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // Confirms the setting of the test: were size or modification time different, the last
        // check could pass for the wrong reason.
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        QCOMPARE(reader.scan().runs.front().record.step, 4);
    }

    void theCsvSaysWhenItIsNotTheWholeClass_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("junk");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("said");
        QTest::addRow("junk beside two pupils") << 2 << 30000 << 0 << 2 << "";
        // One record over the bound: the program is to exit with 3 and name the one left out, yet
        // still write a row for each of the MaxClassRecords it read.
        QTest::addRow("more records than are read")
            << MaxClassRecords + 1 << 0 << 3 << MaxClassRecords << "Не прочитано записей уроков: 1";
    }
    void theCsvSaysWhenItIsNotTheWholeClass()
    {
        QFETCH(int, records);
        QFETCH(int, junk);
        QFETCH(int, exitCode);
        QFETCH(int, rows);
        QFETCH(QString, said);
        QTemporaryDir space;
        const QString folder = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(folder));
        // One record serves for all files; a new run id in each round gives it a new file name.
        PupilRecord r = pupil(QString(), 2);
        for (int i = 0; i < records; ++i) {
            r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.pupil = QStringLiteral("Ученик %1").arg(i);
            r.login = QStringLiteral("pupil%1").arg(i); // a row in the Moodle file
            QVERIFY(writeRecord(folder, r));
        }
        for (int i = 0; i < junk; ++i) {
            const int fd =
                ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("%1.json").arg(i)))
                           .constData(),
                       O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        const QString csv = space.filePath(QStringLiteral("marks.csv"));
        QProcess program;
        // Runs the real program, which is looked for in the folder of this test binary.
        program.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvelo")),
            {QStringLiteral("--class"), folder, QStringLiteral("--csv"), csv});
        QVERIFY(program.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitCode(), exitCode);
        // An empty text needs a branch of its own, since contains() is true of an empty string
        // whatever was printed.
        if (said.isEmpty())
            QVERIFY2(!errors.contains(QStringLiteral("Не прочитано")), qPrintable(errors));
        else
            QVERIFY2(errors.contains(said), qPrintable(errors));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One line more than the pupils' rows: two pupils make three line ends.
        QCOMPARE(file.readAll().count('\n'), rows + 1);
    }
};

int main(int argc, char *argv[])
{
    // Decided before the QApplication below is made, because runLeaving() creates its own and a
    // process can have only one at a time. Other arguments go on to Qt Test.
    if (argc == 5 && qstrcmp(argv[1], "--leave") == 0) return runLeaving(argc, argv);
    QApplication app(argc, argv);
    setUpTestApplication();
    TestShare test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_share.moc"
