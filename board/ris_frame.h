#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>

class QButtonGroup;
class QPainter;
class QToolBar;
class QToolButton;

// One line on the board, between two grid nodes (column, row).
struct TSegment {
    qint32 Col1 = 0;
    qint32 Row1 = 0;
    qint32 Col2 = 0;
    qint32 Row2 = 0;
    bool DashDotDot = false; // true: thin dash-dot-dot line; false: thick solid line

    friend bool operator==(const TSegment &, const TSegment &) = default;
};

// The node index nearest to pixel coordinate v on a grid of cellSize pixels. The
// division truncates toward zero, so a point exactly half a cell past a node stays
// with it and every negative v stays with the node at or right of it. A cell size
// of 0 (a board under 18 pixels) puts every node on pixel 1, so all snap to node 0.
qint32 snapToNode(qint32 v, qint32 cellSize);

// The grid drawing board: the pupil draws thick solid and thin dash-dot-dot lines
// from node to node of an 18 x 18 grid and takes back the last line drawn.
class TFrame2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint32 GridCells = 18;
    static constexpr qint32 MaxSegments = 1000;

    explicit TFrame2(QWidget *parent = nullptr);

    // Icons 0 (solid tool), 1 (dash-dot-dot tool) and 2 (take-back), 16 x 16,
    // transparent around the picture.
    static QPixmap ImageList1(int index);

    // Works out the cell size and paints board, grid and segments.
    void Paint(QPainter &canvas);

    // The handlers of PaintBox1 and the take-back button. Every mouse button draws,
    // with or without modifier keys, so only the position is passed on; X and Y are
    // pixels relative to the board and may lie outside it while a drag holds the
    // pointer.
    void PaintBox1Paint(QPainter &canvas);
    void PaintBox1MouseDown(qint32 X, qint32 Y);
    void PaintBox1MouseMove(qint32 X, qint32 Y);
    void PaintBox1MouseUp(qint32 X, qint32 Y);
    void ToolButton4Click();

    // The board's state. Only the handlers above write it; it is public so that the
    // tests and the benchmark can read it.
    qint32 CellHeight = 0;
    qint32 CellWidth = 0;
    qint32 CellSize = 0;
    bool Drawing = false;
    qint32 StartCol = 0;
    qint32 StartRow = 0;
    // The lines drawn, oldest first: line i, counted from 1, is Segments[i - 1], and
    // lines 1 to SegmentCount are in use.
    std::array<TSegment, MaxSegments> Segments{};
    qint32 SegmentCount = 0;
    // Where the rubber band ends, in board pixels: the pointer plus one. The move
    // handler stores it and asks for a repaint, since Qt paints only in paintEvent.
    QPoint bandEnd;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QWidget *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QWidget *PaintBox1 = nullptr;

private:
    QButtonGroup *m_lineToolGroup = nullptr;
};
