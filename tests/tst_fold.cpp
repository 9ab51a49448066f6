// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The fold of a flat pattern, without a window: which plates fold about which fold lines,
// where every corner lands, and what the pupil is told about the folded box.

#include "foldview/foldModel.h"
#include "foldview/foldPainter.h"
#include "pattern/patternKey.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using pattern::Line;
using pattern::LineKind;

namespace
{

constexpr LineKind C = LineKind::Contour;
constexpr LineKind F = LineKind::Fold;

// The box of the introduction's drawing on the grid: a base of `columns` x `rows` cells, walls
// 3 cells high, a flap at each end of the top and bottom walls with a trapezoid tab 1 cell
// long. With the base 10 x 12 the pattern fills the board of 18 x 18 cells:
//
//   column 0 tab | 1..4 left wall | 4..14 base | 14..17 right wall | 17..18 tab
//   row    0..3 top wall and its flaps | 3..15 base | 15..18 bottom wall and its flaps
//
// Fold lines are drawn in pieces, one a hinge, so that a case can leave one out or change
// its kind. `rightWall` narrows the right wall alone.
QList<Line> box(int columns = 10, int rows = 12, int rightWall = 3)
{
    const int r = 4 + columns; // right edge of the base
    const int b = 3 + rows;    // bottom edge of the base
    const int x = r + 3;       // outer edge of the flaps
    const int y = b + 3;
    const int w = r + rightWall;
    const QList<QPoint> outline{{1, 0}, {x, 0}, {x + 1, 1}, {x + 1, 2},     {x, 3},
                                {w, 3}, {w, b}, {x, b},     {x + 1, b + 1}, {x + 1, b + 2},
                                {x, y}, {1, y}, {0, b + 2}, {0, b + 1},     {1, b},
                                {1, 3}, {0, 2}, {0, 1}};
    QList<Line> lines;
    for (qsizetype i = 0; i < outline.size(); ++i)
        lines << Line{outline[i], outline[(i + 1) % outline.size()], C};
    lines << Line{{1, 3}, {4, 3}, C} << Line{{r, 3}, {x, 3}, C} // cuts beside the flaps
          << Line{{1, b}, {4, b}, C} << Line{{r, b}, {x, b}, C};
    lines << Line{{4, 0}, {4, 3}, F} << Line{{4, 3}, {4, b}, F} << Line{{4, b}, {4, y}, F}
          << Line{{r, 0}, {r, 3}, F} << Line{{r, 3}, {r, b}, F} << Line{{r, b}, {r, y}, F}
          << Line{{4, 3}, {r, 3}, F} << Line{{4, b}, {r, b}, F};
    return lines;
}

QList<Line> without(QList<Line> lines, const Line &line)
{
    lines.removeAll(line);
    return lines;
}

QList<Line> replaced(QList<Line> lines, const Line &line, const Line &by)
{
    lines.replace(lines.indexOf(line), by);
    return lines;
}

// The board of 18 x 18 cells turned by `quarters` quarter turns, then mirrored left to right,
// then moved by `by`.
QList<Line> turned(const QList<Line> &lines, int quarters, bool mirrored, QPoint by = {})
{
    const auto move = [&](QPoint p) {
        for (int q = 0; q < quarters; ++q)
            p = QPoint(18 - p.y(), p.x());
        return (mirrored ? QPoint(18 - p.x(), p.y()) : p) + by;
    };
    QList<Line> result;
    for (const Line &line : lines)
        result << Line{move(line.from), move(line.to), line.kind};
    return result;
}

QList<Line> randomLines(int count)
{
    QRandomGenerator random(20); // the same lines on every run
    QList<Line> lines;
    for (int i = 0; i < count; ++i) {
        lines << Line{{random.bounded(19), random.bounded(19)},
                      {random.bounded(19), random.bounded(19)},
                      random.bounded(3) == 0 ? C : F};
    }
    return lines;
}

QStringList faultTexts(const FoldModel &model)
{
    QStringList texts;
    for (const FoldFault &fault : model.faults())
        texts << fault.text;
    return texts;
}

// The plate that holds flat point p.
int plateAt(const FoldModel &model, QPointF p)
{
    for (qsizetype i = 0; i < model.plates().size(); ++i) {
        if (model.plates()[i].outline.containsPoint(p, Qt::OddEvenFill)) return int(i);
    }
    return -1;
}

} // namespace

