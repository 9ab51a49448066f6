// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The grid drawing board of step 12, driven the way a pupil drives it: mouse events
// go to the board's window, so Qt's own routing and pointer grab decide who gets
// them, and the picture is read back from a grab of the board.

#include "board/ris_frame.h"
#include "tests/testSupport.h"

#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

char *toString(const TSegment &s)
{
    return QTest::toString(QStringLiteral("(%1,%2)-(%3,%4) %5")
                               .arg(s.Col1)
                               .arg(s.Row1)
                               .arg(s.Col2)
                               .arg(s.Row2)
                               .arg(s.DashDotDot ? "dash-dot-dot" : "solid"));
}

namespace
{

const QColor BoardGreen(0, 128, 0);
const QColor GridGreen(0, 144, 0);
const QColor Black(0, 0, 0);

// A board shown as a window of its own, its PaintBox1 exactly boardSize.
std::unique_ptr<TFrame2> showBoard(QSize boardSize)
{
    auto frame = std::make_unique<TFrame2>();
    frame->show();
    // Sized once shown: a window larger than the screen is made to fit it as it opens, and
    // a board may be larger than the screen the tests run on.
    frame->resize(boardSize.width(), boardSize.height() + 29);
    if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
    QCoreApplication::processEvents();
    if (frame->size() != QSize(boardSize.width(), boardSize.height() + 29)) return nullptr;
    return frame;
}

QImage picture(TFrame2 &frame)
{
    return frame.PaintBox1->grab().toImage();
}

// Sends a mouse event at board pixel p to the board's window, as the window system
// would; Qt routes it to the widget under the pointer or to the one holding the grab.
void sendMouse(TFrame2 &frame, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QWindow *window = frame.window()->windowHandle();
    const QPointF local = frame.PaintBox1->mapTo(frame.window(), p);
    const QPointF global = frame.PaintBox1->mapToGlobal(p);
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void press(TFrame2 &frame, QPoint p, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(frame, QEvent::MouseButtonPress, p, button, held);
}

void move(TFrame2 &frame, QPoint p, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(frame, QEvent::MouseMove, p, Qt::NoButton, held);
}

void release(TFrame2 &frame, QPoint p, Qt::MouseButton button = Qt::LeftButton,
             Qt::MouseButtons held = Qt::NoButton)
{
    sendMouse(frame, QEvent::MouseButtonRelease, p, button, held);
}

void drag(TFrame2 &frame, QPoint from, QPoint to)
{
    press(frame, from);
    move(frame, (from + to) / 2);
    move(frame, to);
    release(frame, to);
}

// Pixel of node (c, r) on a board of the given cell size.
QPoint node(int c, int r, int cellSize)
{
    return {c * cellSize + 1, r * cellSize + 1};
}

int countOf(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) ++n;
    return n;
}

// Lengths of the runs of black and of not-black pixels along a row, left to right.
QList<int> runsAlongRow(const QImage &image, int y, int x1, int x2)
{
    QList<int> runs;
    bool black = image.pixelColor(x1, y) == Black;
    int length = 0;
    for (int x = x1; x < x2; ++x) {
        if ((image.pixelColor(x, y) == Black) != black) {
            runs << length;
            black = !black;
            length = 0;
        }
        ++length;
    }
    runs << length;
    return runs;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// What the screen shows of the board: the window's pixels as the partial repaints left
// them, not a fresh rendering.
QImage onScreen(TFrame2 &frame)
{
    const QPoint at = frame.PaintBox1->mapTo(frame.window(), QPoint(0, 0));
    const QSize size = frame.PaintBox1->size();
    return frame.window()
        ->screen()
        ->grabWindow(frame.window()->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The board painted whole from its state, band included, with no cached picture.
QImage fullRepaint(TFrame2 &frame)
{
    QImage image(frame.PaintBox1->size(), QImage::Format_RGB32);
    QPainter canvas(&image);
    frame.Paint(canvas);
    frame.paintBand(canvas);
    return image;
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void addSnappingRows()
{
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("index");
    const struct {
        int cellSize, v, index;
    } rows[] = {
        {20, 0, 0},    {20, 10, 0},   {20, 11, 1},   {20, 30, 1},   {20, 31, 2},   {20, 50, 2},
        {20, 51, 3},   {21, 31, 1},   {21, 32, 2},   {20, -1, 0},   {20, -10, 0},  {20, -19, 0},
        {20, -20, -1}, {20, -30, -1}, {20, -39, -1}, {20, -40, -2}, {16, -40, -2}, {16, -30, -1},
    };
    for (const auto &row : rows)
        QTest::addRow("cell %d, v %d", row.cellSize, row.v) << row.cellSize << row.v << row.index;
}

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }

    void toolBarAndLayout();
    void lineToolsAreOneGroup();
    void icons();
    void snapping_data() { addSnappingRows(); }
    void snapping();
    void snappingOnTheBoard_data() { addSnappingRows(); }
    void snappingOnTheBoard();
    void cellSize_data();
    void cellSize();
    void emptyBoardPicture();
    void segmentsPicture();
    void rubberBand_data();
    void rubberBand();
    void dragOutsideStoresNegativeNodes();
    void everyButtonDraws();
    void bandFollowsPointerAfterLostRelease();
    void zeroLengthSegmentAndTakeBack();
    void takeBackRemovesLastAndRepaints();
    void fullListDropsNewLine();
    void switchingToolsKeepsSegments();
    void resizeRescales();
    void tinyBoardPaintsBackgroundOnly();
    void worksAsAPageInsideAParent();
    void screenEqualsAFullRepaint_data();
    void screenEqualsAFullRepaint();
};

void TestBoard::toolBarAndLayout()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    QCOMPARE(frame->metaObject()->className(), "TFrame2");
    QCOMPARE(frame->findChild<QToolBar *>("ToolBar1"), frame->ToolBar1);
    QCOMPARE(frame->findChild<QWidget *>("PaintBox1"), frame->PaintBox1);
    QCOMPARE(frame->ToolBar1->geometry(), QRect(0, 0, 400, 29));
    QCOMPARE(frame->PaintBox1->geometry(), QRect(0, 29, 400, 300));

    const QList<QWidget *> bar = {frame->ToolButton1, frame->ToolButton2, frame->ToolButton3,
                                  frame->ToolButton4};
    const QList<int> widths = {23, 23, 8, 23};
    for (int i = 0; i < bar.size(); ++i) {
        const QString name = QStringLiteral("ToolButton%1").arg(i + 1);
        QCOMPARE(bar[i]->objectName(), name);
        QCOMPARE(frame->findChild<QWidget *>(name), bar[i]);
        QVERIFY(frame->ToolBar1->isAncestorOf(bar[i]));
        QVERIFY(bar[i]->isVisible());
        QCOMPARE(bar[i]->width(), widths[i]);
        QVERIFY(bar[i]->toolTip().isEmpty());
        if (i > 0) QVERIFY2(bar[i]->x() >= bar[i - 1]->geometry().right(), qPrintable(name));
    }
    for (QToolButton *button : {frame->ToolButton1, frame->ToolButton2, frame->ToolButton4}) {
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!button->icon().isNull());
    }
    QVERIFY(frame->ToolButton1->isChecked());
    QVERIFY(!frame->ToolButton2->isChecked());
    QVERIFY(!frame->ToolButton4->isCheckable());
    QCOMPARE(frame->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(frame->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    QVERIFY(!frame->Drawing);
    QCOMPARE(frame->SegmentCount, 0);
    QCOMPARE(frame->StartCol, 0);
    QCOMPARE(frame->StartRow, 0);
}

void TestBoard::lineToolsAreOneGroup()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    QVERIFY(frame->ToolButton2->isChecked());
    QVERIFY(!frame->ToolButton1->isChecked());
    // Pressing the tool that is down leaves it down: one of the two is always down.
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    QVERIFY(frame->ToolButton2->isChecked());
    QVERIFY(!frame->ToolButton1->isChecked());
    QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
    QVERIFY(frame->ToolButton1->isChecked());
    QVERIFY(!frame->ToolButton2->isChecked());
    QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
    QVERIFY(frame->ToolButton1->isChecked());
}

void TestBoard::icons()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    const auto iconOf = [](QToolButton *button) {
        return button->icon()
            .pixmap(QSize(16, 16))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const auto opaqueBlack = [](const QImage &image, int x, int y) {
        return image.pixelColor(x, y) == Black;
    };

    // Solid tool: a black bar 4 pixels thick across the whole width, nothing else.
    const QImage solid = iconOf(frame->ToolButton1);
    QCOMPARE(solid.size(), QSize(16, 16));
    int barRows = 0;
    for (int y = 0; y < 16; ++y) {
        int black = 0;
        for (int x = 0; x < 16; ++x) {
            if (opaqueBlack(solid, x, y))
                ++black;
            else
                QCOMPARE(solid.pixelColor(x, y).alpha(), 0);
        }
        QVERIFY(black == 0 || black == 16);
        barRows += black == 16;
    }
    QCOMPARE(barRows, 4);

    // Dash-dot-dot tool: the same bar broken into a long dash and two short ones,
    // 1-pixel gaps between them.
    const QImage dashed = iconOf(frame->ToolButton2);
    int barRow = -1;
    for (int y = 0; y < 16 && barRow < 0; ++y)
        if (opaqueBlack(dashed, 0, y)) barRow = y;
    QVERIFY(barRow >= 0);
    QList<int> runs;
    bool black = true;
    int length = 0;
    for (int x = 0; x < 16; ++x) {
        if (opaqueBlack(dashed, x, barRow) != black) {
            runs << length;
            black = !black;
            length = 0;
        }
        ++length;
        if (!black) QCOMPARE(dashed.pixelColor(x, barRow).alpha(), 0);
    }
    runs << length;
    QVERIFY2(runs.size() >= 5, qPrintable(QString::number(runs.size())));
    QVERIFY(runs[0] > runs[2]);
    QCOMPARE(runs[2], runs[4]);
    QCOMPARE(runs[1], 1);
    QCOMPARE(runs[3], 1);
    for (int y = barRow; y < barRow + 4; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(opaqueBlack(dashed, x, y), opaqueBlack(dashed, x, barRow));

    // Take-back: transparent corners, a black outline, blue and cyan inside.
    const QImage undo = iconOf(frame->ToolButton4);
    for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        QCOMPARE(undo.pixelColor(corner).alpha(), 0);
    int outline = 0, blue = 0, cyan = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = undo.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            if (c.red() < 40 && c.green() < 40 && c.blue() < 40)
                ++outline;
            else if (c.blue() > 150 && c.green() > 150 && c.red() < c.blue())
                ++cyan;
            else if (c.blue() > 150 && c.green() < c.blue() && c.red() < c.blue())
                ++blue;
        }
    QVERIFY2(outline >= 10 && blue >= 5 && cyan >= 1,
             qPrintable(QStringLiteral("%1 %2 %3").arg(outline).arg(blue).arg(cyan)));
    // The arrowhead points down at the lower left, the shaft rises on the right.
    QVERIFY(undo.pixelColor(4, 12).alpha() > 0);
    QVERIFY(undo.pixelColor(12, 12).alpha() > 0);
    QCOMPARE(undo.pixelColor(8, 13).alpha(), 0);
}

void TestBoard::snapping()
{
    QFETCH(int, cellSize);
    QFETCH(int, v);
    QFETCH(int, index);
    QCOMPARE(snapToNode(v, cellSize), index);
}

void TestBoard::snappingOnTheBoard()
{
    QFETCH(int, cellSize);
    QFETCH(int, v);
    QFETCH(int, index);
    auto frame = showBoard({18 * cellSize, 18 * cellSize});
    QVERIFY(frame);
    picture(*frame);
    QCOMPARE(frame->CellSize, cellSize);

    // Press on v, then release on v: a negative v is left of and above the board,
    // which only a release reaches, through the grab of the press.
    const QPoint inside(qMax(v, 1), qMax(v, 1));
    press(*frame, inside);
    release(*frame, QPoint(v, v));
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0].Col2, index);
    QCOMPARE(frame->Segments[0].Row2, index);
}

