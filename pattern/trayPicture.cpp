// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/trayPicture.h"

#include "lessonFacts/lessonFacts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>

namespace pattern
{

namespace
{

// The oblique view: the front, left, bottom corner of the tray; the front's and the height's
// scale, and the receding edges' (half the front's scale, at 45 degrees).
constexpr QPointF PictorialCorner(40, 258);
constexpr double FrontPerMm = 2.4;
constexpr double DepthPerMm = 0.84;
// The middle of the flat pattern's place, right of the pictorial.
constexpr QPointF PatternCentre(442, 178);

constexpr double ArrowLength = 7;
constexpr double ArrowHalfWidth = 2.2;
// The gaps and the dots of the fold line (dash-dot-dot, as the board draws it) and of the
// hidden line; each line is fitted to begin and end with a dash.
const QList<double> FoldGaps{3, 2, 3, 2, 3};
constexpr double FoldDash = 12;
constexpr double LegendFoldDash = 18; // three dashes on the legend's sample
const QList<double> HiddenGaps{4};
constexpr double HiddenDash = 6.5;

QFont drawingFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Text with its baseline at `at`, centred on it or beginning there, turned by `degrees`.
void text(QPainter &p, QPointF at, const QString &s, bool centred, double degrees = 0,
          int pixels = 13, bool bold = false)
{
    p.save();
    p.setFont(drawingFont(pixels, bold));
    p.translate(at);
    p.rotate(degrees);
    const double w = QFontMetricsF(p.font()).horizontalAdvance(s);
    p.drawText(QPointF(centred ? -w / 2 : 0, 0), s);
    p.restore();
}

QPen pen(double width)
{
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// A dashed line from a to b: dashes of a fitted length, then `gaps` (gap, dot, gap, ...).
void dashed(QPainter &p, QPointF a, QPointF b, double dash, const QList<double> &gaps)
{
    const double length = QLineF(a, b).length();
    double between = 0;
    for (double g : gaps)
        between += g;
    const int n = std::max(1, int(std::lround((length + between) / (dash + between))));
    const double fitted = (length - (n - 1) * between) / n;
    const QPointF unit = (b - a) / length;
    double at = 0;
    for (int i = 0; i < n; ++i) {
        p.drawLine(a + unit * at, a + unit * (at + fitted));
        at += fitted;
        if (i + 1 == n) break;
        for (qsizetype g = 0; g < gaps.size(); ++g) {
            if (g % 2 == 1) p.drawLine(a + unit * at, a + unit * (at + gaps[g]));
            at += gaps[g];
        }
    }
}

// An arrowhead with its tip at `tip`, pointing away from `from`.
void arrow(QPainter &p, QPointF tip, QPointF from)
{
    const QPointF unit = (tip - from) / QLineF(from, tip).length();
    const QPointF across(-unit.y(), unit.x());
    const QPointF base = tip - unit * ArrowLength;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF{tip, base + across * ArrowHalfWidth, base - across * ArrowHalfWidth});
    p.restore();
}

// A dimension line between a and b with its arrows; a short one has them outside, pointing in.
void dimensionLine(QPainter &p, QPointF a, QPointF b)
{
    const double length = QLineF(a, b).length();
    p.setPen(pen(1));
    if (length >= 3 * ArrowLength) {
        p.drawLine(a, b);
        arrow(p, a, b);
        arrow(p, b, a);
        return;
    }
    const QPointF unit = (b - a) / length;
    p.drawLine(a - unit * 12.5, b + unit * 11.5);
    arrow(p, a, a - unit);
    arrow(p, b, b + unit);
}

QPointF oblique(double x, double y, double z)
{
    return PictorialCorner +
           QPointF(FrontPerMm * x + DepthPerMm * z, -FrontPerMm * y - DepthPerMm * z);
}

// The contour lines joined end to end into chains, going on where the line turns least.
QList<QList<QPoint>> chains(QList<Line> lines)
{
    QList<QList<QPoint>> out;
    while (!lines.isEmpty()) {
        const Line first = lines.takeFirst();
        QList<QPoint> chain{first.from, first.to};
        while (chain.last() != chain.first()) {
            const QPoint end = chain.last(), previous = chain[chain.size() - 2];
            const double heading = std::atan2(end.y() - previous.y(), end.x() - previous.x());
            qsizetype best = -1;
            double bestTurn = 10;
            QPoint next;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].from != end && lines[i].to != end) continue;
                const QPoint other = lines[i].from == end ? lines[i].to : lines[i].from;
                double turn = std::atan2(other.y() - end.y(), other.x() - end.x()) - heading;
                turn = std::abs(std::remainder(turn, 2 * M_PI));
                if (turn < bestTurn) {
                    bestTurn = turn;
                    best = i;
                    next = other;
                }
            }
            if (best < 0) break;
            lines.removeAt(best);
            chain.append(next);
        }
        out.append(chain);
    }
    return out;
}

