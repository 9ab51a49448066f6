// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The check of the flat pattern without a window: lines normalised into unit steps, the
// faces they enclose, the key matched in any placement, the errors named in drafting words.

#include "pattern/drawing.h"
#include "pattern/faces.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"

#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

using namespace pattern;

namespace
{

// The ends are kept in the order given, so a test can draw the same line backwards simply by
// swapping the two nodes. Nothing is normalised at this point.
Line contour(int x1, int y1, int x2, int y2)
{
    return {QPoint(x1, y1), QPoint(x2, y2), LineKind::Contour};
}

Line fold(int x1, int y1, int x2, int y2)
{
    return {QPoint(x1, y1), QPoint(x2, y2), LineKind::Fold};
}

// A rectangle of contour lines from node (x, y), w cells wide and h high.
QList<Line> rectangle(int x, int y, int w, int h)
{
    // Each side starts where the one before it ended, going round from the top left corner.
    // rectangle(2, 1, 3, 2) has its corners at (2, 1), (5, 1), (5, 3) and (2, 3), so a fold or
    // contour added by a test must use those nodes to touch it.
    return {contour(x, y, x + w, y), contour(x + w, y, x + w, y + h),
            contour(x + w, y + h, x, y + h), contour(x, y + h, x, y)};
}

// Writes the steps as one string in the order they are stored, so comparing two texts also
// compares the sorting. A fold step ends in f and a contour step has no suffix: a fold from (0, 0)
// to (0, 1) reads 0,0-0,1f. A negative coordinate keeps its sign, which gives the double dash in
// -2,20--2,21.
QString stepsText(const QList<Step> &steps)
{
    QStringList parts;
    for (const Step &s : steps)
        parts << QStringLiteral("%1,%2-%3,%4%5")
                     .arg(s.a.x())
                     .arg(s.a.y())
                     .arg(s.b.x())
                     .arg(s.b.y())
                     .arg(s.kind == LineKind::Fold ? QStringLiteral("f") : QString());
    return parts.join(u' ');
}

// The key's lines with each node moved by `map`.
QList<Line> keyMapped(const std::function<QPoint(QPoint)> &map)
{
    // Line kinds and the order of the lines stay as in the key; only the nodes move. The map has
    // to keep unit steps on the grid, as turns, mirrorings and shifts do, or the result stops
    // being the same pattern.
    QList<Line> lines;
    for (const Line &l : boxKey().lines)
        lines.append({map(l.from), map(l.to), l.kind});
    return lines;
}

QList<Line> keyLines()
{
    return boxKey().lines;
}

// The key with `drop` taken out (matched by ends in either order) and `add` drawn too.
QList<Line> keyChanged(const QList<Line> &drop, const QList<Line> &add)
{
    // A line is dropped only when both of its ends match, so part of a key line can't be removed
    // this way: drop the whole line and add the rest again. The kind in `drop` is not compared,
    // and an entry that matches nothing is passed over silently, leaving the key unchanged.
    QList<Line> lines;
    for (const Line &l : boxKey().lines) {
        const bool dropped = std::any_of(drop.begin(), drop.end(), [&](const Line &d) {
            return (d.from == l.from && d.to == l.to) || (d.from == l.to && d.to == l.from);
        });
        if (!dropped) lines.append(l);
    }
    return lines + add;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// for the slot of the same name. The tests build on one another: normalise first, then findFaces
// on its result, then the key itself, and last checkPattern, which compares a drawing with that
// key. A failure in an early slot therefore often explains failures further down.
class TestPattern : public QObject
{
    Q_OBJECT

private slots:
    void normaliseSteps_data();
    void normaliseSteps();
    void normaliseSetsAside();
    void normaliseAnyBytes();
    void facesOf_data();
    void facesOf();
    void facesOnTheSidesOfSteps();
    void keyFacesAndSteps();
    void keyIsTheIntroductionsDrawing();
    void checkDrawing_data();
    void checkDrawing();
    void checkMarksEveryStep();
};

// The expected texts fix the canonical form of a step: its first end is the upper one, or the left
// one when both lie on the same row. Steps are one cell long, straight or diagonal, and each is
// listed once however often it was drawn.
void TestPattern::normaliseSteps_data()
{
    // The column names must match the QFETCH names in normaliseSteps, and each row streams its
    // values in this column order with exactly these types.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("conflicts");

    QTest::addRow("one line split") << QList{contour(0, 0, 3, 0)} << "0,0-1,0 1,0-2,0 2,0-3,0" << 0;
    QTest::addRow("reversed is the same")
        << QList{contour(3, 0, 0, 0)} << "0,0-1,0 1,0-2,0 2,0-3,0" << 0;
    QTest::addRow("pieces and overlaps merge")
        << QList{contour(0, 0, 2, 0), contour(1, 0, 3, 0), contour(3, 0, 2, 0)}
        << "0,0-1,0 1,0-2,0 2,0-3,0" << 0;
    QTest::addRow("twice") << QList{fold(0, 2, 0, 0), fold(0, 0, 0, 2)} << "0,0-0,1f 0,1-0,2f" << 0;
    QTest::addRow("diagonal down right") << QList{contour(2, 2, 0, 0)} << "0,0-1,1 1,1-2,2" << 0;
    // The line is drawn from (0, 2) up to (2, 0), yet the steps start at (2, 0): the upper end
    // comes first even though its column is the larger one.
    QTest::addRow("diagonal down left, ends swapped")
        << QList{fold(0, 2, 2, 0)} << "2,0-1,1f 1,1-0,2f" << 0;
    // The fold covers columns 0 to 2 and the contour 1 to 3, so only the step from (1, 0) to (2,
    // 0) is shared. It comes out as contour and is counted as the one conflict.
    QTest::addRow("contour wins a shared step")
        << QList{fold(0, 0, 2, 0), contour(1, 0, 3, 0)} << "0,0-1,0f 1,0-2,0 2,0-3,0" << 1;
    QTest::addRow("sorted by row, then column")
        << QList{contour(5, 1, 5, 2), contour(0, 1, 1, 1), contour(3, 0, 4, 0)}
        << "3,0-4,0 0,1-1,1 5,1-5,2" << 0;
    // normalise is given no grid size, so it can't reject these nodes. The limits of the board are
    // applied later, by checkPattern, which does take the grid.
    QTest::addRow("outside the grid stays") << QList{contour(-2, 20, -2, 21)} << "-2,20--2,21" << 0;
}

void TestPattern::normaliseSteps()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QString, steps);
    QFETCH(int, conflicts);
    const Drawing drawing = normalise(lines);
    QCOMPARE(stepsText(drawing.steps), steps);
    QCOMPARE(drawing.conflicts.size(), conflicts);
    // normalisedFault describes the first broken promise as text; an empty string means that the
    // drawing is well formed.
    QCOMPARE(normalisedFault(drawing), QString());
}