class TestFold : public QObject
{
    Q_OBJECT

private slots:
    void boxIsTheKey();
    void result_data();
    void result();
    void closesTurnedAndMirrored_data();
    void closesTurnedAndMirrored();
    void foldedCorners_data();
    void foldedCorners();
    void halfFolded();
    void platesAreNamed();
    void faultsAreMarkedOnTheirPlates();
    void thousandLines();
    void picture();
};

void TestFold::boxIsTheKey()
{
    // The cases below change the key one line at a time; they start from the answer key.
    QCOMPARE(pattern::normalise(box()).steps, pattern::normalise(pattern::boxKey().lines).steps);
}

void TestFold::result_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<FoldVerdict>("verdict");
    QTest::addColumn<QList<FoldFaultKind>>("kinds");
    QTest::addColumn<QStringList>("texts");

    using K = FoldFaultKind;
    const QList<Line> key = box();
    QTest::addRow("key") << pattern::boxKey().lines << FoldVerdict::Closed << QList<K>{}
                         << QStringList{};
    QTest::addRow("key moved") << turned(key, 0, false, {5, -3}) << FoldVerdict::Closed
                               << QList<K>{} << QStringList{};
    QTest::addRow("key drawn twice, in pieces")
        << key + QList<Line>{{{4, 0}, {4, 18}, F}, {{1, 0}, {9, 0}, C}, {{17, 0}, {9, 0}, C}}
        << FoldVerdict::Closed << QList<K>{} << QStringList{};
    QTest::addRow("missing fold line")
        << without(key, {{4, 3}, {4, 15}, F}) << FoldVerdict::Faulty << QList<K>{K::NotFolded}
        << QStringList{u"Левая стенка не сгибается: между ней и дном не начерчена линия сгиба."_qs};
    QTest::addRow("fold drawn as contour")
        << replaced(key, {{14, 3}, {14, 15}, F}, {{14, 3}, {14, 15}, C}) << FoldVerdict::Faulty
        << QList<K>{K::CutOff}
        << QStringList{u"Правая стенка не сгибается, а отпадает: на месте линии сгиба начерчена "
                       u"контурная линия."_qs};
    QTest::addRow("wall one cell short")
        << box(10, 12, 2) << FoldVerdict::Faulty << QList<K>{K::Gap}
        << QStringList{u"Правая стенка ниже остальных: над ней остаётся щель."_qs};
    QTest::addRow("tab on the wrong wall")
        << replaced(replaced(key, {{4, 0}, {4, 3}, F}, {{4, 0}, {4, 3}, C}), {{1, 3}, {4, 3}, C},
                    {{1, 3}, {4, 3}, F})
        << FoldVerdict::Faulty << QList<K>{K::SticksOut}
        << QStringList{u"Клапан левой стенки сверху выступает за край коробочки."_qs};
    QTest::addRow("flaps overlap on a base too short")
        << box(10, 4) << FoldVerdict::Faulty << QList<K>{K::Overlap, K::Overlap}
        << QStringList{u"Клапан верхней стенки слева и клапан нижней стенки слева накладываются "
                       u"друг на друга."_qs,
                       u"Клапан верхней стенки справа и клапан нижней стенки справа "
                       u"накладываются друг на друга."_qs};
    QTest::addRow("cut drawn as fold")
        << replaced(key, {{1, 3}, {4, 3}, C}, {{1, 3}, {4, 3}, F}) << FoldVerdict::Faulty
        << QList<K>{K::Torn}
        << QStringList{u"Левая стенка и клапан верхней стенки слева соединены линией сгиба, но "
                       u"согнуть их так нельзя: между ними нужен разрез."_qs};
    QTest::addRow("wall missing") << replaced(without(key, {{1, 15}, {1, 3}, C}),
                                              {{4, 3}, {4, 15}, F}, {{4, 3}, {4, 15}, C})
                                  << FoldVerdict::Faulty << QList<K>{K::Gap}
                                  << QStringList{
                                         u"Слева у дна нет стенки: коробочка там открыта."_qs};
    QTest::addRow("a plate apart, fold line round it")
        << key + QList<Line>{{{20, 0}, {22, 0}, F},
                             {{22, 0}, {22, 2}, F},
                             {{22, 2}, {20, 2}, F},
                             {{20, 2}, {20, 0}, F}}
        << FoldVerdict::Faulty << QList<K>{K::Loose}
        << QStringList{u"Отдельная часть развёртки справа не сгибается: линия сгиба проведена "
                       u"по краю развёртки, а не между двумя частями."_qs};
    QTest::addRow("empty board") << QList<Line>{} << FoldVerdict::NoDrawing << QList<K>{}
                                 << QStringList{};
    QTest::addRow("zero-length lines only")
        << QList<Line>{{{3, 3}, {3, 3}, C}, {{5, 1}, {5, 1}, F}} << FoldVerdict::NoDrawing
        << QList<K>{} << QStringList{};
    QTest::addRow("lines enclosing nothing")
        << QList<Line>{{{0, 0}, {18, 0}, C}, {{0, 3}, {18, 3}, F}, {{2, 2}, {9, 9}, C}}
        << FoldVerdict::NoFaces << QList<K>{} << QStringList{};
    QTest::addRow("contour only") << QList<Line>{{{0, 0}, {4, 0}, C},
                                                 {{4, 0}, {4, 4}, C},
                                                 {{4, 4}, {0, 4}, C},
                                                 {{0, 4}, {0, 0}, C},
                                                 {{2, 0}, {2, 4}, C}}
                                  << FoldVerdict::NothingFolds << QList<K>{} << QStringList{};
}