void paintLegend(QPainter &p)
{
    text(p, {20, 26}, QStringLiteral("Линии чертежа"), false, 0, 16, true);
    p.setPen(pen(2));
    p.drawLine(QPointF(24, 52), QPointF(104, 52));
    p.setPen(pen(1));
    p.drawLine(QPointF(24, 76.5), QPointF(104, 76.5));
    dashed(p, {24, 100.5}, {104, 100.5}, HiddenDash, HiddenGaps);
    dashed(p, {24, 124.5}, {104, 124.5}, LegendFoldDash, FoldGaps);
    text(p, {118, 57}, QStringLiteral("контурная линия"), false);
    text(p, {118, 81}, QStringLiteral("вспомогательная линия"), false);
    text(p, {118, 105}, QStringLiteral("невидимая линия"), false);
    text(p, {118, 129}, QStringLiteral("линия сгиба"), false);
}

void paintPictorial(QPainter &p, const TraySizes &s)
{
    const double length = s.length * CellMillimetres, width = s.width * CellMillimetres,
                 height = s.height * CellMillimetres, tab = CellMillimetres;
    const QPolygonF front{oblique(0, height, 0), oblique(length, height, 0), oblique(length, 0, 0),
                          oblique(0, 0, 0)};
    const QPolygonF side{oblique(length, height, 0), oblique(length, height, width),
                         oblique(length, 0, width), oblique(length, 0, 0)};
    const QPolygonF rim{oblique(0, height, 0), oblique(0, height, width),
                        oblique(length, height, width), oblique(length, height, 0)};
    // The inside: the back left corner and the edges of the bottom, where the front and the
    // right wall do not hide them.
    p.save();
    QPainterPath seen;
    seen.addRect(QRectF(QPointF(0, 0), TrayPictureSize));
    QPainterPath walls;
    walls.addPolygon(front);
    walls.addPolygon(side);
    p.setClipPath(seen.subtracted(walls.simplified()));
    p.setPen(pen(1.5));
    p.drawLine(oblique(0, height, width), oblique(0, 0, width));
    p.drawLine(oblique(0, 0, width), oblique(length, 0, width));
    p.drawLine(oblique(0, 0, width), oblique(0, 0, 0));
    p.restore();
    // The tabs of the flaps, folded onto the front wall: the flap a wall's height from each
    // corner, then the tab tapering (drawn narrowing by half its length at each edge).
    p.setPen(pen(1.5));
    for (const double side : {1.0, -1.0}) {
        const double x0 = side > 0 ? height : length - height, x1 = x0 + side * tab;
        p.drawPolyline(QPolygonF{oblique(x0, height, 0), oblique(x1, height - tab / 2, 0),
                                 oblique(x1, tab / 2, 0), oblique(x0, 0, 0)});
    }
    p.setPen(pen(2));
    p.drawPolygon(front);
    p.drawPolygon(side);
    p.drawPolygon(rim);

    // Height, at the left; length, below; width, along the receding edge.
    p.setPen(pen(1));
    const QPointF top = oblique(0, height, 0) + QPointF(0, 0.5),
                  foot = oblique(0, 0, 0) - QPointF(0, 0.5);
    p.drawLine(QPointF(top.x() - 3, top.y()), QPointF(18, top.y()));
    p.drawLine(QPointF(foot.x() - 3, foot.y()), QPointF(18, foot.y()));
    dimensionLine(p, {22.5, top.y()}, {22.5, foot.y()});
    text(p, {19, (top.y() + foot.y()) / 2}, millimetres(s.height), true, -90);

    const QPointF left = oblique(0, 0, 0) + QPointF(0.5, 0),
                  right = oblique(length, 0, 0) - QPointF(0.5, 0);
    p.setPen(pen(1));
    p.drawLine(QPointF(left.x(), left.y() + 3), QPointF(left.x(), left.y() + 26));
    p.drawLine(QPointF(right.x(), right.y() + 3), QPointF(right.x(), right.y() + 26));
    dimensionLine(p, {left.x(), left.y() + 21.5}, {right.x(), right.y() + 21.5});
    text(p, {(left.x() + right.x()) / 2, left.y() + 18}, millimetres(s.length), true);

    const QPointF near = oblique(length, 0, 0), far = oblique(length, 0, width);
    p.setPen(pen(1));
    p.drawLine(near + QPointF(2, 2), near + QPointF(19, 19));
    p.drawLine(far + QPointF(2, 2), far + QPointF(19, 19));
    dimensionLine(p, near + QPointF(16, 16), far + QPointF(16, 16));
    text(p, (near + far) / 2 + QPointF(25, 25), millimetres(s.width), true, -45);
}