void TestBoard::cellSize_data()
{
    QTest::addColumn<QSize>("board");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("cellSize");
    QTest::addRow("400 x 300") << QSize(400, 300) << 22 << 16 << 16;
    QTest::addRow("300 x 400") << QSize(300, 400) << 16 << 22 << 16;
    QTest::addRow("377 x 370") << QSize(377, 370) << 20 << 20 << 20;
    QTest::addRow("1000 x 700") << QSize(1000, 700) << 55 << 38 << 38;
}

void TestBoard::cellSize()
{
    QFETCH(QSize, board);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);
    QFETCH(int, cellSize);
    auto frame = showBoard(board);
    QVERIFY(frame);
    const QImage image = picture(*frame);
    QCOMPARE(frame->CellWidth, cellWidth);
    QCOMPARE(frame->CellHeight, cellHeight);
    QCOMPARE(frame->CellSize, cellSize);
    // The last grid line each way lies at 18 cells plus one; beyond it, plain green.
    const int last = 18 * cellSize + 1;
    QCOMPARE(image.pixelColor(last, cellSize / 2), GridGreen);
    QCOMPARE(image.pixelColor(cellSize / 2, last), GridGreen);
    QCOMPARE(image.pixelColor(last + 1, cellSize / 2), BoardGreen);
    QCOMPARE(image.pixelColor(cellSize / 2, last + 1), BoardGreen);
}