void TestFold::result()
{
    QFETCH(QList<Line>, lines);
    QFETCH(FoldVerdict, verdict);
    QFETCH(QList<FoldFaultKind>, kinds);
    QFETCH(QStringList, texts);

    const FoldModel model = FoldModel::fromLines(lines);
    QCOMPARE(faultTexts(model), texts);
    QCOMPARE(model.verdict(), verdict);
    QList<FoldFaultKind> found;
    for (const FoldFault &fault : model.faults())
        found << fault.kind;
    QCOMPARE(found, kinds);
    // The result line names every fault, after one sentence for the whole box.
    for (const QString &text : texts)
        QVERIFY2(model.resultLine().contains(text), qPrintable(model.resultLine()));
    const bool open = kinds.contains(FoldFaultKind::Gap) || kinds.contains(FoldFaultKind::CutOff) ||
                      kinds.contains(FoldFaultKind::NotFolded) ||
                      kinds.contains(FoldFaultKind::Loose);
    const QString headline = verdict == FoldVerdict::Closed ? u"Коробочка закрылась."_qs
                             : verdict == FoldVerdict::NoDrawing ? u"На доске нет развёртки"_qs
                             : verdict == FoldVerdict::NoFaces ? u"Линии не замыкают"_qs
                             : verdict == FoldVerdict::NothingFolds
                                 ? u"Развёртка не складывается"_qs
                             : open ? u"Коробочка не закрылась."_qs
                                    : u"Коробочка закрылась, но сложилась неверно."_qs;
    QVERIFY2(model.resultLine().startsWith(headline), qPrintable(model.resultLine()));
}

void TestFold::closesTurnedAndMirrored_data()
{
    QTest::addColumn<int>("quarters");
    QTest::addColumn<bool>("mirrored");
    for (int quarters = 0; quarters < 4; ++quarters) {
        QTest::addRow("%d quarter turns", quarters) << quarters << false;
        QTest::addRow("%d quarter turns, mirrored", quarters) << quarters << true;
    }
}

void TestFold::closesTurnedAndMirrored()
{
    QFETCH(int, quarters);
    QFETCH(bool, mirrored);
    const FoldModel model =
        FoldModel::fromLines(turned(pattern::boxKey().lines, quarters, mirrored));
    QCOMPARE(faultTexts(model), QStringList{});
    QCOMPARE(model.verdict(), FoldVerdict::Closed);
    QCOMPARE(model.plates().size(), 9);
    QCOMPARE(model.boxHeight(), 3.0);
    // Folded, every plate stands on the base's side of the board, no higher than the walls.
    for (const QList<QVector3D> &corners : model.foldedCorners(FoldModel::FullFold)) {
        for (const QVector3D &p : corners) {
            QVERIFY(p.z() > -1e-4f);
            QVERIFY(p.z() < 3 + 1e-4f);
        }
    }
    // The turned pattern gives its plates the names they have seen the other way.
    QStringList names;
    for (const FoldPlate &plate : model.plates())
        names << plate.name;
    names.sort();
    QCOMPARE(names.size(), 9);
    QVERIFY(names.contains(u"дно"_qs));
    QCOMPARE(names.filter(u"стенка"_qs).size(), 4);
    QCOMPARE(names.filter(u"клапан"_qs).size(), 4);
}