void TestPattern::normaliseSetsAside()
{
    // Five lines, none of which can be split into unit steps: two of no length, one oblique line
    // drawn in both directions, and one that reaches too far.
    const Drawing drawing = normalise({contour(1, 1, 1, 1), fold(0, 0, 2, 1), fold(2, 1, 0, 0),
                                       contour(0, 0, 30000, 0), contour(4, 4, 4, 4)});
    QVERIFY(drawing.steps.isEmpty());
    QCOMPARE(drawing.zeroLength, 2);
    // Two cells across and one down is neither straight nor a true diagonal. The same line drawn
    // backwards counts as a duplicate, so one entry is left, with the ends in canonical order.
    QCOMPARE(drawing.oblique, QList{fold(0, 0, 2, 1)});
    // The long line is kept whole in its own list instead of being split into 30000 steps.
    QCOMPARE(drawing.faraway, QList{contour(0, 0, 30000, 0)});
    QCOMPARE(drawing.inputLines, 5);
    // A drawing without steps is still not empty while it holds oblique or faraway lines; lines of
    // no length alone, as in the next check, leave it empty.
    QVERIFY(!drawing.isEmpty());
    QVERIFY(normalise({contour(3, 3, 3, 3)}).isEmpty());
}

void TestPattern::normaliseAnyBytes()
{
    // Random bytes, the way a fuzzer feeds them: whatever the lines, normalise keeps its
    // promises and never splits more than the lines can hold.
    QRandomGenerator random(19);
    // The generator's seed is fixed, so every run sees the same 200 inputs and a failure can be
    // repeated.
    for (int round = 0; round < 200; ++round) {
        // The length runs from 0 to 399 bytes, so empty input is possible too. The array starts
        // uninitialised, which is fine because the loop below writes every byte before it is read.
        QByteArray bytes(int(random.bounded(400)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // Even rounds keep the raw bytes and odd rounds clear every second one, so both far-flung
        // and short lines are tried.
        if (round % 2)
            for (qsizetype i = 1; i < bytes.size(); i += 2)
                bytes[i] = 0; // small coordinates, so most lines are split
        const QList<Line> lines = linesFromBytes(bytes);
        // A line takes nine bytes and an incomplete tail is ignored: 20 bytes give two lines and
        // leave two bytes over.
        QCOMPARE(lines.size(), bytes.size() / 9);
        const Drawing drawing = normalise(lines);
        QCOMPARE(normalisedFault(drawing), QString());
        // The bound allows each line the distance from -NodeReach to NodeReach. Merging shared
        // steps can only lower the count, so exceeding it means that a line was split beyond its
        // reach.
        QVERIFY(drawing.steps.size() <= lines.size() * 2 * NodeReach);
        findFaces(drawing); // must not crash on whatever it was given
    }
}

// Areas are in square cells, listed in the order findFaces returns the faces, and facesOf compares
// them without sorting. An outline starts at its top left node, runs clockwise on the screen,
// repeats the first point at the end and leaves out nodes on a straight side.
void TestPattern::facesOf_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<double>>("areas");
    QTest::addColumn<QPolygonF>("firstOutline");

    QTest::addRow("nothing") << QList<Line>{} << QList<double>{} << QPolygonF();
    QTest::addRow("open lines enclose nothing")
        << QList{contour(0, 0, 5, 0), contour(0, 0, 0, 5)} << QList<double>{} << QPolygonF();
    // The added line runs over part of the top side. The overlap must not create a second face or
    // an extra point in the outline: the area stays 3 x 2 = 6.
    QTest::addRow("a rectangle, drawn in pieces")
        << (rectangle(2, 1, 3, 2) << contour(2, 1, 4, 1)) << QList<double>{6}
        << QPolygonF({QPointF(2, 1), QPointF(5, 1), QPointF(5, 3), QPointF(2, 3), QPointF(2, 1)});
    QTest::addRow("a fold parts a rectangle in two")
        << (rectangle(0, 0, 4, 2) << fold(1, 0, 1, 2)) << QList<double>{2, 6}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 2), QPointF(0, 2), QPointF(0, 0)});
    // The fold stops at (1, 1) in the middle of the rectangle. The face keeps its full area of 8
    // and the outline makes no detour along the loose line.
    QTest::addRow("a dangling line parts nothing")
        << (rectangle(0, 0, 4, 2) << fold(1, 0, 1, 1)) << QList<double>{8}
        << QPolygonF({QPointF(0, 0), QPointF(4, 0), QPointF(4, 2), QPointF(0, 2), QPointF(0, 0)});
    // The cut from (1, 0) to (0, 1) takes half a cell off the corner, leaving 4 - 0.5 = 3.5.
    QTest::addRow("a diagonal cuts a half cell")
        << (rectangle(0, 0, 2, 2) << contour(1, 0, 0, 1)) << QList<double>{0.5, 3.5}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(0, 0)});
    // The two diagonals meet at (0.5, 0.5), which is not a grid node, so faces can have corners in
    // the middle of a cell. This is why outlines are QPolygonF and not integer points.
    QTest::addRow("crossed diagonals make four quarters")
        << (rectangle(0, 0, 1, 1) << contour(0, 0, 1, 1) << contour(1, 0, 0, 1))
        << QList<double>{0.25, 0.25, 0.25, 0.25}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(0.5, 0.5), QPointF(0, 0)});
    // The inner square touches nothing, so the outer face has 25 - 4 = 21 while its outline still
    // shows only the outer border. Area and outline can't be derived from each other when there is
    // a hole.
    QTest::addRow("a hole does not count")
        << (rectangle(0, 0, 5, 5) << rectangle(1, 1, 2, 2)) << QList<double>{21, 4}
        << QPolygonF({QPointF(0, 0), QPointF(5, 0), QPointF(5, 5), QPointF(0, 5), QPointF(0, 0)});
}