void TestBoard::emptyBoardPicture()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    const QImage image = picture(*frame);
    QCOMPARE(image.size(), QSize(400, 300));

    // 19 lines each way, 1 pixel wide, at 1, 17, ... 289: count them along a row and
    // a column that run through cells, not along a grid line.
    int columns = 0, rows = 0;
    for (int i = 0; i < 400; ++i)
        columns += image.pixelColor(i, 9) == GridGreen;
    for (int i = 0; i < 300; ++i)
        rows += image.pixelColor(9, i) == GridGreen;
    QCOMPARE(columns, 19);
    QCOMPARE(rows, 19);
    for (int k = 0; k <= 18; ++k) {
        QCOMPARE(image.pixelColor(k * 16 + 1, 100), GridGreen);
        QCOMPARE(image.pixelColor(100, k * 16 + 1), GridGreen);
    }
    // The lines span 1 to 289 and stop short of their end points, so the far corner,
    // where two lines would meet at their ends, stays green.
    QCOMPARE(image.pixelColor(0, 0), BoardGreen);
    QCOMPARE(image.pixelColor(0, 100), BoardGreen);
    QCOMPARE(image.pixelColor(1, 1), GridGreen);
    QCOMPARE(image.pixelColor(288, 289), GridGreen);
    QCOMPARE(image.pixelColor(289, 288), GridGreen);
    QCOMPARE(image.pixelColor(289, 289), BoardGreen);
    // Cells, the strip right of the grid and the strip below it are plain green.
    QCOMPARE(image.pixelColor(9, 9), BoardGreen);
    QCOMPARE(countOf(image, QRect(290, 0, 110, 300), BoardGreen), 110 * 300);
    QCOMPARE(countOf(image, QRect(0, 290, 400, 10), BoardGreen), 400 * 10);
    QCOMPARE(countOf(image, image.rect(), Black), 0);
}

