// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "board/ris_frame.h"

#include "controls/announce.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

const QColor BoardGreen(0, 128, 0);
const QColor GridGreen(0, 144, 0);
const QColor LineBlack(0, 0, 0);

// Thin lines have flat caps, which leave out one end pixel: a line stops short of its
// end point (Qt leaves out the right or lower end, whichever way the line runs).
// Thick lines reach one pixel past their nodes, so that an outline closes at its
// corners; square caps do that as cheaply as flat ones, round caps cost three times
// as much and differ only by a pixel at the ends of slanting lines.
const QPen GridPen(GridGreen, 1, Qt::SolidLine, Qt::FlatCap);
const QPen ThickPen(LineBlack, 2, Qt::SolidLine, Qt::SquareCap);
const QPen ThinPen(LineBlack, 1, Qt::SolidLine, Qt::FlatCap);
const QPen ThinDashPen(LineBlack, 1, Qt::DashDotDotLine, Qt::FlatCap);

// Draws one line; a dash-dot-dot line gets its gaps filled with the board's green.
// Qt fills the gaps by stroking the line once more in the background colour, and
// only while the background is opaque, so the mode is switched on just for it.
void drawBoardLine(QPainter &canvas, const QPen &pen, QPoint from, QPoint to)
{
    // A line stops short of its end point, so one of no length shows nothing; Qt
    // would put a dot there for a thin solid pen.
    if (from == to) return;
    canvas.setPen(pen);
    if (pen.style() == Qt::SolidLine) {
        canvas.drawLine(from, to);
        return;
    }
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.drawLine(from, to);
    canvas.setBackgroundMode(Qt::TransparentMode);
}

// PaintBox1: passes its paint and mouse events to the frame, which does the drawing.
class PaintBox final : public QWidget
{
public:
    explicit PaintBox(TFrame2 *frame) : QWidget(frame), m_frame(frame)
    {
        // Moves arrive also with no button held: a line whose release was lost
        // keeps its band following the pointer until the next press.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Tab only: a pupil drawing with the mouse sees the board as before, no cursor.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        m_frame->PaintBox1Paint(canvas);
        // --- drawing by keyboard: the cursor, over everything else ---
        if (hasFocus()) m_frame->paintKeyCursor(canvas);
    }
    void resizeEvent(QResizeEvent *) override { m_frame->boardChanged(); }
    // --- drawing by keyboard ---
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_frame->boardKeyPress(event->key(), event->modifiers())) event->ignore();
    }
    void focusInEvent(QFocusEvent *) override { update(); }
    void focusOutEvent(QFocusEvent *) override { update(); }
    // --- end of drawing by keyboard ---
    // Qt turns a double click into a press here too, so every press starts a line.
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint p = pixelOf(event);
        m_frame->PaintBox1MouseDown(p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint p = pixelOf(event);
        m_frame->PaintBox1MouseMove(p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint p = pixelOf(event);
        m_frame->PaintBox1MouseUp(p.x(), p.y());
    }

private:
    // The pixel under the pointer, also left of or above the board.
    static QPoint pixelOf(const QMouseEvent *event)
    {
        const QPointF p = event->position();
        return {int(std::floor(p.x())), int(std::floor(p.y()))};
    }

    TFrame2 *m_frame;
};

QImage transparentIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

qint32 snapToNode(qint32 v, qint32 cellSize)
{
    if (cellSize <= 0) return 0;
    const qint32 q = v / cellSize; // C++ division truncates toward zero
    const qint32 r = v - q * cellSize;
    return r > cellSize / 2 ? q + 1 : q;
}