void TestPattern::facesOf()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QList<double>, areas);
    QFETCH(QPolygonF, firstOutline);
    const FaceMap map = findFaces(normalise(lines));
    QList<double> found;
    for (const Face &face : map.faces) {
        found << face.area;
        QCOMPARE(face.bounds, face.outline.boundingRect());
    }
    QCOMPARE(found, areas);
    // Rows that enclose nothing have no first face, so their expected outline is only a
    // placeholder and is never compared.
    if (!map.faces.isEmpty()) {
        const QPolygonF outline = map.faces.first().outline;
        QCOMPARE(outline, firstOutline);
        // The shoelace sum is twice the signed area, and with y pointing down it is positive for a
        // clockwise outline. The 5 x 5 square gives 0 + 25 + 25 + 0 = 50. The loop has no
        // wrap-around because the outline repeats its first point.
        double shoelace = 0;
        for (qsizetype i = 0; i + 1 < outline.size(); ++i)
            shoelace += outline[i].x() * outline[i + 1].y() - outline[i + 1].x() * outline[i].y();
        QVERIFY2(shoelace > 0, "the outline runs the other way");
    }
}

void TestPattern::facesOnTheSidesOfSteps()
{
    // Two faces side by side, parted by a fold; a fold that ends inside a face; a diagonal.
    const Drawing drawing = normalise(rectangle(0, 0, 4, 2)
                                      << fold(2, 0, 2, 2) << fold(3, 1, 4, 1) << fold(0, 1, 1, 2));
    const FaceMap map = findFaces(drawing);
    QCOMPARE(map.faces.size(), 3); // the corner below the diagonal, the left face, the right face
    // There is one edge for each step, and edge.step is an index into drawing.steps, so a face map
    // is only meaningful together with the drawing it was made from.
    QCOMPARE(map.edges.size(), drawing.steps.size());
    const int left = map.faceAt(QPointF(1.5, 0.5)), right = map.faceAt(QPointF(3.5, 0.5));
    const int corner = map.faceAt(QPointF(0.2, 1.8));
    QVERIFY(left >= 0 && right >= 0 && corner >= 0);
    // The set drops equal numbers, so a size of three proves that the three points lie in three
    // different faces.
    QCOMPARE(QSet<int>({left, right, corner}).size(), 3);
    QCOMPARE(map.faceAt(QPointF(2, 1)), -1); // on the hinge
    QCOMPARE(map.faceAt(QPointF(9, 9)), -1);
    // Left and right are as seen when walking from a step's first end to its second. Only the
    // steps whose neighbours are easy to name are checked; the rest of the border passes through
    // without a comparison.
    for (const FaceEdge &edge : map.edges) {
        const Step &s = drawing.steps[edge.step];
        const QPointF m = s.middle();
        const QString where = QStringLiteral("step at %1,%2").arg(m.x()).arg(m.y());
        if (s.direction() == StepDirection::Down && s.a.x() == 2) {
            // Walking down the hinge, the right-hand face lies on the left as seen.
            QCOMPARE(edge.faceLeft, right);
            QCOMPARE(edge.faceRight, left);
            QVERIFY(edge.isHinge());
        } else if (s.a.y() == 1 && s.a.x() == 3) {
            // The short fold from (3, 1) to (4, 1) is attached at one end only, so the same face
            // lies on both sides and the step is no hinge, although it was drawn as a fold.
            QCOMPARE(edge.faceLeft, right);
            QCOMPARE(edge.faceRight, right);
            QVERIFY2(!edge.isHinge(), qPrintable(where));
        } else if (s.a.y() == 0 && s.direction() == StepDirection::Across) {
            QCOMPARE(edge.faceLeft, -1); // above the top edge: outside
            QVERIFY(edge.faceRight == left || edge.faceRight == right);
        } else if (s.direction() == StepDirection::DownRight) {
            // Walking down and to the right from (0, 1), the left hand points up into the large
            // left face and the right hand into the cut-off corner.
            QCOMPARE(edge.faceLeft, left);
            QCOMPARE(edge.faceRight, corner);
        }
    }
}