void TestBoard::segmentsPicture()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    QCOMPARE(frame->CellSize, 16);
    drag(*frame, node(2, 5, 16), node(10, 5, 16));  // solid, through cells
    drag(*frame, node(10, 5, 16), node(10, 8, 16)); // solid, down from its end
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    drag(*frame, node(2, 10, 16), node(16, 10, 16)); // dash-dot-dot along a grid row
    drag(*frame, node(12, 2, 16), node(12, 14, 16)); // dash-dot-dot along a grid column
    QCOMPARE(frame->SegmentCount, 4);
    const QImage image = picture(*frame);

    // Solid: black, 2 pixels wide, through the row of its nodes, ending at its nodes;
    // where two meet at a corner the outline is closed.
    QCOMPARE(image.pixelColor(100, 81), Black);
    QCOMPARE(countOf(image, QRect(100, 70, 1, 20), Black), 2);
    QCOMPARE(countOf(image, QRect(33, 70, 1, 20), Black), 2);
    QCOMPARE(countOf(image, QRect(20, 70, 12, 20), Black), 0);
    QCOMPARE(countOf(image, QRect(100, 81, 1, 50), Black), 1);
    QCOMPARE(countOf(image, QRect(161, 80, 1, 50), Black), 50); // (161, 80): outer corner
    QCOMPARE(countOf(image, QRect(163, 60, 10, 80), Black), 0);

    // Dash-dot-dot: 1 pixel wide; where the dashes leave gaps the board's green shows,
    // also on top of the lighter grid line it runs along.
    const int y = 161;
    QCOMPARE(countOf(image, QRect(33, y - 1, 150, 1), Black), 0);
    QCOMPARE(countOf(image, QRect(33, y + 1, 150, 1), Black), 0);
    int black = 0, green = 0;
    for (int x = 33; x < 257; ++x) {
        const QColor c = image.pixelColor(x, y);
        QVERIFY2(c == Black || c == BoardGreen, qPrintable(QString::number(x)));
        black += c == Black;
        green += c == BoardGreen;
    }
    QVERIFY(black > 0 && green > 0);
    // The rhythm: a long dash, then two short ones, over and over.
    const QList<int> runs = runsAlongRow(image, y, 33, 257);
    QVERIFY(runs.size() >= 12);
    QCOMPARE(runs[0], runs[6]);
    QVERIFY(runs[0] > runs[2]);
    QCOMPARE(runs[2], runs[4]);
    QCOMPARE(runs[2], runs[8]);
    const int column = 12 * 16 + 1;
    int gaps = 0;
    for (int r = 33 + 1; r < 225; ++r) {
        const QColor c = image.pixelColor(column, r);
        if (r == y) continue;
        QVERIFY2(c == Black || c == BoardGreen, qPrintable(QString::number(r)));
        gaps += c == BoardGreen;
    }
    QVERIFY(gaps > 10);
    // Past the end node the grid line shows again.
    QCOMPARE(image.pixelColor(260, y), GridGreen);
}