TFrame2::TFrame2(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Last: the settings above give the bar back a minimum height of its own.
    ToolBar1->setFixedHeight(29);

    const auto addButton = [this](const char *name, int icon) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1StringView(name));
        button->setIcon(QIcon(ImageList1(icon)));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFixedSize(23, 22);
        // Reached by Tab and pressed by Space, like any button of the lesson.
        button->setFocusPolicy(Qt::TabFocus);
        ToolBar1->addWidget(button);
        return button;
    };

    ToolButton1 = addButton("ToolButton1", 0);
    ToolButton2 = addButton("ToolButton2", 1);
    ToolButton1->setCheckable(true);
    ToolButton2->setCheckable(true);
    ToolButton1->setChecked(true);
    // An exclusive group keeps exactly one of the two line tools down: pressing the
    // tool that is down leaves it down.
    m_lineToolGroup = new QButtonGroup(this);
    m_lineToolGroup->setExclusive(true);
    m_lineToolGroup->addButton(ToolButton1);
    m_lineToolGroup->addButton(ToolButton2);

    ToolButton3 = ToolBar1->widgetForAction(ToolBar1->addSeparator());
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    ToolButton3->setFixedWidth(8);

    ToolButton4 = addButton("ToolButton4", 2);
    connect(ToolButton4, &QToolButton::clicked, this, &TFrame2::ToolButton4Click);

    PaintBox1 = new PaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(PaintBox1, 1);

    ToolBar1->setAccessibleName(QStringLiteral("Инструменты"));
    ToolButton1->setAccessibleName(QStringLiteral("Сплошная толстая линия"));
    ToolButton2->setAccessibleName(QStringLiteral("Штрихпунктирная линия с двумя точками"));
    ToolButton4->setAccessibleName(QStringLiteral("Отменить последнюю линию"));
    PaintBox1->setAccessibleDescription(
        QStringLiteral("Стрелки двигают курсор по узлам сетки; пробел начинает линию, второй "
                       "пробел заканчивает её; Esc отменяет начатую линию; 1 - сплошная "
                       "толстая линия, 2 - штрихпунктирная; Backspace или Ctrl+Z убирает "
                       "последнюю линию"));
    updateAccessibleName();
}