void TestPattern::keyFacesAndSteps()
{
    // The key as a teacher measures it: 136 unit steps, nine faces, the base 50 x 60 mm.
    const Drawing key = normalise(boxKey().lines);
    QCOMPARE(key.steps.size(), 136);
    const FaceMap faces = findFaces(key);
    QCOMPARE(faces.faces.size(), 9);
    QList<double> areas;
    for (const Face &f : faces.faces)
        areas << f.area;
    // Sorting makes the check independent of the order of the faces. The base is 10 x 12 = 120,
    // two walls are 10 x 3 = 30, two are 3 x 12 = 36, and each flap with its tab is 9 + 2 = 11.
    std::sort(areas.begin(), areas.end());
    QCOMPARE(areas, (QList<double>{11, 11, 11, 11, 30, 30, 36, 36, 120}));
    const Face &base = faces.faces[faces.faceAt(QPointF(9, 9))];
    // The base lies 10 cells wide and 12 high from node (4, 3), which is 50 x 60 mm at 5 mm a
    // cell.
    QCOMPARE(base.bounds, QRectF(4, 3, 10, 12));
    // isHinge only asks whether two different faces meet at the step, whatever its kind, so cuts
    // are counted by it as well. Of the 136 steps 56 are folds and 12 are cuts, which leaves 68
    // for the outer border.
    int hingedFolds = 0, cuts = 0;
    for (const FaceEdge &edge : faces.edges) {
        if (key.steps[edge.step].kind == LineKind::Fold)
            hingedFolds += edge.isHinge();
        else
            cuts += edge.isHinge();
    }
    QCOMPARE(hingedFolds, 56); // every fold step parts two faces
    QCOMPARE(cuts, 12);        // the cuts between the flaps and the side walls
    // Each inside point must land in a real face. faceAt gives -1 on a line or outside, and that
    // would be no use as an index.
    for (const KeyFace &f : boxKey().faces)
        QVERIFY(faces.faceAt(f.inside) >= 0);
}

