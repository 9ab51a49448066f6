// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// One table of drawings through both judges of the flat pattern, the check and the fold:
// what each says of a drawing, what neither may say of it, and that the two agree. And the
// geometry of a flap's tab on its own.

#include "foldview/foldModel.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"
#include "pattern/placement.h"
#include "pattern/tabs.h"
#include "tests/tableDrawings.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace pattern;

using namespace tableDrawings;

class TestFoldAndCheck : public QObject
{
    Q_OBJECT

private slots:
    void drawings_data();
    void drawings();
    void tabGeometry();
    void changedKeysAgree();
};

void TestFoldAndCheck::drawings_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("never"); // said neither by the check nor by the fold
    QTest::addColumn<FoldVerdict>("folds");
    QTest::addColumn<QStringList>("foldSays");

    // Nothing the check or the fold may say of a drawing unless it is so.
    const QStringList sizes{"размером"};
    const QStringList lowWalls{"ниже остальных"};
    const QStringList mm20{"20 × 15"};
    const QString closed = u"Коробочка закрылась."_qs;
    const QString differs = u"Коробочка закрылась, но развёртка отличается от чертежа."_qs;
    const auto errors = [](int n) { return VerdictErrors + errorCountText(n); };
    // Each drawing of the table by its name, with its board.
    const QList<Named> table = all();
    QStringList used;
    const auto row = [&](const char *name) -> QTestData & {
        const auto d = std::find_if(table.begin(), table.end(),
                                    [&](const Named &n) { return qstrcmp(n.name, name) == 0; });
        Q_ASSERT(d != table.end());
        used << QString::fromLatin1(name);
        return QTest::newRow(name) << d->lines << d->grid;
    };

    row("the key") << VerdictRight << QStringList() << (sizes + lowWalls) << FoldVerdict::Closed
                   << QStringList{closed};
    row("turned") << VerdictRight << QStringList() << sizes << FoldVerdict::Closed
                  << QStringList{closed};
    row("mirrored") << VerdictRight << QStringList() << sizes << FoldVerdict::Closed
                    << QStringList{closed};
    row("one fold missing")
        << errors(1) << QStringList{"Нет линии сгиба между дном и верхней стенкой"}
        << (sizes + lowWalls + QStringList{"выступает", "у дна нет стенки"}) << FoldVerdict::Faulty
        << QStringList{"1. Верхняя стенка не сгибается: между ней и дном не начерчена линия "
                       "сгиба."};
    row("a fold drawn as contour")
        << errors(1)
        << QStringList{"Линия сгиба между дном и нижней стенкой начерчена контурной линией, а "
                       "нужна штрихпунктирная с двумя точками"}
        << (sizes + lowWalls) << FoldVerdict::Faulty
        << QStringList{"1. Нижняя стенка не сгибается, а отпадает: на месте линии сгиба "
                       "начерчена контурная линия."};
    row("a wall one cell short")
        << errors(1)
        << QStringList{"Левая стенка начерчена размером 10 × 60 мм, по чертежу — 15 × 60 мм"}
        << QStringList{"Правая стенка", "Верхняя стенка", "Нижняя стенка"} << FoldVerdict::Faulty
        << QStringList{"1. Левая стенка ниже остальных: над ней остаётся щель."};
    row("a tab on the wrong wall")
        << errors(1)
        << QStringList{"Язычок начерчен не на той стенке: язычки — на концах верхней и нижней "
                       "стенок"}
        << (sizes + lowWalls + QStringList{"Лишние", "Нет "}) << FoldVerdict::Faulty
        << QStringList{"1. Левая стенка выступает за край коробочки."};
    row("tabs left out") << VerdictFoldsButDiffers
                         << QStringList{"Не начерчены язычки клапанов: 4 из 4"}
                         << (sizes + mm20 + QStringList{"Лишние", "Нет "}) << FoldVerdict::Closed
                         << QStringList{differs, "Не начерчены язычки клапанов: 4 из 4."};
    row("rectangular tabs")
        << VerdictFoldsButDiffers
        << QStringList{"Язычки начерчены прямоугольниками, а по чертежу у язычка срезаны углы "
                       "5 × 5 мм: 4 из 4"}
        << (sizes + QStringList{"Лишние", "не полностью", "Нет "}) << FoldVerdict::Closed
        << QStringList{differs};
    row("flaps on the other walls")
        << VerdictFoldsButDiffers
        << QStringList{"Верхний левый клапан соединён линией сгиба с левой стенкой, а по "
                       "чертежу — с верхней стенкой",
                       "Верхний правый клапан соединён линией сгиба с правой стенкой, а по "
                       "чертежу — с верхней стенкой",
                       "Нижний левый клапан соединён линией сгиба с левой стенкой, а по чертежу "
                       "— с нижней стенкой",
                       "Нижний правый клапан соединён линией сгиба с правой стенкой, а по "
                       "чертежу — с нижней стенкой"}
        << (sizes + QStringList{"Лишние", "контурной линией", "линией сгиба, а", "язычки"})
        << FoldVerdict::Closed << QStringList{differs};
    row("each flap on a different wall")
        << VerdictFoldsButDiffers
        << QStringList{"Верхний правый клапан соединён линией сгиба с правой стенкой, а по "
                       "чертежу — с верхней стенкой",
                       "Нижний левый клапан соединён линией сгиба с левой стенкой, а по чертежу "
                       "— с нижней стенкой"}
        << (sizes + QStringList{"Верхний левый", "Нижний правый", "Лишние"}) << FoldVerdict::Closed
        << QStringList{differs};
    row("an empty board") << VerdictNothing << QStringList() << (sizes + QStringList{"верно"})
                          << FoldVerdict::NoDrawing
                          << QStringList{"На доске нет развёртки: складывать нечего."};
    row("a few random lines")
        << errors(2)
        << QStringList{"Начерченное не похоже на развёртку коробочки",
                       "Лишние линии, которых нет на развёртке: 4"}
        << (sizes + QStringList{"Нет ", "верно"}) << FoldVerdict::NoFaces
        << QStringList{"Линии не замыкают ни одной части развёртки: складывать нечего."};
    row("one line only") << errors(2)
                         << QStringList{"Начерченное не похоже на развёртку коробочки",
                                        "Лишние линии, которых нет на развёртке: 1"}
                         << (sizes + QStringList{"Нет ", "верно"}) << FoldVerdict::NoFaces
                         << QStringList{
                                "Линии не замыкают ни одной части развёртки: складывать нечего."};
    // Every drawing of the table has its row.
    QCOMPARE(used.size(), table.size());
}