void TestBoard::rubberBand_data()
{
    QTest::addColumn<bool>("dashDotDot");
    QTest::addRow("solid tool") << false;
    QTest::addRow("dash-dot-dot tool") << true;
}

void TestBoard::rubberBand()
{
    QFETCH(bool, dashDotDot);
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    if (dashDotDot) QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);

    // Moves before a press draw nothing.
    move(*frame, QPoint(150, 120), Qt::NoButton);
    QVERIFY(!frame->Drawing);
    QCOMPARE(countOf(picture(*frame), QRect(0, 0, 400, 300), Black), 0);

    press(*frame, QPoint(35, 38)); // node (2, 2) at pixel (33, 33)
    QVERIFY(frame->Drawing);
    QCOMPARE(frame->StartCol, 2);
    QCOMPARE(frame->StartRow, 2);
    QCOMPARE(countOf(picture(*frame), QRect(0, 0, 400, 300), Black), 0);

    move(*frame, QPoint(120, 70));
    move(*frame, QPoint(250, 32)); // the band ends at the pointer, not at a node
    QCOMPARE(frame->bandEnd, QPoint(251, 33));
    // Node (2, 2) to (251, 33) runs along the grid line of row 2: black, with green
    // gaps for the dash-dot-dot tool, 1 pixel wide, the end pixel left out.
    QImage image = picture(*frame);
    int black = 0, green = 0;
    for (int x = 33; x < 251; ++x) {
        const QColor c = image.pixelColor(x, 33);
        QVERIFY2(c == Black || (dashDotDot && c == BoardGreen), qPrintable(QString::number(x)));
        black += c == Black;
        green += c == BoardGreen;
    }
    QVERIFY(black > 0);
    QCOMPARE(green > 0, dashDotDot);
    QCOMPARE(image.pixelColor(33, 33), Black);
    QCOMPARE(image.pixelColor(251, 33), GridGreen);
    QCOMPARE(countOf(image, QRect(0, 0, 400, 33), Black), 0);
    QCOMPARE(countOf(image, QRect(0, 34, 400, 266), Black), 0);

    // The release turns the band into a segment from node to node, 2 pixels wide if
    // solid; the band to the pointer is gone.
    release(*frame, QPoint(250, 32));
    QVERIFY(!frame->Drawing);
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{2, 2, 16, 2, dashDotDot}));
    image = picture(*frame);
    const int rows = dashDotDot ? 1 : 2;
    QVERIFY(countOf(image, QRect(33, 34 - rows, 224, rows), Black) > 0);
    QCOMPARE(countOf(image, QRect(0, 0, 400, 34 - rows), Black), 0);
    QCOMPARE(countOf(image, QRect(0, 34, 400, 266), Black), 0);
    QCOMPARE(countOf(image, QRect(258, 0, 142, 300), Black), 0);
    if (!dashDotDot) QCOMPARE(countOf(image, QRect(33, 32, 224, 2), Black), 2 * 224);
}

