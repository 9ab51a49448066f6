// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Class folder reading figures:
//   1. a scan again of 10,000 unchanged records: the reader's key (identity, size, times
//      to the nanosecond) against a key of the content (every file read and hashed at
//      every scan), with the ratio;
//   2. a folder of 100,000 files that are not records beside two records: the first scan
//      and a scan again, and that both pupils are read.
// The window's and the lesson's stalls and the program's end on a share that is slow, hangs
// or fails are printed by tst_share.
//   bench_share [folder for scratch files, default /tmp]

#include "bench/benchSupport.h"
#include "classroom/classFolder.h"
#include "classroom/recordWriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{

PupilRecord sample(int i)
{
    PupilRecord r;
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 30;
    r.pupil = QStringLiteral("Ученик %1").arg(i);
    r.machine = QStringLiteral("lab-%1").arg(i % 30);
    r.started = QDateTime::currentDateTime();
    r.updated = r.started;
    r.step = 6;
    for (int s = 0; s < 5; ++s)
        r.steps[size_t(s)] = StepRecord{1 + (i + s) % 3, (i + s) % 5 == 0, 30.5, true};
    for (int k = 0; k < 20; ++k)
        r.drawing << pattern::Line{QPoint(k % 18, k / 2), QPoint(k % 18 + 1, k / 2),
                                   k % 3 == 0 ? pattern::LineKind::Fold
                                              : pattern::LineKind::Contour};
    return r;
}

// Milliseconds of the median of `rounds` runs of `work`.
double medianMs(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(QString::fromLocal8Bit(argc > 1 ? argv[1] : "/tmp") +
                          QStringLiteral("/bench_share-XXXXXX"));

    // 1. The key of a scan again.
    const QString records = scratch.filePath(QStringLiteral("records"));
    QDir().mkpath(records);
    for (int i = 0; i < 10000; ++i) {
        const PupilRecord r = sample(i);
        writeFileAtomically(records, recordFileName(r.run), recordToJson(r));
    }
    ClassFolderReader reader(records);
    QElapsedTimer first;
    first.start();
    const qsizetype read = reader.scan().runs.size();
    const double firstMs = first.nsecsElapsed() / 1e6;
    const double byKey = medianMs(5, [&reader] { reader.scan(); });
    const QStringList names = QDir(records).entryList({QStringLiteral("*.json")}, QDir::Files);
    const double byContent = medianMs(5, [&] {
        for (const QString &name : names) {
            QFile file(QDir(records).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        }
    });
    std::printf("10,000 records: first scan %.0f ms (%lld read); a scan again %.1f ms by the "
                "file's identity, size and times, %.1f ms by a hash of the content alone "
                "(%.1f×)\n",
                firstMs, static_cast<long long>(read), byKey, byContent, byContent / byKey);

    // 2. Junk beside two pupils.
    const QString junk = scratch.filePath(QStringLiteral("junk"));
    QDir().mkpath(junk);
    for (int i = 0; i < 100000; ++i) {
        const int fd =
            ::open(QFile::encodeName(QDir(junk).filePath(QStringLiteral("junk-%1.json").arg(i)))
                       .constData(),
                   O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    for (int i = 0; i < 2; ++i) {
        const PupilRecord r = sample(i);
        writeFileAtomically(junk, recordFileName(r.run), recordToJson(r));
    }
    ClassFolderReader junkReader(junk);
    QElapsedTimer junkFirst;
    junkFirst.start();
    const ClassSnapshot snapshot = junkReader.scan();
    const double junkFirstMs = junkFirst.nsecsElapsed() / 1e6;
    const double junkAgain = medianMs(5, [&junkReader] { junkReader.scan(); });
    std::printf("100,000 files that are not records and 2 records: first scan %.0f ms, a scan "
                "again %.0f ms; pupils read: %lld, files not counted: %lld\n",
                junkFirstMs, junkAgain, static_cast<long long>(snapshot.runs.size()),
                static_cast<long long>(snapshot.otherFiles));
    return snapshot.runs.size() == 2 ? 0 : 1;
}