void TestFoldAndCheck::drawings()
{
    QFETCH(QList<Line>, lines);
    QFETCH(int, grid);
    QFETCH(QString, verdict);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, never);
    QFETCH(FoldVerdict, folds);
    QFETCH(QStringList, foldSays);
    const PatternCheck check = checkPattern(lines, grid);
    FoldModel fold = FoldModel::fromLines(lines);
    fold.noteCheck(check);
    QStringList named;
    for (const NamedError &e : check.errors)
        named << e.text;
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(named, errors);
    const QString said = named.join(u'\n') + u'\n' + fold.numberedResult();
    for (const QString &n : never)
        QVERIFY2(!said.contains(n), qPrintable(n + QStringLiteral(" in: ") + said));

    // The fold takes the drawing's height, and agrees with the check on whether it closes.
    QCOMPARE(fold.verdict(), folds);
    for (const QString &text : foldSays)
        QVERIFY2(fold.numberedResult().split(u'\n').contains(text),
                 qPrintable(fold.numberedResult()));
    QCOMPARE(fold.verdict() == FoldVerdict::Closed, check.isRight() || check.foldsButDiffers());
    if (fold.boxHeight() > 0) QCOMPARE(fold.boxHeight(), qreal(wallCells()));

    // Scores: a right pattern 100, one that folds but differs less, and more than wrong ones.
    if (check.isRight()) QCOMPARE(check.score, 100);
    if (check.foldsButDiffers()) {
        QVERIFY(check.score < 100);
        QVERIFY(check.score >= 100 - DifferencePoints * 3);
    }
    // Lines unlike the pattern: none of them right.
    if (!check.errors.isEmpty() && check.errors[0].kind == ErrorKind::NotThePattern)
        QCOMPARE(check.rightSteps, 0);

    // What the pupil sees while drawing: no missing line anywhere, every drawn step shown.
    const PatternCheck shown = withoutAnswer(check);
    int drawn = 0;
    for (const MarkedStep &m : shown.steps) {
        QVERIFY(m.mark != StepMark::Missing);
        ++drawn;
    }
    QCOMPARE(drawn, int(normalise(lines).steps.size()));
    for (const NamedError &e : shown.errors)
        for (const Step &s : e.steps)
            QVERIFY2(normalise(lines).steps.contains(s) ||
                         std::any_of(normalise(lines).steps.begin(), normalise(lines).steps.end(),
                                     [&](const Step &d) { return d.a == s.a && d.b == s.b; }),
                     qPrintable(e.text));
    QCOMPARE(shown.verdict, check.verdict);
    // The check knows its drawing, and no other.
    QVERIFY(isCheckOf(check, normalise(lines)));
    QVERIFY(!isCheckOf(check, normalise(lines + QList{contour(9, 9, 10, 10)})));
    QCOMPARE(shown.errors.size(), check.errors.size());
}