void TestBoard::dragOutsideStoresNegativeNodes()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    press(*frame, node(3, 2, 16));
    move(*frame, QPoint(-10, 5));
    move(*frame, QPoint(-40, -30));
    QVERIFY(frame->Drawing);
    QCOMPARE(frame->bandEnd, QPoint(-39, -29));
    release(*frame, QPoint(-40, -30));
    QVERIFY(!frame->Drawing);
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{3, 2, -2, -1, false}));

    // The segment runs out of the board at its top-left: from (49, 33) toward
    // (-31, -15), it leaves through the left edge near row 4.
    const QImage image = picture(*frame);
    QVERIFY(countOf(image, QRect(0, 0, 3, 9), Black) > 0);
    QVERIFY(countOf(image, QRect(45, 28, 4, 6), Black) > 0);
}

void TestBoard::everyButtonDraws()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    // A second button pressed during a line starts it anew; every release appends a
    // segment from the start node, whether a line is open or not.
    press(*frame, node(1, 1, 16), Qt::LeftButton, Qt::LeftButton);
    press(*frame, node(4, 4, 16), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(frame->StartCol, 4);
    release(*frame, node(6, 4, 16), Qt::RightButton, Qt::LeftButton);
    QVERIFY(!frame->Drawing);
    release(*frame, node(4, 9, 16), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(frame->SegmentCount, 2);
    QCOMPARE(frame->Segments[0], (TSegment{4, 4, 6, 4, false}));
    QCOMPARE(frame->Segments[1], (TSegment{4, 4, 4, 9, false}));

    press(*frame, node(7, 7, 16), Qt::MiddleButton, Qt::MiddleButton);
    release(*frame, node(9, 8, 16), Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(frame->SegmentCount, 3);
    QCOMPARE(frame->Segments[2], (TSegment{7, 7, 9, 8, false}));

    // A double click reaches the board as press, release, press, double click,
    // release; the double click is one more press on the same node: two lines.
    press(*frame, node(2, 12, 16));
    release(*frame, node(2, 12, 16));
    press(*frame, node(3, 12, 16));
    sendMouse(*frame, QEvent::MouseButtonDblClick, node(3, 12, 16), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(frame->Drawing);
    release(*frame, node(5, 12, 16));
    QCOMPARE(frame->SegmentCount, 5);
    QCOMPARE(frame->Segments[3], (TSegment{2, 12, 2, 12, false}));
    QCOMPARE(frame->Segments[4], (TSegment{3, 12, 5, 12, false}));
}

void TestBoard::bandFollowsPointerAfterLostRelease()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    press(*frame, node(2, 2, 16));
    // The release went elsewhere: moves come with no button held, and the band
    // still follows them over the board.
    move(*frame, QPoint(200, 150), Qt::NoButton);
    QVERIFY(frame->Drawing);
    QCOMPARE(frame->bandEnd, QPoint(201, 151));
    QVERIFY(countOf(picture(*frame), QRect(0, 0, 400, 300), Black) > 50);
    // The next press starts a new line from its own node.
    press(*frame, node(5, 6, 16));
    QCOMPARE(frame->StartCol, 5);
    QCOMPARE(frame->StartRow, 6);
    QCOMPARE(countOf(picture(*frame), QRect(0, 0, 400, 300), Black), 0);
    release(*frame, node(8, 6, 16));
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{5, 6, 8, 6, false}));
}

void TestBoard::zeroLengthSegmentAndTakeBack()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    drag(*frame, node(6, 3, 16), node(6, 3, 16));
    press(*frame, QPoint(95, 46)); // both still nearest to node (6, 3)
    release(*frame, QPoint(104, 56));
    QCOMPARE(frame->SegmentCount, 2);
    QCOMPARE(frame->Segments[0], (TSegment{6, 3, 6, 3, false}));
    QCOMPARE(frame->Segments[1], (TSegment{6, 3, 6, 3, false}));
    QCOMPARE(countOf(picture(*frame), QRect(0, 0, 400, 300), Black), 0);
    QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 1);
    QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 0);
}