void TFrame2::updateAccessibleName()
{
    QString name = QStringLiteral("Доска для чертежа развёртки, линий: %1; курсор: столбец %2, "
                                  "строка %3")
                       .arg(SegmentCount)
                       .arg(cursorNode.x())
                       .arg(cursorNode.y());
    if (Drawing)
        name +=
            QStringLiteral("; линия начата в столбце %1, строке %2").arg(StartCol).arg(StartRow);
    if (name == PaintBox1->accessibleName()) return;
    PaintBox1->setAccessibleName(name);
    // Qt does not tell screen readers of a new name by itself.
    QAccessibleEvent changed(PaintBox1, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QPixmap TFrame2::ImageList1(int index)
{
    QImage image = transparentIcon();
    QPainter p(&image);
    switch (index) {
    case 0: // the solid tool: a bar 4 pixels thick across the whole width
        p.fillRect(0, 6, 16, 4, Qt::black);
        break;
    case 1: // the dash-dot-dot tool: long dash, two short dashes, 1-pixel gaps
        p.fillRect(0, 6, 9, 4, Qt::black);
        p.fillRect(10, 6, 2, 4, Qt::black);
        p.fillRect(13, 6, 2, 4, Qt::black);
        break;
    case 2: { // take-back: an arrow rising on the right, over the top, down to the left
        // Drawn without smoothing: crisp outline, every pixel either shown or transparent.
        QPainterPath spine;
        spine.moveTo(12.5, 14.5);
        spine.lineTo(12.5, 8.0);
        spine.arcTo(QRectF(4.5, 3.0, 8.0, 10.0), 0.0, 180.0);
        QPainterPathStroker stroker;
        stroker.setWidth(3.2);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath arrow = stroker.createStroke(spine);
        QPainterPath head;
        head.moveTo(0.8, 7.8);
        head.lineTo(8.2, 7.8);
        head.lineTo(4.5, 13.8);
        head.closeSubpath();
        arrow = arrow.united(head).simplified();
        QLinearGradient shade(QPointF(3.0, 2.0), QPointF(13.0, 14.0));
        shade.setColorAt(0.0, QColor(120, 240, 255));
        shade.setColorAt(0.45, QColor(0, 150, 255));
        shade.setColorAt(1.0, QColor(0, 40, 190));
        p.setBrush(shade);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawPath(arrow);
        break;
    }
    default:
        break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

void TFrame2::Paint(QPainter &canvas)
{
    const qint32 width = PaintBox1->width();
    const qint32 height = PaintBox1->height();
    CellWidth = width / GridCells;
    CellHeight = height / GridCells;
    CellSize = CellHeight < CellWidth ? CellHeight : CellWidth;

    canvas.fillRect(0, 0, width, height, BoardGreen);
    canvas.setBackground(BoardGreen);
    // A board under 18 pixels has no room for a cell: every node would sit on pixel 1.
    if (CellSize == 0) return;

    const qint32 gridEnd = GridCells * CellSize + 1;
    canvas.setPen(GridPen);
    for (qint32 k = 0; k <= GridCells; ++k) {
        const qint32 y = k * CellSize + 1;
        canvas.drawLine(1, y, gridEnd, y);
    }
    for (qint32 k = 0; k <= GridCells; ++k) {
        const qint32 x = k * CellSize + 1;
        canvas.drawLine(x, 1, x, gridEnd);
    }

    for (qint32 i = 0; i < SegmentCount; ++i) {
        const TSegment &s = Segments[i];
        drawBoardLine(canvas, s.DashDotDot ? ThinDashPen : ThickPen,
                      QPoint(s.Col1 * CellSize + 1, s.Row1 * CellSize + 1),
                      QPoint(s.Col2 * CellSize + 1, s.Row2 * CellSize + 1));
    }
}

void TFrame2::paintBand(QPainter &canvas) const
{
    // The rubber band: always 1 pixel wide; a solid line gets its width on release. Its
    // gaps show the board's green, also where it runs along a grid line.
    if (!Drawing) return;
    canvas.setBackground(BoardGreen);
    drawBoardLine(canvas, ToolButton2->isChecked() ? ThinDashPen : ThinPen,
                  QPoint(StartCol * CellSize + 1, StartRow * CellSize + 1), bandEnd);
}

void TFrame2::PaintBox1Paint(QPainter &canvas)
{
    // 1. The board, grid and lines, from the cached picture.
    const qreal ratio = PaintBox1->devicePixelRatioF();
    if (!m_boardValid || m_board.size() != PaintBox1->size() * ratio) {
        m_board = QImage(PaintBox1->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_board.setDevicePixelRatio(ratio);
        QPainter picture(&m_board);
        Paint(picture);
        m_boardValid = true;
    }
    canvas.drawImage(QPoint(0, 0), m_board);
    // 2. The band of the line being drawn.
    paintBand(canvas);
}

QRect TFrame2::bandArea() const
{
    if (!Drawing) return {};
    const QPoint start(StartCol * CellSize + 1, StartRow * CellSize + 1);
    return QRect(start, bandEnd).normalized().adjusted(-2, -2, 2, 2);
}

void TFrame2::boardChanged()
{
    m_boardValid = false;
}

void TFrame2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page shown anew, as when the lesson reaches it again.
    boardChanged();
}

void TFrame2::PaintBox1MouseDown(qint32 X, qint32 Y)
{
    const QRect before = bandArea();
    Drawing = true;
    StartCol = snapToNode(X, CellSize);
    StartRow = snapToNode(Y, CellSize);
    // Nothing is drawn on a press: the band has no length until the pointer moves.
    bandEnd = QPoint(StartCol * CellSize + 1, StartRow * CellSize + 1);
    // A band whose release was lost disappears.
    if (!before.isEmpty()) PaintBox1->update(before);
}

void TFrame2::PaintBox1MouseMove(qint32 X, qint32 Y)
{
    if (!Drawing) return;
    // Only where the band was and where it is now: the rest of the board stands.
    PaintBox1->update(bandArea());
    bandEnd = QPoint(X + 1, Y + 1);
    PaintBox1->update(bandArea());
}

void TFrame2::PaintBox1MouseUp(qint32 X, qint32 Y)
{
    Drawing = false;
    // A full list keeps what it has: the new line is dropped.
    if (SegmentCount < MaxSegments) {
        TSegment &s = Segments[SegmentCount];
        s.Col1 = StartCol;
        s.Row1 = StartRow;
        s.Col2 = snapToNode(X, CellSize);
        s.Row2 = snapToNode(Y, CellSize);
        s.DashDotDot = ToolButton2->isChecked();
        ++SegmentCount;
    }
    boardChanged();
    PaintBox1->update();
    updateAccessibleName();
}

QList<pattern::Line> TFrame2::lines() const
{
    QList<pattern::Line> drawn;
    const qint32 count = std::clamp(SegmentCount, 0, MaxSegments);
    drawn.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        drawn.append(Segments[size_t(i)].line());
    return drawn;
}

void TFrame2::ToolButton4Click()
{
    const bool takenBack = SegmentCount > 0;
    if (SegmentCount > 0) --SegmentCount;
    boardChanged();
    PaintBox1->update();
    updateAccessibleName();
    announce(this, takenBack ? QStringLiteral("Последняя линия убрана. Линий: %1").arg(SegmentCount)
                             : QStringLiteral("Убирать нечего: на доске нет линий"));
}

// --- drawing by keyboard ----------------------------------------------------------------

bool TFrame2::boardKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // The pixel a node snaps from exactly: the press and release handlers do the rest.
    const auto nodePixel = [this](QPoint node) { return node * CellSize; };
    const auto moveCursor = [&](int dc, int dr) {
        cursorNode.setX(qBound(0, cursorNode.x() + dc, int(GridCells)));
        cursorNode.setY(qBound(0, cursorNode.y() + dr, int(GridCells)));
        const QPoint p = nodePixel(cursorNode);
        // A started line's band follows the cursor as it follows the pointer.
        if (Drawing) PaintBox1MouseMove(p.x(), p.y());
        PaintBox1->update();
        announce(this, Drawing ? QStringLiteral("%1; начало линии: %2")
                                     .arg(nodeName(cursorNode), nodeName({StartCol, StartRow}))
                               : nodeName(cursorNode));
    };
    switch (key) {
    case Qt::Key_Left:
        moveCursor(-1, 0);
        break;
    case Qt::Key_Right:
        moveCursor(1, 0);
        break;
    case Qt::Key_Up:
        moveCursor(0, -1);
        break;
    case Qt::Key_Down:
        moveCursor(0, 1);
        break;
    case Qt::Key_Space: {
        const QPoint p = nodePixel(cursorNode);
        if (Drawing) {
            const qint32 before = SegmentCount;
            PaintBox1MouseUp(p.x(), p.y());
            announce(this, SegmentCount > before ? lineDrawnMessage(Segments[before])
                                                 : QStringLiteral("Линия не добавлена: на "
                                                                  "доске уже %1 линий")
                                                       .arg(SegmentCount));
        } else {
            PaintBox1MouseDown(p.x(), p.y());
            PaintBox1->update();
            announce(this, QStringLiteral("Линия начата: %1").arg(nodeName(cursorNode)));
        }
        break;
    }
    case Qt::Key_Escape:
        if (!Drawing) return false;
        Drawing = false;
        PaintBox1->update();
        announce(this, QStringLiteral("Начатая линия отменена"));
        break;
    case Qt::Key_1:
        ToolButton1->click();
        announce(this, QStringLiteral("Инструмент: сплошная толстая линия"));
        break;
    case Qt::Key_2:
        ToolButton2->click();
        announce(this, QStringLiteral("Инструмент: штрихпунктирная линия с двумя точками"));
        break;
    case Qt::Key_Z:
        if (!(modifiers & Qt::ControlModifier)) return false;
        ToolButton4->click();
        break;
    case Qt::Key_Backspace:
        ToolButton4->click();
        break;
    default:
        return false;
    }
    updateAccessibleName();
    return true;
}

QString TFrame2::nodeName(QPoint node)
{
    return QStringLiteral("столбец %1, строка %2").arg(node.x()).arg(node.y());
}

QString TFrame2::lineDrawnMessage(const TSegment &line) const
{
    return QStringLiteral("Линия проведена: %1, начало: %2, конец: %3. Линий: %4")
        .arg(line.DashDotDot ? QStringLiteral("штрихпунктирная")
                             : QStringLiteral("сплошная толстая"),
             nodeName({line.Col1, line.Row1}), nodeName({line.Col2, line.Row2}))
        .arg(SegmentCount);
}

void TFrame2::paintKeyCursor(QPainter &canvas) const
{
    const QPoint at = cursorNode * CellSize + QPoint(1, 1);
    const int half = qMax(4, CellSize / 3);
    // Yellow on the green board and on black lines alike, two pixels wide.
    canvas.setPen(QPen(QColor(255, 255, 0), 2, Qt::SolidLine, Qt::SquareCap));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(at - QPoint(half, half), at + QPoint(half, half)));
}
// --- end of drawing by keyboard ---------------------------------------------------------