void TestFoldAndCheck::tabGeometry()
{
    // A tab on the left edge of a plate, root from (1, 0) to (1, 3).
    const TabPlace place{QPoint(1, 0), QPoint(1, 3), QPoint(-1, 0)};
    QCOMPARE(tabOutline(place, TabShape::Trapezoid),
             (QList{contour(1, 0, 0, 1), contour(0, 1, 0, 2), contour(0, 2, 1, 3)}));
    QCOMPARE(tabOutline(place, TabShape::Rectangle),
             (QList{contour(1, 0, 0, 0), contour(0, 0, 0, 3), contour(0, 3, 1, 3)}));
    QCOMPARE(rootSteps(place).size(), 3);
    // The four edges of a plate of 3 x 3 cells from node (1, 0), each pointing away.
    const QRect flap(QPoint(1, 0), QSize(3, 3));
    QCOMPARE(edgePlace(flap, 0), (TabPlace{QPoint(1, 0), QPoint(4, 0), QPoint(0, -1)}));
    QCOMPARE(edgePlace(flap, 1), (TabPlace{QPoint(4, 0), QPoint(4, 3), QPoint(1, 0)}));
    QCOMPARE(edgePlace(flap, 2), (TabPlace{QPoint(1, 3), QPoint(4, 3), QPoint(0, 1)}));
    QCOMPARE(edgePlace(flap, 3), place);
    // The key's four tabs are found among its lines, and nothing else is taken for a tab.
    QList<TabPlace> keyTabs;
    for (const KeyTab &t : boxKey().tabs)
        keyTabs.append({t.rootFrom, t.rootTo, t.out});
    QCOMPARE(findTrapezoidTabs(keySteps()), keyTabs);
    QVERIFY(findTrapezoidTabs(stepsOf(keyTabRectangles())).isEmpty());
    // A rectangle of 3 x 1 cells is no tab; a trapezoid turned any way is one.
    QVERIFY(findTrapezoidTabs(stepsOf({contour(0, 0, 3, 0), contour(3, 0, 3, 1),
                                       contour(3, 1, 0, 1), contour(0, 1, 0, 0)}))
                .isEmpty());
    for (const QPoint out : {QPoint(0, -1), QPoint(0, 1), QPoint(1, 0), QPoint(-1, 0)}) {
        const QPoint along(qAbs(out.y()), qAbs(out.x()));
        const TabPlace t{QPoint(5, 5), QPoint(5, 5) + along * 3, out};
        QCOMPARE(findTrapezoidTabs(tabSteps(t, TabShape::Trapezoid)), QList{t});
    }
    // The flap as the drawing measures it: 15 x 15 mm without its tab, whichever way the key
    // lies; the walls 15 mm high.
    for (const OrientedKey &key : orientedKeys())
        for (int f = 0; f < boxKey().faces.size(); ++f)
            if (boxKey().faces[f].role == FaceRole::Flap) {
                QCOMPARE(key.faceBounds[f].size(), QSizeF(3, 3));
                QCOMPARE(key.faceArea[f], 9.0);
            }
    QCOMPARE(wallCells() * CellMillimetres, 15);
}

void TestFoldAndCheck::changedKeysAgree()
{
    // The key with a few of its steps dropped, changed in kind or added at random (seeded):
    // what the check calls right or folding, the fold closes; nothing the pupil sees while
    // drawing is a missing line.
    QRandomGenerator random(29);
    const Steps key = keySteps();
    for (int run = 0; run < 1000; ++run) {
        Steps steps = key;
        const int changes = 1 + int(random.bounded(4));
        for (int c = 0; c < changes; ++c) {
            const int i = int(random.bounded(int(steps.size())));
            switch (random.bounded(3)) {
            case 0:
                steps.removeAt(i);
                break;
            case 1:
                steps[i].kind =
                    steps[i].kind == LineKind::Fold ? LineKind::Contour : LineKind::Fold;
                break;
            default: {
                const QPoint a(int(random.bounded(18)), int(random.bounded(18)));
                steps.append(stepAt(a, StepDirection(random.bounded(4)),
                                    random.bounded(2) ? LineKind::Fold : LineKind::Contour));
            }
            }
        }
        const QList<Line> lines = linesOf(steps);
        const PatternCheck check = checkPattern(lines);
        const FoldModel fold = FoldModel::fromLines(lines);
        if (check.isRight() || check.foldsButDiffers())
            QVERIFY2(fold.verdict() == FoldVerdict::Closed,
                     qPrintable(check.verdict + u" / "_qs + fold.resultLine()));
        // Sizes are those of the plates without their tabs: a flap is never 20 mm long.
        for (const NamedError &e : check.errors)
            QVERIFY2(!e.text.contains(u"20 × 15") && !e.text.contains(u"15 × 20"),
                     qPrintable(e.text));
        // A box that closes with errors in the drawing says so, and nothing else.
        if (fold.verdict() == FoldVerdict::Closed && !check.isRight() && !check.foldsButDiffers()) {
            FoldModel told = fold;
            told.noteCheck(check);
            QCOMPARE(told.numberedResult(), u"Коробочка закрылась, но развёртка начерчена с "
                                            u"ошибками: их называет проверка."_qs);
        }
        for (const MarkedStep &m : withoutAnswer(check).steps)
            QVERIFY(m.mark != StepMark::Missing);
    }
}

QTEST_GUILESS_MAIN(TestFoldAndCheck)
#include "tst_foldAndCheck.moc"
