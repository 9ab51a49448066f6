// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Cost of one frame of the fold view, painted in software as the view paints it: the key's
// pattern half folded and folded, and a pattern of 1000 lines, each against an empty frame
// (the same image only filled). Also the fold itself (faces, tree and the analysis) for both.
// Prints figures; run with QT_QPA_PLATFORM=offscreen.

#include "bench/benchSupport.h"
#include "foldview/foldPainter.h"
#include "pattern/patternKey.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{

// The size of the picture in the check window.
const QSize Frame(700, 520);

// Milliseconds per call, the best of five rounds.
double milliseconds(const std::function<void()> &work, int calls)
{
    return bestNanosecondsPerCall(work, calls) / 1e6;
}

QList<pattern::Line> randomLines(int count)
{
    QRandomGenerator random(20); // the same lines on every run
    QList<pattern::Line> lines;
    for (int i = 0; i < count; ++i) {
        lines << pattern::Line{{random.bounded(19), random.bounded(19)},
                               {random.bounded(19), random.bounded(19)},
                               random.bounded(3) == 0 ? pattern::LineKind::Contour
                                                      : pattern::LineKind::Fold};
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QImage image(Frame, QImage::Format_RGB32);
    const auto empty = [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
    };
    const double emptyFrame = milliseconds(empty, 200);
    std::printf("empty frame %dx%d: %.3f ms\n", Frame.width(), Frame.height(), emptyFrame);

    struct Case {
        const char *name;
        QList<pattern::Line> lines;
        double goal;
    };
    const Case cases[] = {{"key's pattern", pattern::boxKey().lines, 8},
                          {"1000 lines", randomLines(1000), 16}};
    for (const Case &c : cases) {
        FoldModel model;
        const double analyse = milliseconds([&] { model = FoldModel::fromLines(c.lines); }, 5);
        const FoldPainter painter(model);
        std::printf("%s: %lld plates, %lld faults; folding and judging it %.2f ms\n", c.name,
                    qlonglong(model.plates().size()), qlonglong(model.faults().size()), analyse);
        for (qreal degrees : {qreal(45), FoldModel::FullFold}) {
            const double frame = milliseconds(
                [&] {
                    QPainter p(&image);
                    p.fillRect(image.rect(), Qt::white);
                    painter.paint(p, QRectF(image.rect()), degrees, FoldCamera());
                },
                50);
            std::printf("  frame at %2.0f degrees: %.3f ms (goal under %.0f ms), %.1f x an "
                        "empty frame\n",
                        degrees, frame, c.goal, frame / emptyFrame);
        }
    }
    return 0;
}