void TestBoard::takeBackRemovesLastAndRepaints()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    PaintCounter counter;
    frame->PaintBox1->installEventFilter(&counter);
    QTRY_VERIFY(frame->CellSize == 16);

    // Nothing to take back: nothing changes, and the board is painted all the same.
    int before = counter.paints;
    QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 0);
    QTRY_VERIFY(counter.paints > before);

    drag(*frame, node(1, 1, 16), node(5, 1, 16));
    drag(*frame, node(1, 3, 16), node(5, 3, 16));
    QCOMPARE(frame->SegmentCount, 2);
    before = counter.paints;
    QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{1, 1, 5, 1, false}));
    QTRY_VERIFY(counter.paints > before);
    const QImage image = picture(*frame);
    QCOMPARE(image.pixelColor(40, 17), Black);
    QCOMPARE(image.pixelColor(40, 49), GridGreen);
}

void TestBoard::fullListDropsNewLine()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    const auto lineNumber = [](int i) {
        return TSegment{i % 19, (i / 19) % 19, (i + 7) % 19, (i / 7) % 19, false};
    };
    for (int i = 0; i < TFrame2::MaxSegments; ++i) {
        const TSegment s = lineNumber(i);
        press(*frame, node(s.Col1, s.Row1, 16));
        release(*frame, node(s.Col2, s.Row2, 16));
    }
    QCOMPARE(frame->SegmentCount, 1000);
    QCOMPARE(frame->Segments[999], lineNumber(999));

    press(*frame, node(0, 0, 16));
    release(*frame, node(18, 18, 16));
    QVERIFY(!frame->Drawing);
    QCOMPARE(frame->SegmentCount, 1000);
    QCOMPARE(frame->Segments[999], lineNumber(999));
    QCOMPARE(frame->Segments[0], lineNumber(0));
    picture(*frame);

    QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 999);
    QCOMPARE(frame->Segments[998], lineNumber(998));
    drag(*frame, node(0, 0, 16), node(18, 18, 16));
    QCOMPARE(frame->SegmentCount, 1000);
    QCOMPARE(frame->Segments[999], (TSegment{0, 0, 18, 18, false}));
}

void TestBoard::switchingToolsKeepsSegments()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    drag(*frame, node(1, 2, 16), node(9, 2, 16));
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    drag(*frame, node(1, 6, 16), node(9, 6, 16));
    const QImage drawn = picture(*frame);
    QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
    QCOMPARE(frame->SegmentCount, 2);
    QCOMPARE(frame->Segments[0], (TSegment{1, 2, 9, 2, false}));
    QCOMPARE(frame->Segments[1], (TSegment{1, 6, 9, 6, true}));
    QCOMPARE(picture(*frame), drawn);
}

void TestBoard::resizeRescales()
{
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    drag(*frame, node(2, 5, 16), node(10, 5, 16));
    QImage image = picture(*frame);
    QCOMPARE(image.pixelColor(100, 80), Black);

    frame->resize(760, 720 + 29);
    QTRY_COMPARE(frame->PaintBox1->size(), QSize(760, 720));
    image = picture(*frame);
    QCOMPARE(frame->CellSize, 40);
    QCOMPARE(image.pixelColor(100, 80), BoardGreen);
    QCOMPARE(image.pixelColor(300, 201), Black);
    QCOMPARE(countOf(image, QRect(300, 190, 1, 20), Black), 2);
    QCOMPARE(image.pixelColor(721, 100), GridGreen);
    QCOMPARE(image.pixelColor(722, 100), BoardGreen);
}

void TestBoard::tinyBoardPaintsBackgroundOnly()
{
    auto frame = showBoard({400, 12});
    QVERIFY(frame);
    const QImage image = picture(*frame);
    QCOMPARE(frame->CellSize, 0);
    QCOMPARE(countOf(image, image.rect(), BoardGreen), 400 * 12);
    drag(*frame, QPoint(5, 5), QPoint(300, 10));
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{0, 0, 0, 0, false}));
    QCOMPARE(countOf(picture(*frame), image.rect(), BoardGreen), 400 * 12);
}

