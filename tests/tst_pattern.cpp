// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The check of the flat pattern without a window: lines normalised into unit steps, the
// faces they enclose, the key matched in any placement, the errors named in drafting words.

#include "pattern/drawing.h"
#include "pattern/faces.h"

#include <QtTest>

using namespace pattern;

namespace
{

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
    return {contour(x, y, x + w, y), contour(x + w, y, x + w, y + h),
            contour(x + w, y + h, x, y + h), contour(x, y + h, x, y)};
}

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

} // namespace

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
};

void TestPattern::normaliseSteps_data()
{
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
    QTest::addRow("diagonal down left, ends swapped")
        << QList{fold(0, 2, 2, 0)} << "2,0-1,1f 1,1-0,2f" << 0;
    QTest::addRow("contour wins a shared step")
        << QList{fold(0, 0, 2, 0), contour(1, 0, 3, 0)} << "0,0-1,0f 1,0-2,0 2,0-3,0" << 1;
    QTest::addRow("sorted by row, then column")
        << QList{contour(5, 1, 5, 2), contour(0, 1, 1, 1), contour(3, 0, 4, 0)}
        << "3,0-4,0 0,1-1,1 5,1-5,2" << 0;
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
    QCOMPARE(normalisedFault(drawing), QString());
}

void TestPattern::normaliseSetsAside()
{
    const Drawing drawing = normalise({contour(1, 1, 1, 1), fold(0, 0, 2, 1), fold(2, 1, 0, 0),
                                       contour(0, 0, 30000, 0), contour(4, 4, 4, 4)});
    QVERIFY(drawing.steps.isEmpty());
    QCOMPARE(drawing.zeroLength, 2);
    QCOMPARE(drawing.oblique, QList{fold(0, 0, 2, 1)});
    QCOMPARE(drawing.faraway, QList{contour(0, 0, 30000, 0)});
    QCOMPARE(drawing.inputLines, 5);
    QVERIFY(!drawing.isEmpty());
    QVERIFY(normalise({contour(3, 3, 3, 3)}).isEmpty());
}

void TestPattern::normaliseAnyBytes()
{
    // Random bytes, the way a fuzzer feeds them: whatever the lines, normalise keeps its
    // promises and never splits more than the lines can hold.
    QRandomGenerator random(19);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(random.bounded(400)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        if (round % 2)
            for (qsizetype i = 1; i < bytes.size(); i += 2)
                bytes[i] = 0; // small coordinates, so most lines are split
        const QList<Line> lines = linesFromBytes(bytes);
        QCOMPARE(lines.size(), bytes.size() / 9);
        const Drawing drawing = normalise(lines);
        QCOMPARE(normalisedFault(drawing), QString());
        QVERIFY(drawing.steps.size() <= lines.size() * 2 * NodeReach);
        findFaces(drawing); // must not crash on whatever it was given
    }
}

void TestPattern::facesOf_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<double>>("areas");
    QTest::addColumn<QPolygonF>("firstOutline");

    QTest::addRow("nothing") << QList<Line>{} << QList<double>{} << QPolygonF();
    QTest::addRow("open lines enclose nothing")
        << QList{contour(0, 0, 5, 0), contour(0, 0, 0, 5)} << QList<double>{} << QPolygonF();
    QTest::addRow("a rectangle, drawn in pieces")
        << (rectangle(2, 1, 3, 2) << contour(2, 1, 4, 1)) << QList<double>{6}
        << QPolygonF({QPointF(2, 1), QPointF(5, 1), QPointF(5, 3), QPointF(2, 3), QPointF(2, 1)});
    QTest::addRow("a fold parts a rectangle in two")
        << (rectangle(0, 0, 4, 2) << fold(1, 0, 1, 2)) << QList<double>{2, 6}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 2), QPointF(0, 2), QPointF(0, 0)});
    QTest::addRow("a dangling line parts nothing")
        << (rectangle(0, 0, 4, 2) << fold(1, 0, 1, 1)) << QList<double>{8}
        << QPolygonF({QPointF(0, 0), QPointF(4, 0), QPointF(4, 2), QPointF(0, 2), QPointF(0, 0)});
    QTest::addRow("a diagonal cuts a half cell")
        << (rectangle(0, 0, 2, 2) << contour(1, 0, 0, 1)) << QList<double>{0.5, 3.5}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(0, 0)});
    QTest::addRow("crossed diagonals make four quarters")
        << (rectangle(0, 0, 1, 1) << contour(0, 0, 1, 1) << contour(1, 0, 0, 1))
        << QList<double>{0.25, 0.25, 0.25, 0.25}
        << QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(0.5, 0.5), QPointF(0, 0)});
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
    if (!map.faces.isEmpty()) {
        const QPolygonF outline = map.faces.first().outline;
        QCOMPARE(outline, firstOutline);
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
    QCOMPARE(map.edges.size(), drawing.steps.size());
    const int left = map.faceAt(QPointF(1.5, 0.5)), right = map.faceAt(QPointF(3.5, 0.5));
    const int corner = map.faceAt(QPointF(0.2, 1.8));
    QVERIFY(left >= 0 && right >= 0 && corner >= 0);
    QCOMPARE(QSet<int>({left, right, corner}).size(), 3);
    QCOMPARE(map.faceAt(QPointF(2, 1)), -1); // on the hinge
    QCOMPARE(map.faceAt(QPointF(9, 9)), -1);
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
            QCOMPARE(edge.faceLeft, right);
            QCOMPARE(edge.faceRight, right);
            QVERIFY2(!edge.isHinge(), qPrintable(where));
        } else if (s.a.y() == 0 && s.direction() == StepDirection::Across) {
            QCOMPARE(edge.faceLeft, -1); // above the top edge: outside
            QVERIFY(edge.faceRight == left || edge.faceRight == right);
        } else if (s.direction() == StepDirection::DownRight) {
            QCOMPARE(edge.faceLeft, left);
            QCOMPARE(edge.faceRight, corner);
        }
    }
}

QTEST_GUILESS_MAIN(TestPattern)
#include "tst_pattern.moc"
