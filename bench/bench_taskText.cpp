// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Task-text figures: breaking one long line for the memo at several lengths (time per
// character should stay flat as the line grows), and reading a huge file, which stops at
// the limit whatever the file's size.
//   bench_taskText [folder for a scratch file, default /tmp]

#include "lesson/taskText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
double breakMs(const QString &text, qsizetype *lines)
{
    QElapsedTimer clock;
    clock.start();
    const QString broken = breakOverlongLines(text);
    const double ms = clock.nsecsElapsed() / 1e6;
    *lines = broken.count(QLatin1Char('\n')) + 1;
    return ms;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("breaking one line (longest memo line %lld characters)\n",
                static_cast<long long>(LongestMemoLine));
    std::printf("%8s %14s %10s %12s %10s\n", "MB", "kind", "ms", "ns/char", "lines");
    double first[2] = {0, 0};
    for (const int mb : {2, 10, 20}) {
        const qsizetype n = qsizetype(mb) * 1000 * 1000;
        const QString noSpaces(n, QLatin1Char('x'));
        QString words;
        words.reserve(n);
        while (words.size() < n)
            words += QStringLiteral("развертка ");
        words.truncate(n);
        int k = 0;
        const std::pair<const char *, const QString *> kinds[] = {{"without spaces", &noSpaces},
                                                                  {"words", &words}};
        for (const auto &[kind, text] : kinds) {
            qsizetype lines = 0;
            const double ms = breakMs(*text, &lines);
            const double perChar = ms * 1e6 / double(n);
            if (mb == 2) first[k] = perChar;
            std::printf("%8d %14s %10.1f %12.2f %10lld  (x%.2f of 2 MB per character)\n", mb, kind,
                        ms, perChar, static_cast<long long>(lines), perChar / first[k]);
            ++k;
        }
    }

    QTemporaryDir dir(QString::fromLocal8Bit(argc > 1 ? argv[1] : "/tmp") +
                      QStringLiteral("/bench_taskText-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Step1.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        const QByteArray line =
            QByteArray("line of a task text, in Windows-1251\r\n").repeated(1000);
        while (file.size() < 100 * 1000 * 1000)
            file.write(line);
    }
    QElapsedTimer clock;
    clock.start();
    const OutsideFile file = readOutsideFile(path, TaskTextLimit);
    const double readMs = clock.nsecsElapsed() / 1e6;
    const QString text = file.ok() ? taskTextFromBytes(file) : QString();
    const double allMs = clock.nsecsElapsed() / 1e6;
    std::printf("100 MB file: read %lld bytes (cut: %s) in %.1f ms, decoded to %lld characters "
                "in %.1f ms in all\n",
                static_cast<long long>(file.ok() ? file.bytes.size() : -1),
                file.ok() && file.cut ? "yes" : "no", readMs, static_cast<long long>(text.size()),
                allMs);
    return 0;
}