void TestBoard::worksAsAPageInsideAParent()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TFrame2;
    layout->addWidget(frame);
    page.resize(500, 429);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(frame->geometry(), QRect(0, 0, 500, 429));
    QCOMPARE(frame->PaintBox1->size(), QSize(500, 400));
    picture(*frame);
    drag(*frame, node(1, 1, 22), node(4, 1, 22));
    QCOMPARE(frame->SegmentCount, 1);

    // Hidden and shown again, as when the lesson reaches the page once more.
    frame->hide();
    frame->show();
    QCOMPARE(frame->SegmentCount, 1);
    QCOMPARE(frame->Segments[0], (TSegment{1, 1, 4, 1, false}));
    QCOMPARE(picture(*frame).pixelColor(40, 23), Black);

    page.resize(700, 629);
    QTRY_COMPARE(frame->PaintBox1->size(), QSize(700, 600));
}

void TestBoard::screenEqualsAFullRepaint_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change :
         {"band moves", "band moves far and back", "line added", "dash-dot-dot line added",
          "take-back", "take-back of nothing", "resize", "resize during a drag", "shown again",
          "tool change during a drag", "press after a lost release"})
        QTest::addRow("%s", change) << QString::fromLatin1(change);
}

void TestBoard::screenEqualsAFullRepaint()
{
    // Every mouse move repaints only where the band was and is; the rest of the board
    // comes from a picture cached since the last change of the lines or of the size. What
    // the screen shows must be what a repaint of everything would show, pixel for pixel.
    QFETCH(QString, change);
    auto frame = showBoard({400, 300});
    QVERIFY(frame);
    picture(*frame);
    // A board with lines of both kinds, some along grid lines, and a band open.
    drag(*frame, node(2, 5, 16), node(10, 5, 16));
    QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
    drag(*frame, node(2, 10, 16), node(16, 10, 16));
    drag(*frame, node(12, 2, 16), node(3, 14, 16));
    QTest::mouseClick(frame->ToolButton1, Qt::LeftButton);
    press(*frame, node(4, 4, 16));
    move(*frame, QPoint(200, 170));
    move(*frame, QPoint(260, 90));
    QTRY_COMPARE(differingPixels(onScreen(*frame), fullRepaint(*frame)), 0);

    if (change == "band moves") {
        for (int i = 0; i < 20; ++i)
            move(*frame, QPoint(260 - 7 * i, 90 + 9 * i));
    } else if (change == "band moves far and back") {
        move(*frame, QPoint(390, 290));
        move(*frame, QPoint(-30, -20)); // beyond the board: the pointer is held
        move(*frame, QPoint(70, 60));
    } else if (change == "line added" || change == "dash-dot-dot line added") {
        if (change.startsWith("dash")) QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
        release(*frame, QPoint(260, 90));
        press(*frame, node(1, 1, 16));
        move(*frame, QPoint(150, 30));
    } else if (change == "take-back") {
        release(*frame, QPoint(260, 90));
        QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
        QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
        QCOMPARE(frame->SegmentCount, 2);
    } else if (change == "take-back of nothing") {
        release(*frame, QPoint(260, 90));
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(frame->ToolButton4, Qt::LeftButton);
        QCOMPARE(frame->SegmentCount, 0);
    } else if (change == "resize" || change == "resize during a drag") {
        if (change == "resize") release(*frame, QPoint(260, 90));
        frame->resize(560, 420 + 29);
        QTRY_COMPARE(frame->PaintBox1->size(), QSize(560, 420));
        move(*frame, QPoint(300, 200), change == "resize" ? Qt::NoButton : Qt::LeftButton);
    } else if (change == "shown again") {
        release(*frame, QPoint(260, 90));
        frame->hide();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    } else if (change == "tool change during a drag") {
        QTest::mouseClick(frame->ToolButton2, Qt::LeftButton);
        move(*frame, QPoint(240, 120));
    } else if (change == "press after a lost release") {
        press(*frame, node(9, 9, 16)); // the band to (260, 90) must go
    }
    QTRY_COMPARE(differingPixels(onScreen(*frame), fullRepaint(*frame)), 0);
    // Not a board that shows nothing: lines and, where a band is open, the band.
    QVERIFY(countOf(onScreen(*frame), QRect(QPoint(), frame->PaintBox1->size()), Black) > 0 ||
            change == "take-back of nothing");
}

TARVELO_TEST_MAIN(TestBoard)
#include "tst_board.moc"
