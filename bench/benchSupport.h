// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

// What the benchmarks measure with: the best of several rounds, the median, the process's
// CPU time and its peak memory.

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>
#include <functional>

// Nanoseconds per call of `work`, the best of five rounds of `calls` calls, so that a busy
// machine counts less.
inline double bestNanosecondsPerCall(const std::function<void()> &work, int calls)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            work();
        best = std::min(best, double(timer.nsecsElapsed()) / calls);
    }
    return best;
}

// The middle value (the upper one of an even count); a value-initialised one if empty.
template <class Values> typename Values::value_type median(Values values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? typename Values::value_type{} : values[values.size() / 2];
}

// CPU time of this process so far, in milliseconds.
inline double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Peak resident memory of this process so far, in KiB (VmHWM); 0 where unknown.
inline long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : 0;
}