void TestFold::foldedCorners_data()
{
    // Where a flat point (x, y) of a plate of the key lands, folded: walls stand on the edges of
    // the base (4..14 x 3..15), the flaps of the top and bottom walls lie against the inner side
    // of the left and right walls.
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::function<QVector3D(QPointF)>>("folded");
    using Map = std::function<QVector3D(QPointF)>;
    QTest::addRow("base") << QPointF(9, 9) << u"дно"_qs
                          << Map([](QPointF p) { return QVector3D(p.x(), p.y(), 0); });
    QTest::addRow("top wall") << QPointF(9, 1) << u"верхняя стенка"_qs
                              << Map([](QPointF p) { return QVector3D(p.x(), 3, 3 - p.y()); });
    QTest::addRow("bottom wall") << QPointF(9, 17) << u"нижняя стенка"_qs
                                 << Map([](QPointF p) { return QVector3D(p.x(), 15, p.y() - 15); });
    QTest::addRow("left wall") << QPointF(2, 9) << u"левая стенка"_qs
                               << Map([](QPointF p) { return QVector3D(4, p.y(), 4 - p.x()); });
    QTest::addRow("right wall") << QPointF(16, 9) << u"правая стенка"_qs
                                << Map([](QPointF p) { return QVector3D(14, p.y(), p.x() - 14); });
    QTest::addRow("flap top left")
        << QPointF(2, 1) << u"клапан верхней стенки слева"_qs
        << Map([](QPointF p) { return QVector3D(4, 7 - p.x(), 3 - p.y()); });
    QTest::addRow("flap top right")
        << QPointF(16, 1) << u"клапан верхней стенки справа"_qs
        << Map([](QPointF p) { return QVector3D(14, p.x() - 11, 3 - p.y()); });
    QTest::addRow("flap bottom left")
        << QPointF(2, 17) << u"клапан нижней стенки слева"_qs
        << Map([](QPointF p) { return QVector3D(4, 11 + p.x(), p.y() - 15); });
    QTest::addRow("flap bottom right")
        << QPointF(16, 17) << u"клапан нижней стенки справа"_qs
        << Map([](QPointF p) { return QVector3D(14, 29 - p.x(), p.y() - 15); });
}

void TestFold::foldedCorners()
{
    QFETCH(QPointF, inside);
    QFETCH(QString, name);
    QFETCH(std::function<QVector3D(QPointF)>, folded);

    const FoldModel model = FoldModel::fromLines(box());
    const int plate = plateAt(model, inside);
    QVERIFY(plate >= 0);
    QCOMPARE(model.plates()[plate].name, name);
    const QPolygonF outline = model.plates()[plate].outline;
    const QList<QVector3D> corners = model.foldedCorners(FoldModel::FullFold)[plate];
    QCOMPARE(corners.size(), outline.size());
    QVERIFY(outline.size() >= 4);
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QVector3D expected = folded(outline[i]);
        QVERIFY2((corners[i] - expected).length() < 1e-4f,
                 qPrintable(QStringLiteral("corner (%1, %2) at (%3, %4, %5), expected (%6, %7, %8)")
                                .arg(outline[i].x())
                                .arg(outline[i].y())
                                .arg(corners[i].x())
                                .arg(corners[i].y())
                                .arg(corners[i].z())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.z())));
    }
    // Flat, every corner is where it was drawn.
    const QList<QVector3D> flat = model.foldedCorners(0)[plate];
    for (qsizetype i = 0; i < outline.size(); ++i)
        QVERIFY((flat[i] - QVector3D(outline[i].x(), outline[i].y(), 0)).length() < 1e-5f);
}

