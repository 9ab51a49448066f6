// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "pattern/drawing.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>

class QButtonGroup;
class QPainter;
class QToolBar;
class QToolButton;

// One line on the board, between two grid nodes (column, row): the board's own storage.
// Everything after the board reads the drawing as pattern::Line (TFrame2::lines()).
struct TSegment {
    qint32 Col1 = 0;
    qint32 Row1 = 0;
    qint32 Col2 = 0;
    qint32 Row2 = 0;
    bool DashDotDot = false; // true: thin dash-dot-dot line; false: thick solid line

    pattern::Line line() const
    {
        return {QPoint(Col1, Row1), QPoint(Col2, Row2),
                DashDotDot ? pattern::LineKind::Fold : pattern::LineKind::Contour};
    }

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
    static constexpr qint32 MaxSegments = 1000;

    explicit TFrame2(QWidget *parent = nullptr);

    // Icons 0 (solid tool), 1 (dash-dot-dot tool) and 2 (take-back), 16 x 16,
    // transparent around the picture.
    static QPixmap ImageList1(int index);

    // Works out the cell size and paints board, grid and segments.
    void Paint(QPainter &canvas);
    // Paints the rubber band of the line being drawn, if any.
    void paintBand(QPainter &canvas) const;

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
    // Lines 1 to SegmentCount, oldest first: the drawing as the check, the fold, the report
    // and the class record read it.
    QList<pattern::Line> lines() const;
    // Where the rubber band ends, in board pixels: the pointer plus one. The move
    // handler stores it and asks for a repaint, since Qt paints only in paintEvent.
    QPoint bandEnd;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QWidget *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QWidget *PaintBox1 = nullptr;

    // --- drawing by keyboard ---------------------------------------------------------
    // The board takes the focus by Tab. The arrow keys move a node cursor one cell; Space
    // starts a line at the cursor and a second Space ends it there, appending it just as
    // a drag between the same nodes does; Esc abandons a started line; 1 and 2 choose the
    // solid and the dash-dot-dot tool; Backspace and Ctrl+Z take the last line back.
    // Any other key (Enter above all) goes on to the workspace.
    bool boardKeyPress(int key, Qt::KeyboardModifiers modifiers);
    // What a screen reader is told of a node ("столбец 5, строка 3") and of a line just
    // drawn (its kind, its ends, the number of lines).
    static QString nodeName(QPoint node);
    QString lineDrawnMessage(const TSegment &line) const;
    // The cursor over the board, drawn while the board has the focus.
    void paintKeyCursor(QPainter &canvas) const;
    QPoint cursorNode{0, 0}; // column, row
    // --- end of drawing by keyboard --------------------------------------------------

    // The board, grid and lines change only on a new size, a line added or taken back,
    // or the page shown anew; each of those calls this. The picture is then painted once
    // into a cached image, and every paint (a band move above all) copies what it needs
    // of that image and draws the band over it.
    void boardChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The name a screen reader announces: the board, its number of lines, the cursor.
    void updateAccessibleName();
    // The pixels the band covers, with room for its pen; empty without a band.
    QRect bandArea() const;

    QButtonGroup *m_lineToolGroup = nullptr;
    QImage m_board;
    bool m_boardValid = false;
};