void paintPattern(QPainter &p, const TraySizes &s)
{
    const AnswerKey key = variantKey(s);
    const QPointF origin = patternOrigin(s);
    const auto at = [origin](QPointF node) { return origin + node * PatternCellPixels; };
    text(p, {PatternCentre.x(), 27}, QStringLiteral("Коробочка"), true, 0, 16, true);

    QList<Line> contour;
    QSet<std::pair<int, int>> ends;
    for (const Line &l : key.lines) {
        if (l.kind == LineKind::Contour) contour.append(l);
        ends.insert({l.from.x(), l.from.y()});
        ends.insert({l.to.x(), l.to.y()});
    }
    QPen thick = pen(2);
    thick.setCapStyle(Qt::SquareCap);
    p.setPen(thick);
    for (const QList<QPoint> &chain : chains(contour)) {
        QPolygonF points;
        for (const QPoint &n : chain)
            points.append(at(n));
        if (chain.first() == chain.last()) {
            points.removeLast();
            p.drawPolygon(points);
        } else {
            p.drawPolyline(points);
        }
    }
    // Fold lines, broken at every node where another line ends, a pixel short of each end.
    p.setPen(pen(1));
    for (const Line &l : key.lines) {
        if (l.kind != LineKind::Fold) continue;
        const QPoint d = l.to - l.from;
        const int n = std::max(std::abs(d.x()), std::abs(d.y()));
        const QPoint step = d / n;
        QList<QPoint> cuts;
        for (int i = 0; i <= n; ++i) {
            const QPoint node = l.from + step * i;
            if (i == 0 || i == n || ends.contains({node.x(), node.y()})) cuts.append(node);
        }
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
            const QPointF a = at(cuts[i]), b = at(cuts[i + 1]);
            const QPointF unit = (b - a) / QLineF(a, b).length();
            const QPointF half = step.x() == 0 ? QPointF(0.5, 0) : QPointF(0, 0.5);
            dashed(p, a + unit + half, b - unit + half, FoldDash, FoldGaps);
        }
    }

    // Dimensions: the chain above (tab, flap, base), the whole width below, the whole height
    // at the right; extension lines from the measured nodes.
    const QRectF box(at(QPointF(0, 0)), at(QPointF(s.patternColumns(), s.patternRows())));
    for (const PictureDimension &d : trayDimensions(s)) {
        if (d.place != PictureDimension::Place::Pattern) continue;
        const QPointF a = at(d.measured.p1()), b = at(d.measured.p2());
        p.setPen(pen(1));
        if (d.across) {
            const bool below = d.measured.p1().y() > 1;
            // Half a pixel right of the node, as the thin lines lie; at the pattern's right
            // edge half a pixel left, inside it.
            const auto xAt = [&box](QPointF node) {
                return node.x() + (node.x() >= box.right() - 0.01 ? -0.5 : 0.5);
            };
            const double xa = xAt(a), xb = xAt(b);
            const double y = below ? box.bottom() + 22.5 : box.top() - 21.5;
            for (const auto &[x, node] : {std::pair{xa, a}, std::pair{xb, b}}) {
                const bool onTheOutline = std::abs(node.y() - box.top()) < 0.01;
                const double from =
                    below ? box.bottom() - 3 : (onTheOutline ? box.top() - 3 : node.y() - 9);
                p.drawLine(QPointF(x, from),
                           QPointF(x, below ? box.bottom() + 26 : box.top() - 26));
            }
            dimensionLine(p, {xa, y}, {xb, y});
            // The number above its line; on a short one, whose arrows point in from outside,
            // near its left end.
            const bool narrow = std::abs(xb - xa) < 3 * ArrowLength;
            text(p, {narrow ? std::min(xa, xb) + 2 : (xa + xb) / 2, y - 3.5}, d.text, true);
        } else {
            const double ya = a.y() + 0.5, yb = b.y() - 0.5, x = box.right() + 22.5;
            p.drawLine(QPointF(box.right() - 9, ya), QPointF(box.right() + 26, ya));
            p.drawLine(QPointF(box.right() - 9, yb), QPointF(box.right() + 26, yb));
            dimensionLine(p, {x, ya}, {x, yb});
            text(p, {box.right() + 36, (ya + yb) / 2}, d.text, true, -90);
        }
    }
}

} // namespace