void TestFold::halfFolded()
{
    // Half way, a wall leans at 45 degrees over the base about its fold line, and the flap on
    // it has turned by 45 degrees about its own.
    const FoldModel model = FoldModel::fromLines(box());
    const float s = float(std::sqrt(0.5));
    const int wall = plateAt(model, {9, 1});
    const QList<QPointF> wallCorners{{4, 0}, {14, 0}, {14, 3}, {4, 3}};
    const QList<QMatrix4x4> m = model.transforms(45);
    for (const QPointF &c : wallCorners) {
        const qreal d = 3 - c.y(); // distance from the hinge y = 3
        const QVector3D expected(c.x(), 3 - d * s, d * s);
        QVERIFY((m[wall].map(QVector3D(c.x(), c.y(), 0)) - expected).length() < 1e-4f);
    }
    const int flap = plateAt(model, {2, 1});
    // The flap's far corner (1, 0): 3 from its hinge x = 4 and 3 from the wall's hinge.
    const QVector3D hingeTop = m[wall].map(QVector3D(4, 0, 0));
    const QVector3D corner = m[flap].map(QVector3D(1, 0, 0));
    QVERIFY(std::abs((corner - hingeTop).length() - 3) < 1e-4f);
    QVERIFY(std::abs(corner.x() - (4 - 3 * s)) < 1e-4f);
}

void TestFold::platesAreNamed()
{
    // Every plate of a faulty pattern has a name a pupil reads, told apart where two share one.
    const FoldModel model = FoldModel::fromLines(
        box() + QList<Line>{{{6, 3}, {6, 0}, F}}); // the top wall split in two by a fold
    QStringList names;
    for (const FoldPlate &plate : model.plates()) {
        QVERIFY(!plate.name.isEmpty());
        QVERIFY(!plate.genitive.isEmpty());
        names << plate.name;
    }
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

void TestFold::faultsAreMarkedOnTheirPlates()
{
    // A marker sits on the plate it concerns: inside its flat outline.
    const FoldModel model =
        FoldModel::fromLines(replaced(box(), {{14, 3}, {14, 15}, F}, {{14, 3}, {14, 15}, C}));
    QVERIFY(!model.faults().isEmpty());
    for (const FoldFault &fault : model.faults()) {
        QVERIFY(fault.anchorPlate >= 0);
        QVERIFY(model.plates()[fault.anchorPlate].outline.containsPoint(
            QPointF(fault.anchor.x(), fault.anchor.y()), Qt::OddEvenFill));
    }
}

void TestFold::thousandLines()
{
    const FoldModel model = FoldModel::fromLines(randomLines(1000));
    QVERIFY(!model.plates().isEmpty());
    QVERIFY(!model.resultLine().isEmpty());
    // Folding moves plates without bending them: the sides of every plate keep their
    // lengths, and every plate still meets the one it hangs on along its hinge.
    const QList<QMatrix4x4> m = model.transforms(FoldModel::FullFold);
    const auto corners = model.foldedCorners(FoldModel::FullFold);
    for (qsizetype i = 0; i < model.plates().size(); ++i) {
        const FoldPlate &plate = model.plates()[i];
        for (qsizetype k = 0; k < plate.outline.size(); ++k) {
            const qsizetype next = (k + 1) % plate.outline.size();
            const qreal flat = QLineF(plate.outline[k], plate.outline[next]).length();
            QVERIFY(std::abs((corners[i][next] - corners[i][k]).length() - flat) < 1e-3);
        }
        if (plate.parent >= 0) {
            const QVector3D hinge(plate.hingeFrom.x(), plate.hingeFrom.y(), 0);
            QVERIFY((m[i].map(hinge) - m[plate.parent].map(hinge)).length() < 1e-3f);
        }
    }
    // The result line stays one line of reasonable length however many faults there are.
    QVERIFY(model.resultLine().size() < 2000);
}

void TestFold::picture()
{
    // The report's picture shows the folded plates on white; the empty board gives white.
    const QImage box = foldPicture(FoldModel::fromLines(::box()), {240, 180});
    QCOMPARE(box.size(), QSize(240, 180));
    int coloured = 0;
    for (int y = 0; y < box.height(); y += 4) {
        for (int x = 0; x < box.width(); x += 4)
            coloured += box.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY2(coloured > 200, qPrintable(QString::number(coloured)));
    const QImage empty = foldPicture(FoldModel::fromLines({}), {240, 180});
    QCOMPARE(empty.pixel(120, 90), qRgb(255, 255, 255));
}

QTEST_MAIN(TestFold)
#include "tst_fold.moc"
