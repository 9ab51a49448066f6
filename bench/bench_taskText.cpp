// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Task-text figures: breaking one long line for the memo at several lengths (time per
// character should stay flat as the line grows), reading a huge file, which stops at the
// limit whatever the file's size, and the memo given texts of every shape, each in a child
// process of its own: the time to show it and the peak memory of the process, against a
// usual task text, with and without the bound on lines.
//   bench_taskText [folder for a scratch file, default /tmp]
//   bench_taskText --memo SHAPE bounded|unbounded   one text in the memo
// Run offscreen (QT_QPA_PLATFORM=offscreen) or under a display.

#include "bench/benchSupport.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/taskText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
// A megabyte of text of each shape the memo may be given, as bytes of a task file.
QByteArray taskFile(const QString &shape)
{
    constexpr qsizetype Megabyte = 1024 * 1024;
    if (shape == QLatin1String("usual"))
        return QByteArray("\xC2\xFB\xE1\xE5\xF0\xE8 \xEB\xE8\xED\xE8\xFE \xF1\xE3\xE8\xE1\xE0.\r\n")
            .repeated(6);
    if (shape == QLatin1String("line-ends")) return QByteArray(Megabyte, '\n');
    if (shape == QLatin1String("windows-line-ends"))
        return QByteArray("\r\n").repeated(Megabyte / 2);
    if (shape == QLatin1String("short-lines")) return QByteArray("\xE0\r\n").repeated(Megabyte / 3);
    if (shape == QLatin1String("one-line")) return QByteArray(Megabyte, 'x');
    return {};
}

// One text in the memo of the lesson's workspace, as the lesson gives it; prints
// "milliseconds peak-KiB lines".
int showInMemo(const QString &shape, bool bounded)
{
    TTheoryFrame workspace;
    workspace.resize(800, 600);
    workspace.show();
    QApplication::processEvents();
    const long before = peakMemoryKiB();
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = taskFile(shape);
    QString text = taskTextFromBytes({bytes, false});
    if (!bounded) {
        // The whole file, every line, as the memo was given it before the bound.
        text = QString::fromLatin1(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    workspace.taskMemo()->setPlainText(text.size() > LongestMemoLine ? breakOverlongLines(text)
                                                                     : text);
    QApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("%.0f %ld %ld %d\n", ms, before, peakMemoryKiB(),
                workspace.taskMemo()->document()->blockCount());
    return 0;
}

void memoFigures(const QString &program)
{
    std::printf("\nthe memo given a megabyte of each shape (peak memory of the whole process)\n");
    std::printf("%18s %10s %10s %12s %10s %10s\n", "shape", "lines", "ms", "peak MiB", "x usual",
                "lines kept");
    double usualKiB = 0;
    for (const char *shape :
         {"usual", "line-ends", "windows-line-ends", "short-lines", "one-line"}) {
        for (const char *bound : {"bounded", "unbounded"}) {
            if (QLatin1String(shape) == QLatin1String("usual") &&
                QLatin1String(bound) == QLatin1String("unbounded"))
                continue;
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(program,
                        {QStringLiteral("--memo"), QLatin1String(shape), QLatin1String(bound)});
            if (!child.waitForFinished(120000)) {
                child.kill();
                child.waitForFinished();
                std::printf("%18s %10s over 2 minutes\n", shape, bound);
                continue;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
            if (figures.size() != 4) {
                std::printf("%18s %10s failed\n", shape, bound);
                continue;
            }
            const double ms = figures.at(0).toDouble();
            const double peakKiB = figures.at(2).toDouble();
            if (usualKiB == 0) usualKiB = peakKiB;
            const QByteArray lines =
                QByteArray::number(taskFile(QLatin1String(shape)).count('\n') + 1);
            std::printf("%18s %10s %10.0f %12.1f %10.2f %10s  (%s)\n", shape, lines.constData(), ms,
                        peakKiB / 1024, peakKiB / usualKiB, figures.at(3).constData(), bound);
            std::fflush(stdout);
        }
    }
}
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
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--memo"))
        return showInMemo(args.at(2), args.at(3) == QLatin1String("bounded"));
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

    QTemporaryDir dir((args.size() > 1 ? args.at(1) : QStringLiteral("/tmp")) +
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
    std::fflush(stdout);
    memoFigures(app.applicationFilePath());
    return 0;
}