QPointF patternOrigin(const TraySizes &s)
{
    return QPointF(std::round(PatternCentre.x() - s.patternColumns() * PatternCellPixels / 2),
                   std::round(PatternCentre.y() - s.patternRows() * PatternCellPixels / 2));
}

QList<PictureDimension> trayDimensions(const TraySizes &s)
{
    using P = PictureDimension::Place;
    const int c1 = 1, c2 = c1 + s.height, c3 = c2 + s.width, c5 = c3 + s.height + 1;
    const int rows = s.patternRows();
    const auto mm = [](double cells) { return millimetres(int(std::lround(cells))); };
    QList<PictureDimension> d{
        {P::Pictorial, mm(s.height), QLineF(0, 0, s.height, 0), true, QStringLiteral("высота")},
        {P::Pictorial, mm(s.length), QLineF(0, 0, s.length, 0), true, QStringLiteral("длина")},
        {P::Pictorial, mm(s.width), QLineF(0, 0, s.width, 0), true, QStringLiteral("ширина")},
        {P::Pattern, mm(1), QLineF(0, 1, c1, 0), true, QStringLiteral("язычок")},
        {P::Pattern, mm(s.height), QLineF(c1, 0, c2, 0), true, QStringLiteral("клапан")},
        {P::Pattern, mm(s.width), QLineF(c2, 0, c3, 0), true, QStringLiteral("дно")},
        {P::Pattern, mm(c5), QLineF(0, rows - 1, c5, rows - 1), true,
         QStringLiteral("ширина развёртки")},
        {P::Pattern, mm(rows), QLineF(c1, 0, c1, rows), false, QStringLiteral("высота развёртки")},
    };
    return d;
}

void paintTrayPicture(QPainter &p, const TraySizes &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(QPointF(0, 0), TrayPictureSize), Qt::white);
    paintLegend(p);
    paintPictorial(p, s);
    paintPattern(p, s);
    p.restore();
}

QImage trayPicture(const TraySizes &s, qreal scale)
{
    QImage image(TrayPictureSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    paintTrayPicture(p, s);
    return image;
}

QString trayPictureDescription(const TraySizes &s)
{
    return QStringLiteral("Слева - образцы линий чертежа и наглядное изображение открытой "
                          "коробочки длиной %1, шириной %2 и высотой %3 мм; справа - развёртка "
                          "коробочки %4 на %5 мм с линиями сгиба и размерами: язычок %6, клапан "
                          "%7, дно %8")
        .arg(millimetres(s.length), millimetres(s.width), millimetres(s.height),
             millimetres(s.patternColumns()), millimetres(s.patternRows()), millimetres(1),
             millimetres(s.height), millimetres(s.width));
}

} // namespace pattern
