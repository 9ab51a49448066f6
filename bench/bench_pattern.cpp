// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The pattern check of a full board: 1000 lines (the board's limit) normalised and checked
// against the key, the goal under 5 ms. Three drawings: the key drawn over and over, the key
// among random short lines, random long lines all over the grid (the most unit steps).
// The median and the fastest of many runs are printed, with the median's share of the goal
// (on a busy machine the fastest run is the truer figure of the code).
// Then the check of a pupil with a variant of the tray set: a drawing that is not right for
// it is checked against every other variant's key too, so that one of another variant's sizes
// is named; its time beside the plain check's, as a ratio.
//   bench_pattern [runs, default 200]

#include "bench/benchSupport.h"
#include "pattern/patternCheck.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pattern;

namespace
{

constexpr int Lines = 1000;
constexpr double GoalMs = 5.0;

QList<Line> keyOverAndOver()
{
    QList<Line> lines;
    while (lines.size() < Lines)
        lines += boxKey().lines;
    lines.resize(Lines);
    return lines;
}

QList<Line> randomLines(QRandomGenerator &random, int count, int longest)
{
    QList<Line> lines;
    const QPoint directions[] = {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(1, -1)};
    while (lines.size() < count) {
        const QPoint from(random.bounded(GridCells + 1), random.bounded(GridCells + 1));
        const QPoint to = from + directions[random.bounded(4)] * (1 + random.bounded(longest));
        if (to.x() > GridCells || to.y() < 0 || to.y() > GridCells) continue;
        lines.append({from, to, random.bounded(2) ? LineKind::Fold : LineKind::Contour});
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    QRandomGenerator random(12);
    const QList<Line> keyAmongShort =
        boxKey().lines + randomLines(random, Lines - int(boxKey().lines.size()), 3);
    const std::pair<const char *, QList<Line>> drawings[] = {
        {"the key over and over", keyOverAndOver()},
        {"the key among short lines", keyAmongShort},
        {"long lines all over", randomLines(random, Lines, GridCells)},
    };
    std::printf("checking %d lines, median of %d runs (goal %.0f ms)\n", Lines, runs, GoalMs);
    std::printf("%-28s %8s %10s %10s %10s %8s\n", "drawing", "steps", "median ms", "fastest ms",
                "of goal", "score");
    for (const auto &[name, lines] : drawings) {
        std::vector<double> ms;
        PatternCheck check;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            check = checkPattern(normalise(lines));
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        const double middle = median(ms);
        std::printf("%-28s %8lld %10.3f %10.3f %9.0f%% %7d%%\n", name,
                    static_cast<long long>(check.rightSteps + check.extraSteps), middle,
                    *std::min_element(ms.begin(), ms.end()), 100 * middle / GoalMs, check.score);
    }

    constexpr int Variant = 3;
    const std::pair<const char *, QList<Line>> variantDrawings[] = {
        {"the variant's own key", builtInKey(Variant).lines},
        {"the next variant's key", builtInKey(Variant + 1).lines},
        {"the key among short lines", keyAmongShort},
        {"long lines all over", randomLines(random, Lines, GridCells)},
    };
    std::printf("\nwith variant %d set: the others' keys tried when the drawing is not right\n",
                Variant);
    std::printf("%-28s %10s %10s %8s %s\n", "drawing", "plain ms", "variant ms", "ratio",
                "verdict");
    for (const auto &[name, lines] : variantDrawings) {
        std::vector<double> plain, variant;
        PatternCheck check;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            check = checkPattern(normalise(lines), GridCells, builtInKey(Variant));
            plain.push_back(clock.nsecsElapsed() / 1e6);
            clock.start();
            check = checkVariantPattern(normalise(lines), Variant);
            variant.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("%-28s %10.3f %10.3f %8.1f %s\n", name, median(plain), median(variant),
                    median(variant) / std::max(1e-6, median(plain)), qPrintable(check.verdict));
    }
    return 0;
}