void TestPattern::keyIsTheIntroductionsDrawing()
{
    // The introduction's picture draws its flat pattern from the key's coordinates: read the
    // pattern's lines back from the picture's source, node (0, 0) at (334, 70), 12 pixels a
    // cell, and compare them with the key; then look at the rendered picture along every
    // contour step.
    QFile svg(QStringLiteral(TARVELO_SOURCE_DIR "/resources/images/src/intro.jpg.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // Turns picture pixels back into nodes, rounding to the nearest: x = 382 gives (382 - 334) /
    // 12 = 4. If the pattern is moved or scaled in the picture, these numbers and those in the
    // pixel check below must change together.
    const auto node = [](double x, double y) {
        return QPoint(qRound((x - 334) / 12), qRound((y - 70) / 12));
    };
    QList<Line> drawn;
    bool inPattern = false;
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd()) {
        xml.readNext();
        // Every comment in the picture's source sets the flag anew, so the pattern runs from its
        // marker to the next comment. A comment added in the middle of the pattern would end the
        // reading early.
        if (xml.isComment()) inPattern = xml.text().contains(u"pattern: generated");
        if (!inPattern || !xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"line") {
            QCOMPARE(a.value("class"), u"c");
            // Adds a fold with dummy ends, which the next two lines replace.
            drawn.append(fold(0, 0, 0, 0));
            drawn.last().from = node(a.value("x1").toDouble(), a.value("y1").toDouble());
            drawn.last().to = node(a.value("x2").toDouble(), a.value("y2").toDouble());
        } else if (xml.name() == u"polygon" || xml.name() == u"polyline") {
            QCOMPARE(a.value("class"), u"k");
            QList<QPoint> points;
            for (const auto pair : a.value("points").split(u' ', Qt::SkipEmptyParts)) {
                const auto xy = pair.split(u',');
                points.append(node(xy[0].toDouble(), xy[1].toDouble()));
            }
            // A polygon closes itself without naming its first point again, while a polyline stays
            // open. Without this the polygon's last side would be missing from the comparison.
            if (xml.name() == u"polygon") points.append(points.first());
            for (qsizetype i = 0; i + 1 < points.size(); ++i)
                drawn.append(
                    contour(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y()));
        }
    }
    // The reader also reports its end after a parse error, so the loop alone can't tell a complete
    // file from a broken one.
    QVERIFY(!xml.hasError());
    // Both sides are normalised first, so the picture may split, join or order its lines
    // differently from the key, as long as the same steps of the same kind come out.
    QCOMPARE(stepsText(normalise(drawn).steps), stepsText(normalise(boxKey().lines).steps));

    // The pictorial view is the tray that the pattern folds into: its dimensions are the
    // base's two sides and the walls' height, read off the key; the picture's description for
    // screen readers names the same numbers.
    QVERIFY(svg.seek(0));
    QXmlStreamReader pictorial(&svg);
    bool inTray = false;
    QList<int> marked;
    while (!pictorial.atEnd()) {
        pictorial.readNext();
        if (pictorial.isComment()) inTray = pictorial.text().trimmed().startsWith(u"tray:");
        // Text that is not a whole number becomes 0 and would spoil the comparison, so the tray's
        // section may hold no text other than its three dimensions.
        if (inTray && pictorial.isStartElement() && pictorial.name() == u"text")
            marked.append(pictorial.readElementText().toInt());
    }
    const FaceMap keyFaces = findFaces(normalise(boxKey().lines));
    const QRectF base = keyFaces.faces[keyFaces.faceAt(boxKey().faces[0].inside)].bounds;
    // 10, 12 and 3 cells at 5 mm each give 50, 60 and 15. Both lists are sorted before they are
    // compared, as the picture may name its dimensions in any order.
    QList<int> tray{int(base.width()) * CellMillimetres, int(base.height()) * CellMillimetres,
                    wallCells() * CellMillimetres};
    std::sort(marked.begin(), marked.end());
    std::sort(tray.begin(), tray.end());
    QCOMPARE(marked, tray);
    QCOMPARE(tray, (QList<int>{15, 50, 60}));
    QFile description(QStringLiteral(TARVELO_SOURCE_DIR "/app/Step0FrameUnit.cpp"));
    QVERIFY(description.open(QIODevice::ReadOnly));
    // This searches the source text, not the string shown at run time: the closing quote and the
    // line break are part of the match, so rewrapping that literal fails the test even if the
    // words stay the same.
    QVERIFY(QString::fromUtf8(description.readAll()).contains(u"с размерами 60, 50 \"\n"));
    // The fold line of the legend and the pattern: the board's dash-dot-dot, two dots a dash.
    QVERIFY(svg.seek(0));
    const QString source = QString::fromUtf8(svg.readAll());
    // The match stays inside one tag because [^>]* can't cross its end, and class has to stand
    // before stroke-dasharray.
    const QRegularExpression dashes(
        QStringLiteral("class=\"c\"[^>]*stroke-dasharray=\"([^\"]+)\""));
    int foldLines = 0;
    for (const QRegularExpressionMatch &m : dashes.globalMatch(source)) {
        // Six lengths make one round of a dash and two dots, each followed by its gap. They must
        // be separated by single spaces, or the split gives another count.
        QCOMPARE(m.captured(1).split(u' ').size(), 6);
        ++foldLines;
    }
    // With no match at all the loop above would pass without checking anything, so the number of
    // fold lines found is checked too.
    QVERIFY(foldLines > 8);

    const QImage picture(QStringLiteral(TARVELO_SOURCE_DIR "/resources/images/intro.jpg"));
    QVERIFY(!picture.isNull());
    for (const Step &s : normalise(boxKey().lines).steps) {
        // Folds are skipped because the middle of a fold step may fall into a gap of its dashed
        // line.
        if (s.kind != LineKind::Contour) continue;
        // The middle of the step from (1, 3) to (2, 3) is (1.5, 3), which lands on pixel (334 +
        // 18, 70 + 36) = (352, 106). A pixel there must be darker than mid-grey.
        const QPointF at = QPointF(334, 70) + s.middle() * 12;
        QVERIFY2(qGray(picture.pixel(at.toPoint())) < 128,
                 qPrintable(QStringLiteral("no contour at %1,%2").arg(at.x()).arg(at.y())));
    }
}

// Every row gives a drawing, the grid size, and the exact verdict, messages and score. The
// messages are compared word for word and in order, so a change of wording in checkPattern has to
// be repeated here.
void TestPattern::checkDrawing_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("score");

    const QString right = VerdictRight;
    const int n = BoxCells;
    QTest::addRow("the key") << keyLines() << n << right << QStringList() << 100;
    // Subtracting from n brings the turned pattern back onto the grid: node (4, 3) goes to (n - 3,
    // 4). Turning about the origin alone would give negative coordinates.
    QTest::addRow("a quarter turn") << keyMapped([&](QPoint p) { return QPoint(n - p.y(), p.x()); })
                                    << n << right << QStringList() << 100;
    QTest::addRow("a half turn") << keyMapped(
                                        [&](QPoint p) { return QPoint(n - p.x(), n - p.y()); })
                                 << n << right << QStringList() << 100;
    QTest::addRow("three quarters") << keyMapped([&](QPoint p) { return QPoint(p.y(), n - p.x()); })
                                    << n << right << QStringList() << 100;
    QTest::addRow("mirrored") << keyMapped([&](QPoint p) { return QPoint(n - p.x(), p.y()); }) << n
                              << right << QStringList() << 100;
    QTest::addRow("mirrored across the diagonal")
        << keyMapped([&](QPoint p) { return QPoint(p.y(), p.x()); }) << n << right << QStringList()
        << 100;
    QTest::addRow("moved on a larger grid") << keyMapped([](QPoint p) { return p + QPoint(5, 7); })
                                            << 30 << right << QStringList() << 100;
    // Cuts each key line about three cells from its start and draws the far part backwards. For a
    // line from (4, 3) to (14, 3), 10 / 3 = 3 and a third of the way rounds to three cells, so the
    // cut is at (7, 3). The max avoids a division by zero on short lines; there the cut falls on
    // the far end and one piece has no length.
    QList<Line> pieces;
    for (const Line &l : boxKey().lines) {
        const QPoint mid =
            l.from + (l.to - l.from) / std::max(1, (l.to - l.from).manhattanLength() / 3);
        pieces << Line{l.to, mid, l.kind} << Line{l.from, mid, l.kind};
    }
    QTest::addRow("in pieces, backwards") << pieces << n << right << QStringList() << 100;
    QTest::addRow("twice and overlapping")
        << (keyLines() + keyLines() + QList{fold(4, 5, 4, 9), contour(3, 0, 12, 0)}) << n << right
        << QStringList() << 100;
    // Whole copies of the key are added until there are at least 1000 lines, and then the tail is
    // cut off. The first copy survives complete, so the answer must still be right.
    QList<Line> thousand;
    while (thousand.size() < 1000)
        thousand += keyLines();
    thousand.resize(1000);
    QTest::addRow("1000 lines") << thousand << n << right << QStringList() << 100;

    // The expected scores fit right steps less extra steps, as a share of the key's 136, rounded
    // down. Ten missing steps leave 126 / 136, or 92; five missing in the next row leave 131 /
    // 136, or 96.
    QTest::addRow("a fold missing")
        << keyChanged({fold(4, 3, 14, 3)}, {}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Нет линии сгиба между дном и верхней стенкой"} << 92;
    QTest::addRow("a fold drawn in part")
        << keyChanged({fold(4, 3, 14, 3)}, {fold(4, 3, 9, 3)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Линия сгиба между дном и верхней стенкой начерчена не до конца"} << 96;
    QTest::addRow("a fold drawn as contour")
        << keyChanged({fold(4, 15, 14, 15)}, {contour(4, 15, 14, 15)}) << n
        << VerdictErrors + "1 ошибка"
        << QStringList{"Линия сгиба между дном и нижней стенкой начерчена контурной линией, а "
                       "нужна штрихпунктирная с двумя точками"}
        << 92;
    QTest::addRow("a cut drawn as fold")
        << keyChanged({contour(1, 3, 4, 3)}, {fold(1, 3, 4, 3)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Линия разреза между левой стенкой и верхним левым клапаном начерчена "
                       "линией сгиба, а нужна сплошная толстая"}
        << 97;
    // The wall's edge moves from x = 1 to x = 2: 12 steps are missing and 12 are extra, so (124 -
    // 12) / 136 gives 82. The message must name one wrong size, not a missing line and an extra
    // one.
    QTest::addRow("a wall one cell short")
        << keyChanged({contour(1, 15, 1, 3)}, {contour(2, 15, 2, 3)}) << n
        << VerdictErrors + "1 ошибка"
        << QStringList{"Левая стенка начерчена размером 10 × 60 мм, по чертежу — 15 × 60 мм"} << 82;
    // Sizes as the drawing gives them, width by height of the part as it lies in the drawing.
    QList<Line> shortTurned;
    // The changed key is turned by hand here because keyMapped always starts from the unchanged
    // key. The left wall ends up on top, and the message must name it by where it lies in the
    // drawing.
    for (const Line &l : keyChanged({contour(1, 15, 1, 3)}, {contour(2, 15, 2, 3)}))
        shortTurned.append(
            {QPoint(n - l.from.y(), l.from.x()), QPoint(n - l.to.y(), l.to.x()), l.kind});
    QTest::addRow("a wall one cell short, the pattern turned")
        << shortTurned << n << VerdictErrors + "1 ошибка"
        << QStringList{"Верхняя стенка начерчена размером 10 × 60 мм, по чертежу — 15 × 60 мм"}
        << 82;
    // The tab on the flap is replaced by a straight edge, and the same shape is drawn three cells
    // lower, on the left wall. Three steps missing and six extra give (133 - 6) / 136, or 93,
    // reported as one error.
    QTest::addRow("a tab on the wrong wall")
        << keyChanged(
               {contour(1, 0, 0, 1), contour(0, 1, 0, 2), contour(0, 2, 1, 3)},
               {contour(1, 0, 1, 3), contour(1, 3, 0, 4), contour(0, 4, 0, 5), contour(0, 5, 1, 6)})
        << n << VerdictErrors + "1 ошибка"
        << QStringList{"Язычок начерчен не на той стенке: язычки — на концах верхней и нижней "
                       "стенок"}
        << 93;
    // Lines are counted in the message but steps in the score: the two straight lines have four
    // steps each, and the oblique one can't be split and weighs as one, so (136 - 9) / 136 gives
    // 93.
    QTest::addRow("extra lines")
        << keyChanged({}, {contour(6, 6, 10, 6), fold(6, 8, 6, 12), contour(7, 7, 8, 9)}) << n
        << VerdictErrors + "1 ошибка"
        << QStringList{"Лишние линии, которых нет на развёртке: 3 (на дне)"} << 93;
    // Each extra line placed by the face it lies on, or off the pattern.
    QTest::addRow("an extra line on a wall")
        << keyChanged({}, {contour(2, 6, 2, 10)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Лишние линии, которых нет на развёртке: 1 (на левой стенке)"} << 97;
    QTest::addRow("an extra line on a flap")
        << keyChanged({}, {fold(2, 1, 3, 1)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Лишние линии, которых нет на развёртке: 1 (на верхнем левом клапане)"}
        << 99;
    QTest::addRow("extra lines in three places")
        << keyChanged({}, {contour(6, 6, 10, 6), fold(15, 5, 15, 9), contour(0, 6, 0, 9),
                           contour(0, 10, 0, 12)})
        << n << VerdictErrors + "1 ошибка"
        << QStringList{"Лишние линии, которых нет на развёртке: 4 (на дне — 1, на правой стенке "
                       "— 1, вне развёртки — 2)"}
        << 90;
    // Two of the line's six steps lie on the left wall and four on the base; the line is named
    // once, under the base.
    QTest::addRow("an extra line across a wall and the base")
        << keyChanged({}, {contour(2, 8, 8, 8)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Лишние линии, которых нет на развёртке: 1 (на дне)"} << 95;
    // The fold runs along 16 steps of the top contour. Contour wins, so every key step is right
    // and the score stays 100, yet the verdict names an error: a full score alone doesn't mean a
    // right drawing.
    QTest::addRow("both kinds on one line")
        << keyChanged({}, {fold(1, 0, 17, 0)}) << n << VerdictErrors + "1 ошибка"
        << QStringList{"Контурная линия и линия сгиба начерчены одна поверх другой (клеток: 16); "
                       "считается контурная"}
        << 100;
    QTest::addRow("three kinds of error")
        << keyChanged({fold(4, 3, 14, 3), fold(4, 15, 14, 15)},
                      {contour(4, 15, 14, 15), contour(6, 6, 10, 6)})
        << n << VerdictErrors + "3 ошибки"
        << QStringList{"Нет линии сгиба между дном и верхней стенкой",
                       "Линия сгиба между дном и нижней стенкой начерчена контурной линией, а "
                       "нужна штрихпунктирная с двумя точками",
                       "Лишние линии, которых нет на развёртке: 1 (на дне)"}
        << 82;
    // Five steps, two steps and one line too long to split, which weighs as one, give (136 - 8) /
    // 136, or 94. The key itself is still found and judged as usual.
    QTest::addRow("lines outside the grid")
        << keyChanged({}, {contour(20, 0, 20, 5), fold(-3, 2, -1, 2), contour(0, 0, 0, -30000)})
        << n << VerdictErrors + "1 ошибка" << QStringList{"Линии за пределами сетки: 3"} << 94;
    // Moved down by 18 cells, the pattern leaves a single line on the grid. Too little is left to
    // match the key, so the score is 0 and no single folds or walls are named.
    QTest::addRow("the key moved off the grid")
        << keyMapped([](QPoint p) { return p + QPoint(0, 18); }) << n << VerdictErrors + "3 ошибки"
        << QStringList{"Начерченное не похоже на развёртку коробочки",
                       "Лишние линии, которых нет на развёртке: 1", "Линии за пределами сетки: 23"}
        << 0;
    QTest::addRow("a scribble") << QList{contour(0, 0, 18, 18), fold(3, 5, 3, 9),
                                         contour(2, 2, 7, 4)}
                                << n << VerdictErrors + "2 ошибки"
                                << QStringList{"Начерченное не похоже на развёртку коробочки",
                                               "Лишние линии, которых нет на развёртке: 3"}
                                << 0;
    QTest::addRow("an empty board") << QList<Line>() << n << VerdictNothing << QStringList() << 0;
    // Lines of no length count as nothing drawn, so the verdict is the same as for an empty board
    // and no error is named.
    QTest::addRow("only lines of no length") << QList{contour(3, 3, 3, 3), fold(0, 0, 0, 0)} << n
                                             << VerdictNothing << QStringList() << 0;
}

void TestPattern::checkDrawing()
{
    QFETCH(QList<Line>, lines);
    QFETCH(int, grid);
    QFETCH(QString, verdict);
    QFETCH(QStringList, errors);
    QFETCH(int, score);
    const PatternCheck check = checkPattern(lines, grid);
    QStringList named;
    for (const NamedError &e : check.errors) {
        named << e.text;
        QVERIFY2(e.helpPage.startsWith("help12.htm#"), qPrintable(e.helpPage));
    }
    // Printed before the comparison because a failing QCOMPARE leaves the function at once.
    // Missing steps are left out, so the output shows what was drawn and how it was judged.
    if (named != errors) {
        qDebug().noquote() << named;
        for (const MarkedStep &m : check.steps)
            if (m.mark != StepMark::Missing)
                qDebug() << m.step.a << m.step.b << int(m.mark) << int(m.step.kind);
    }
    QCOMPARE(named, errors);
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(check.score, score);
    // isRight must agree with the verdict in every row, including the one with a score of 100 and
    // an error.
    QCOMPARE(check.isRight(), verdict == VerdictRight);
}

void TestPattern::checkMarksEveryStep()
{
    // Three kinds of error at once: every step of the key is judged once, each drawn step once.
    const QList<Line> lines = keyChanged({fold(4, 3, 14, 3), fold(4, 15, 14, 15)},
                                         {contour(4, 15, 14, 15), contour(6, 6, 10, 6)});
    const PatternCheck check = checkPattern(lines);
    // Reading a mark that never occurred gives 0, so the comparisons below also work for absent
    // kinds.
    QMap<StepMark, int> count;
    for (const MarkedStep &m : check.steps)
        ++count[m.mark];
    QCOMPARE(count[StepMark::Missing], 10);
    QCOMPARE(count[StepMark::WrongKind], 10);
    QCOMPARE(count[StepMark::Extra], 4);
    // Of the key's 136 steps ten are missing and ten have the wrong kind, which leaves 116. The
    // four extra steps belong to the drawing and are not part of that sum.
    QCOMPARE(count[StepMark::Right], 116);
    QCOMPARE(check.keySteps, 136);
    QCOMPARE(check.rightSteps + check.missingSteps + check.wrongKindSteps, check.keySteps);
    for (const MarkedStep &m : check.steps)
        if (m.mark == StepMark::Missing)
            QCOMPARE(m.step.a.y(), 3); // the missing fold, in the key's kind
    // The placement maps the key onto the drawing: a quarter turn lands the key turned.
    const PatternCheck turned =
        checkPattern(keyMapped([](QPoint p) { return QPoint(BoxCells - p.y(), p.x()); }));
    QVERIFY(turned.isRight());
    // Comparing each node rules out a placement that turns the key the other way or mirrors it,
    // even if its lines were to cover the same steps.
    for (const Line &l : boxKey().lines)
        QCOMPARE(turned.placement.place(l.from), QPoint(BoxCells - l.from.y(), l.from.x()));
}

// Starts the tests with a core application and no window system, so they also run on a machine
// without a display; QImage can load and read pixels without one.
QTEST_GUILESS_MAIN(TestPattern)
#include "tst_pattern.moc"
