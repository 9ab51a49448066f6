// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Cost of the drawing board at about 1000 x 700 pixels. First one band move as the pupil
// makes it (the move handler, then the repaint Qt does of what it asked for), with 1000
// lines, solid and dash-dot-dot, as a ratio to the same move on an empty board. Then one
// full repaint of board, grid, lines and band at 0, 100 and 1000 lines (every other one
// dash-dot-dot); then where that time goes: the kinds of line, and three ways of filling
// the gaps of the dash-dot-dot lines. Prints figures; run with QT_QPA_PLATFORM=offscreen.

#include "bench/benchSupport.h"
#include "board/ris_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int BoardWidth = 1000;
constexpr int BoardHeight = 700;

enum class Kinds { Alternate, AllSolid, AllDashDotDot };

// Fills the board with count lines through the board's own press and release handlers,
// then opens one more line so that every repaint also draws the band.
void drawLines(TFrame2 &frame, int count, Kinds kinds = Kinds::Alternate)
{
    QRandomGenerator random(12); // the same lines on every run
    while (frame.SegmentCount > 0)
        frame.ToolButton4Click();
    for (int i = 0; i < count; ++i) {
        const bool dashed = kinds == Kinds::AllDashDotDot || (kinds == Kinds::Alternate && i % 2);
        (dashed ? frame.ToolButton2 : frame.ToolButton1)->setChecked(true);
        frame.PaintBox1MouseDown(random.bounded(BoardHeight), random.bounded(BoardHeight));
        frame.PaintBox1MouseUp(random.bounded(BoardHeight), random.bounded(BoardHeight));
    }
    frame.ToolButton2->setChecked(true);
    frame.PaintBox1MouseDown(100, 100);
    frame.PaintBox1MouseMove(600, 450);
}

// Microseconds per call, the best of five rounds.
double microseconds(const std::function<void()> &work, int calls = 100)
{
    return bestNanosecondsPerCall(work, calls) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TFrame2 frame;
    frame.resize(BoardWidth, BoardHeight + frame.ToolBar1->height());
    frame.show();
    QApplication::processEvents();
    QImage target(frame.PaintBox1->size(), QImage::Format_RGB32);
    // The whole board painted from scratch, as every move did before the picture was
    // cached.
    const auto repaint = [&] {
        QPainter p(&target);
        frame.Paint(p);
        frame.paintBand(p);
    };
    repaint(); // works out the cell size for the handlers

    // One band move: the pointer goes back and forth by a few pixels, as in a drag, and
    // Qt repaints what the move handler asked for.
    bool there = false;
    const auto bandMove = [&] {
        there = !there;
        frame.PaintBox1MouseMove(there ? 605 : 600, there ? 452 : 450);
        QApplication::processEvents();
    };
    std::printf("board %d x %d, cell %d px; one band move = move handler + Qt's repaint\n",
                frame.PaintBox1->width(), frame.PaintBox1->height(), frame.CellSize);
    drawLines(frame, 0);
    QApplication::processEvents();
    const double emptyMove = microseconds(bandMove, 200);
    std::printf("%-30s %8.1f us per band move\n", "    0 lines:", emptyMove);
    for (Kinds kinds : {Kinds::AllSolid, Kinds::AllDashDotDot}) {
        drawLines(frame, 1000, kinds);
        QApplication::processEvents(); // the new lines: the cached picture is made once
        const double us = microseconds(bandMove, 200);
        std::printf("%-30s %8.1f us per band move, %5.2f x the empty board\n",
                    kinds == Kinds::AllSolid ? " 1000 lines, all solid:"
                                             : " 1000 lines, all dash-dot-dot:",
                    us, us / emptyMove);
    }

    std::printf("one full repaint = board, grid, lines, band, with no cached picture\n");
    double empty = 0;
    for (int count : {0, 100, 1000}) {
        drawLines(frame, count);
        const double us = microseconds(repaint);
        if (count == 0) empty = us;
        std::printf("%5d lines, half dash-dot-dot: %8.1f us per repaint, %5.2f x the empty board\n",
                    count, us, us / empty);
    }
    drawLines(frame, 1000, Kinds::AllSolid);
    std::printf(" 1000 lines, all solid:         %8.1f us per repaint\n", microseconds(repaint));
    drawLines(frame, 1000, Kinds::AllDashDotDot);
    std::printf(" 1000 lines, all dash-dot-dot:  %8.1f us per repaint\n", microseconds(repaint));

    // The 500 dash-dot-dot lines of the mixed board, drawn alone three ways on green.
    drawLines(frame, 1000);
    std::vector<QLine> dashed;
    const int c = frame.CellSize;
    for (int i = 0; i < frame.SegmentCount; ++i) {
        const TSegment &s = frame.Segments[i];
        if (s.DashDotDot)
            dashed.emplace_back(s.Col1 * c + 1, s.Row1 * c + 1, s.Col2 * c + 1, s.Row2 * c + 1);
    }
    const QColor green(0, 128, 0);
    const QPen dashPen(Qt::black, 1, Qt::DashDotDotLine, Qt::FlatCap);
    const QPen gapPen(green, 1, Qt::SolidLine, Qt::FlatCap);
    const auto drawDashed = [&](QImage &image, int way) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setBackground(green);
        for (const QLine &line : dashed) {
            if (way == 2) {
                p.setPen(gapPen);
                p.drawLine(line);
            }
            p.setPen(dashPen);
            if (way == 0) p.setBackgroundMode(Qt::OpaqueMode);
            p.drawLine(line);
            if (way == 0) p.setBackgroundMode(Qt::TransparentMode);
        }
    };
    const char *ways[] = {"opaque background (the board)", "no gap fill",
                          "green line, then dashes"};
    QImage images[3];
    for (int way = 0; way < 3; ++way) {
        images[way] = QImage(target.size(), QImage::Format_RGB32);
        const double us = microseconds([&] { drawDashed(images[way], way); }, 20);
        std::printf("%zu dash-dot-dot lines, %-30s %8.1f us\n", dashed.size(), ways[way], us);
    }
    int differ = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            differ += images[0].pixel(x, y) != images[2].pixel(x, y);
    std::printf("pixels where \"green line, then dashes\" differs from the board's way: %d\n",
                differ);
    return 0;
}
