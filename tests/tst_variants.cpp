// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The variants of the tray without a window: each built-in variant's key, its fold, the
// dimensions of its drawing, the drawing of variant 0 against the introduction's picture, and
// the setting that chooses a variant.

#include "classroom/classLesson.h"
#include "classroom/classPdf.h"
#include "classroom/classRecord.h"
#include "classroom/classSummary.h"
#include "foldview/foldModel.h"
#include "lesson/lessonReport.h"
#include "lessonFacts/lessonFacts.h"
#include "pattern/drawing.h"
#include "pattern/faces.h"
#include "pattern/patternKey.h"
#include "pattern/trayPicture.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"
#include "pattern/variantSetting.h"
#include "tests/testSupport.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace pattern;

namespace
{

constexpr LineKind C = LineKind::Contour;
constexpr LineKind F = LineKind::Fold;

// The key of the introduction's drawing as it was written out by hand, node by node, before
// it was computed from the tray's sizes.
const QList<Line> DrawingsLines{
    {{1, 0}, {17, 0}, C},    {{17, 0}, {18, 1}, C},   {{18, 1}, {18, 2}, C},
    {{18, 2}, {17, 3}, C},   {{17, 3}, {17, 15}, C},  {{17, 15}, {18, 16}, C},
    {{18, 16}, {18, 17}, C}, {{18, 17}, {17, 18}, C}, {{17, 18}, {1, 18}, C},
    {{1, 18}, {0, 17}, C},   {{0, 17}, {0, 16}, C},   {{0, 16}, {1, 15}, C},
    {{1, 15}, {1, 3}, C},    {{1, 3}, {0, 2}, C},     {{0, 2}, {0, 1}, C},
    {{0, 1}, {1, 0}, C},     {{1, 3}, {4, 3}, C},     {{14, 3}, {17, 3}, C},
    {{1, 15}, {4, 15}, C},   {{14, 15}, {17, 15}, C}, {{4, 0}, {4, 18}, F},
    {{14, 0}, {14, 18}, F},  {{4, 3}, {14, 3}, F},    {{4, 15}, {14, 15}, F},
};
const QList<std::pair<QPointF, FaceRole>> DrawingsFaces{
    {{9, 9}, FaceRole::Base},  {{9, 1}, FaceRole::Wall},  {{9, 17}, FaceRole::Wall},
    {{2, 9}, FaceRole::Wall},  {{16, 9}, FaceRole::Wall}, {{2, 1}, FaceRole::Flap},
    {{16, 1}, FaceRole::Flap}, {{2, 17}, FaceRole::Flap}, {{16, 17}, FaceRole::Flap},
};
const QList<std::array<QPoint, 3>> DrawingsTabs{
    {{{1, 0}, {1, 3}, {-1, 0}}},
    {{{17, 0}, {17, 3}, {1, 0}}},
    {{{1, 15}, {1, 18}, {-1, 0}}},
    {{{17, 15}, {17, 18}, {1, 0}}},
};

// The key's lines each node mapped by `map`.
QList<Line> mapped(const QList<Line> &lines, const std::function<QPoint(QPoint)> &map)
{
    QList<Line> out;
    for (const Line &l : lines)
        out.append({map(l.from), map(l.to), l.kind});
    return out;
}

QString sizesName(const TraySizes &s)
{
    return QStringLiteral("%1x%2x%3").arg(s.length).arg(s.width).arg(s.height);
}

// The bounds of every corner of the pattern folded fully: the closed tray's outer box.
struct FoldedBox {
    QVector3D least, most;
};
FoldedBox foldedBox(const FoldModel &model)
{
    FoldedBox box{QVector3D(1e9, 1e9, 1e9), QVector3D(-1e9, -1e9, -1e9)};
    for (const QList<QVector3D> &corners : model.foldedCorners(FoldModel::FullFold))
        for (const QVector3D &c : corners)
            for (int i = 0; i < 3; ++i) {
                box.least[i] = std::min(box.least[i], c[i]);
                box.most[i] = std::max(box.most[i], c[i]);
            }
    return box;
}

// The dark pixels of `image` at its own size (grey below half).
QList<bool> darkMask(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QList<bool> mask(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            mask[qsizetype(y) * grey.width() + x] = row[x] < 128;
    }
    return mask;
}

// The share of the dark pixels of `a` with no dark pixel of `b` within `reach` pixels: 0 when
// every line of `a` is drawn in `b` too, antialiasing and rounding aside.
double unmatchedShare(const QImage &a, const QImage &b, int reach)
{
    if (a.size() != b.size()) return 1;
    const QList<bool> ma = darkMask(a), mb = darkMask(b);
    const int w = a.width(), h = a.height();
    qsizetype dark = 0, unmatched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ma[qsizetype(y) * w + x]) continue;
            ++dark;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < w && v < h && mb[qsizetype(v) * w + u];
                }
            unmatched += !found;
        }
    return dark ? double(unmatched) / double(dark) : 1;
}

// A finished run of `variant` (with the setting, or `off` for the drawing's tray) whose board
// holds `drawing`, checked as the lesson checks it; `verdict`, when given, written over the
// check's as a forger would.
ClassRun finishedRun(int n, int variant, const QList<Line> &drawing, bool set = true,
                     const QString &verdict = {})
{
    PupilRecord r;
    r.run = QStringLiteral("0b6f4a52-7c1e-4d8a-9f3b-2a51c0e4d7%1").arg(n, 2, 10, QChar(u'0'));
    r.revision = 3;
    r.pupil = QStringLiteral("Ученик %1").arg(n);
    r.machine = QStringLiteral("lab-%1").arg(n);
    r.started = QDateTime(QDate(2026, 12, 16), QTime(9, 45));
    r.updated = r.started.addSecs(900);
    r.step = ResultsStep;
    for (int step = FirstStep; step <= LastStep; ++step)
        r.steps[size_t(step - 1)] = StepRecord{asksQuestion(step) ? 1 : 0, false, 60, true};
    r.variant = variant;
    r.drawing = drawing;
    const PatternCheck check =
        set ? checkVariantPattern(drawing, variant) : checkPattern(drawing, GridCells);
    r.pattern = patternResult(check, builtInKey(variant));
    if (!verdict.isEmpty()) r.pattern->verdict = verdict;
    return {r, r.updated};
}

} // namespace

class TestVariants : public QObject
{
    Q_OBJECT

private slots:
    void variantZeroIsTheDrawingsKey();
    void builtInVariants();
    void everyVariant_data();
    void everyVariant();
    void checkOfEveryVariant_data();
    void checkOfEveryVariant();
    void sizesNamedFromTheVariant_data();
    void sizesNamedFromTheVariant();
    void notAnotherVariantByChance_data();
    void notAnotherVariantByChance();
    void notTrays_data();
    void notTrays();
    void pictureOfVariantZeroIsTheDrawing_data();
    void pictureOfVariantZeroIsTheDrawing();
    void picturesDiffer();
    void setting_data();
    void setting();
    void seatsSideBySide();
    void seatWithoutNumber();
    void settingFromTheFiles_data();
    void settingFromTheFiles();
    void recordKeepsTheVariant_data();
    void recordKeepsTheVariant();
    void classTableShowsVariants();
    void reportNamesTheTray();
    void docsNameTheVariants();
    void lessonTextsNameNoVariant_data();
    void lessonTextsNameNoVariant();
};

void TestVariants::variantZeroIsTheDrawingsKey()
{
    const AnswerKey &key = builtInKey(DrawingVariant);
    QCOMPARE(key.lines, DrawingsLines);
    QCOMPARE(key.faces.size(), DrawingsFaces.size());
    for (qsizetype i = 0; i < key.faces.size(); ++i) {
        QCOMPARE(key.faces[i].inside, DrawingsFaces[i].first);
        QCOMPARE(key.faces[i].role, DrawingsFaces[i].second);
    }
    QCOMPARE(key.tabs.size(), DrawingsTabs.size());
    for (qsizetype i = 0; i < key.tabs.size(); ++i) {
        QCOMPARE(key.tabs[i].rootFrom, DrawingsTabs[i][0]);
        QCOMPARE(key.tabs[i].rootTo, DrawingsTabs[i][1]);
        QCOMPARE(key.tabs[i].out, DrawingsTabs[i][2]);
    }
    // The key the lesson has always checked against is this one.
    QCOMPARE(boxKey().lines, DrawingsLines);
    QCOMPARE(variantSizes(DrawingVariant), TraySizes{});
    QCOMPARE(traySizesText(variantSizes(DrawingVariant)), u"60 × 50 × 15 мм"_qs);
}

void TestVariants::builtInVariants()
{
    QVERIFY(variantCount() >= 13);
    QSet<QString> seen;
    for (const TraySizes &s : pattern::builtInVariants())
        seen.insert(sizesName(s));
    QCOMPARE(seen.size(), variantCount());
    // A number that is not built in is the drawing's tray.
    QCOMPARE(variantSizes(-1), variantSizes(DrawingVariant));
    QCOMPARE(variantSizes(variantCount()), variantSizes(DrawingVariant));
    // Neighbouring numbers differ in two sizes at least, the last and the first seat's too.
    for (int v = 1; v < variantCount(); ++v) {
        const TraySizes a = variantSizes(v), b = variantSizes(v == variantCount() - 1 ? 1 : v + 1);
        const int same = (a.length == b.length) + (a.width == b.width) + (a.height == b.height);
        QVERIFY2(same <= 1, qPrintable(sizesName(a) + u' ' + sizesName(b)));
    }
}

void TestVariants::everyVariant_data()
{
    QTest::addColumn<int>("number");
    for (int v = 0; v < variantCount(); ++v)
        QTest::addRow("%d %s", v, qPrintable(sizesName(variantSizes(v)))) << v;
}

void TestVariants::everyVariant()
{
    QFETCH(int, number);
    const TraySizes s = variantSizes(number);
    const AnswerKey &key = builtInKey(number);
    QVERIFY(isTray(s, GridCells));

    // The key lies on the grid and spans the pattern's extent.
    QRect nodes;
    for (const Line &l : key.lines)
        nodes = nodes.united(QRect(l.from, QSize(1, 1))).united(QRect(l.to, QSize(1, 1)));
    QCOMPARE(nodes.topLeft(), QPoint(0, 0));
    QCOMPARE(nodes.right(), s.patternColumns());
    QCOMPARE(nodes.bottom(), s.patternRows());
    QVERIFY(nodes.right() <= GridCells && nodes.bottom() <= GridCells);

    // Nine faces, each key face in one of its own; the base of the variant's size; every tab
    // a trapezoid of contour steps of the key on the edge of a flap.
    const Drawing drawing = normalise(key.lines);
    const FaceMap faces = findFaces(drawing);
    QCOMPARE(faces.faces.size(), 9);
    QSet<int> found;
    for (const KeyFace &f : key.faces) {
        const int face = faces.faceAt(f.inside);
        QVERIFY(face >= 0);
        found.insert(face);
    }
    QCOMPARE(found.size(), 9);
    QCOMPARE(faces.faces[faces.faceAt(key.faces[0].inside)].bounds,
             QRectF(1 + s.height, s.height, s.width, s.length));
    for (const KeyTab &tab : key.tabs) {
        QCOMPARE((tab.rootTo - tab.rootFrom).manhattanLength(), s.height);
        for (const Step &step : normalise(tab.outline()).steps)
            QVERIFY(drawing.steps.contains(step));
    }

    // Folded, it closes: no gap, no overlap, no fault at all; the box is the variant's.
    const FoldModel model = FoldModel::fromLines(key.lines, s.height);
    QCOMPARE(model.verdict(), FoldVerdict::Closed);
    QVERIFY2(model.faults().isEmpty(), qPrintable(model.resultLine()));
    QCOMPARE(model.boxHeight(), qreal(s.height));
    const FoldedBox box = foldedBox(model);
    QCOMPARE(qRound(box.most.x() - box.least.x()), s.width);
    QCOMPARE(qRound(box.most.y() - box.least.y()), s.length);
    QCOMPARE(qRound(box.most.z() - box.least.z()), s.height);

    // The dimensions written on its drawing: on the pattern each between two nodes of the key,
    // its number the millimetres between them; on the pictorial the folded box's sides.
    QSet<std::pair<int, int>> keyNodes;
    for (const Line &l : key.lines) {
        keyNodes.insert({l.from.x(), l.from.y()});
        keyNodes.insert({l.to.x(), l.to.y()});
    }
    QStringList pictorial;
    int patternDimensions = 0;
    for (const PictureDimension &d : trayDimensions(s)) {
        if (d.place == PictureDimension::Place::Pictorial) {
            pictorial << d.what + u' ' + d.text;
            continue;
        }
        ++patternDimensions;
        for (const QPointF &end : {d.measured.p1(), d.measured.p2()})
            QVERIFY2(keyNodes.contains({qRound(end.x()), qRound(end.y())}), qPrintable(d.what));
        const double cells = std::abs(d.across ? d.measured.dx() : d.measured.dy());
        QCOMPARE(d.text, millimetres(qRound(cells)));
    }
    QCOMPARE(patternDimensions, 5);
    const auto mm = [](float cells) { return millimetres(qRound(cells)); };
    QCOMPARE(pictorial, (QStringList{u"высота "_qs + mm(box.most.z() - box.least.z()),
                                     u"длина "_qs + mm(box.most.y() - box.least.y()),
                                     u"ширина "_qs + mm(box.most.x() - box.least.x())}));
    // The description for screen readers names the same sizes.
    const QString description = trayPictureDescription(s);
    for (const PictureDimension &d : trayDimensions(s))
        QVERIFY2(description.contains(d.text), qPrintable(d.what));
    QVERIFY(description.contains(
        QStringLiteral("длиной %1, шириной %2 и высотой %3 мм")
            .arg(millimetres(s.length), millimetres(s.width), millimetres(s.height))));

    // Its drawing shows the key's contour along every step, the pattern centred in its place.
    const QImage picture = trayPicture(s);
    QCOMPARE(picture.size(), TrayPictureSize);
    const QPointF origin = patternOrigin(s);
    for (const Step &step : drawing.steps) {
        if (step.kind != LineKind::Contour) continue;
        const QPoint at = (origin + step.middle() * PatternCellPixels).toPoint();
        QVERIFY2(qGray(picture.pixel(at)) < 128,
                 qPrintable(QStringLiteral("no contour at %1,%2").arg(at.x()).arg(at.y())));
    }
}

void TestVariants::checkOfEveryVariant_data()
{
    everyVariant_data();
}

void TestVariants::checkOfEveryVariant()
{
    // Each variant's key is right for that variant, turned, mirrored and moved on the board
    // too; the neighbouring variant's key is named as drawn to another variant's sizes, and
    // the fold says the same.
    QFETCH(int, number);
    const TraySizes s = variantSizes(number);
    const AnswerKey &key = builtInKey(number);
    const int cols = s.patternColumns(), rows = s.patternRows();
    const QList<std::pair<const char *, QList<Line>>> drawings{
        {"as computed", key.lines},
        {"moved to the far corner",
         mapped(key.lines,
                [&](QPoint p) { return p + QPoint(GridCells - cols, GridCells - rows); })},
        {"a quarter turn",
         mapped(key.lines, [&](QPoint p) { return QPoint(rows - p.y(), p.x()); })},
        {"mirrored", mapped(key.lines, [&](QPoint p) { return QPoint(cols - p.x(), p.y()); })},
    };
    for (const auto &[what, lines] : drawings) {
        const PatternCheck check = checkVariantPattern(lines, number);
        QVERIFY2(
            check.isRight(),
            qPrintable(QStringLiteral("%1: %2 %3")
                           .arg(what, check.verdict)
                           .arg(check.errors.isEmpty() ? QString() : check.errors.first().text)));
        QCOMPARE(check.verdict, VerdictRight);
        QCOMPARE(check.score, 100);
    }
    const int other = number + 1 < variantCount() ? number + 1 : 0;
    const QList<Line> &neighbour = builtInKey(other).lines;
    const PatternCheck check = checkVariantPattern(neighbour, number);
    QCOMPARE(check.verdict, VerdictOtherVariant);
    QCOMPARE(check.errors.size(), 1);
    QCOMPARE(check.errors.first().kind, ErrorKind::OtherVariant);
    QCOMPARE(check.errors.first().text,
             QStringLiteral("Развёртка — коробочки %1, а по чертежу коробочка %2")
                 .arg(traySizesText(variantSizes(other)), traySizesText(s)));
    QVERIFY(check.score < 100);
    QVERIFY(!check.isRight());
    // The neighbour's own check of it is right, and the lesson's own check of it (the
    // drawing's tray, no variant set) is what it always was.
    QVERIFY(checkVariantPattern(neighbour, other).isRight());
    QCOMPARE(checkPattern(neighbour, GridCells).verdict,
             checkPattern(neighbour, GridCells, boxKey()).verdict);
    // The fold of the neighbour's pattern for this variant's box says nothing the check
    // contradicts: when it closes, it names the other tray; walls of another height are
    // faults of the fold.
    FoldModel fold = FoldModel::fromLines(neighbour, s.height);
    fold.noteCheck(check);
    if (variantSizes(other).height == s.height) {
        QCOMPARE(fold.verdict(), FoldVerdict::Closed);
        QCOMPARE(fold.resultLine(),
                 u"Коробочка закрылась, но развёртка отличается от чертежа. "_qs +
                     check.errors.first().text + u'.');
    } else {
        QCOMPARE(fold.verdict(), FoldVerdict::Faulty);
        QVERIFY(!fold.faults().isEmpty());
    }
}

void TestVariants::sizesNamedFromTheVariant_data()
{
    QTest::addColumn<TraySizes>("drawn"); // a tray that is no built-in variant
    QTest::addColumn<QString>("says");
    // Variant 5: 55 × 35 × 15 mm, its base 35 mm across and 55 mm down the board.
    QTest::addRow("base a cell longer")
        << TraySizes{12, 7, 3} << u"Дно начерчено размером 35 × 60 мм, по чертежу — 35 × 55 мм"_qs;
    QTest::addRow("base a cell wider")
        << TraySizes{11, 8, 3} << u"Дно начерчено размером 40 × 55 мм, по чертежу — 35 × 55 мм"_qs;
}

void TestVariants::sizesNamedFromTheVariant()
{
    // A wrong size is named against the pupil's variant's drawing, never the drawing's own
    // tray's sizes; a tray of no variant is not another variant's.
    QFETCH(TraySizes, drawn);
    QFETCH(QString, says);
    QVERIFY(!pattern::builtInVariants().contains(drawn));
    const PatternCheck check = checkVariantPattern(variantKey(drawn).lines, 5);
    QStringList texts;
    for (const NamedError &e : check.errors)
        texts << e.text;
    QVERIFY2(texts.contains(says), qPrintable(texts.join(u'\n')));
    QVERIFY(check.verdict != VerdictOtherVariant);
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(u"по чертежу — 50 × 60") && !text.contains(u"по чертежу — 60 × 50"),
                 qPrintable(text));
}

void TestVariants::notAnotherVariantByChance_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("variant");
    const QList<Line> own = builtInKey(2).lines;
    QTest::addRow("empty board") << QList<Line>{} << 2;
    QTest::addRow("one line") << QList<Line>{{{3, 3}, {9, 3}, C}} << 2;
    QTest::addRow("a rectangle") << QList<Line>{{{2, 2}, {12, 2}, C},
                                                {{12, 2}, {12, 14}, C},
                                                {{12, 14}, {2, 14}, C},
                                                {{2, 14}, {2, 2}, C}}
                                 << 2;
    QTest::addRow("own key, one fold left out") << own.mid(0, own.size() - 1) << 2;
    QTest::addRow("own key with a line too many") << own + QList<Line>{{{0, 0}, {5, 5}, C}} << 2;
}

void TestVariants::notAnotherVariantByChance()
{
    // Drawings that are nobody's pattern, or the pupil's own with a mistake, are never
    // named another variant's: the check is the plain one of the pupil's variant.
    QFETCH(QList<Line>, lines);
    QFETCH(int, variant);
    const PatternCheck check = checkVariantPattern(lines, variant);
    const PatternCheck own = checkPattern(lines, GridCells, builtInKey(variant));
    QVERIFY(check.verdict != VerdictOtherVariant);
    QCOMPARE(check.verdict, own.verdict);
    QCOMPARE(check.score, own.score);
    QCOMPARE(check.errors.size(), own.errors.size());
}

void TestVariants::notTrays_data()
{
    QTest::addColumn<TraySizes>("sizes");
    QTest::addColumn<bool>("tray");
    QTest::addRow("the drawing's") << TraySizes{12, 10, 3} << true;
    QTest::addRow("tabs meet at the middle") << TraySizes{8, 6, 3} << true;
    QTest::addRow("tabs overlap") << TraySizes{7, 6, 3} << false;
    QTest::addRow("walls too low for a tab") << TraySizes{10, 8, 2} << false;
    QTest::addRow("too wide for the board") << TraySizes{12, 11, 3} << false;
    QTest::addRow("too long for the board") << TraySizes{13, 8, 3} << false;
    QTest::addRow("base too narrow") << TraySizes{10, 1, 3} << false;
}

void TestVariants::notTrays()
{
    QFETCH(TraySizes, sizes);
    QFETCH(bool, tray);
    QCOMPARE(isTray(sizes, GridCells), tray);
}

void TestVariants::pictureOfVariantZeroIsTheDrawing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qreal>("scale");
    QTest::addRow("at 100 percent") << QStringLiteral("intro.jpg") << qreal(1);
    QTest::addRow("at 200 percent") << QStringLiteral("intro@2x.png") << qreal(2);
}

void TestVariants::pictureOfVariantZeroIsTheDrawing()
{
    // The drawing painted at run time for the drawing's tray is the introduction's picture:
    // every dark pixel of either lies within a pixel (at 100 %) of one of the other's,
    // but for a few of antialiasing and text rendering.
    QFETCH(QString, file);
    QFETCH(qreal, scale);
    QImage picture(QStringLiteral(TARVELO_SOURCE_DIR "/resources/images/") + file);
    QVERIFY(!picture.isNull());
    QImage drawn = trayPicture(variantSizes(DrawingVariant), scale);
    drawn.setDevicePixelRatio(1);
    QCOMPARE(drawn.size(), picture.size());
    const int reach = qRound(scale);
    const double missing = unmatchedShare(picture, drawn, reach),
                 extra = unmatchedShare(drawn, picture, reach);
    QVERIFY2(missing < 0.005 && extra < 0.005,
             qPrintable(QStringLiteral("%1 of the picture not drawn, %2 drawn and not in it")
                            .arg(missing)
                            .arg(extra)));
    // The comparison tells trays apart: the next variant's drawing is not the picture.
    QImage other = trayPicture(variantSizes(1), scale);
    other.setDevicePixelRatio(1);
    QVERIFY(unmatchedShare(picture, other, reach) > 0.05);
}

void TestVariants::picturesDiffer()
{
    QSet<QByteArray> seen;
    for (int v = 0; v < variantCount(); ++v) {
        const QImage image = trayPicture(variantSizes(v));
        seen.insert(
            QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(seen.size(), variantCount());
    // Sharp at any scale: drawn at three times the size, not an enlarged picture.
    const QImage large = trayPicture(variantSizes(3), 3);
    QCOMPARE(large.size(), TrayPictureSize * 3);
    QCOMPARE(large.devicePixelRatio(), 3.0);
}

void TestVariants::setting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("problem"); // a part of the message, or empty for none

    const QString lab = QStringLiteral("lab-07");
    QTest::addRow("nothing") << QString() << lab << 0 << false << QString();
    QTest::addRow("off") << QStringLiteral("off") << lab << 0 << false << QString();
    QTest::addRow("OFF, spaces") << QStringLiteral("  OFF ") << lab << 0 << false << QString();
    QTest::addRow("0, the drawing's tray asked for")
        << QStringLiteral("0") << lab << 0 << true << QString();
    QTest::addRow("5") << QStringLiteral("5") << lab << 5 << true << QString();
    QTest::addRow("last") << QString::number(variantCount() - 1) << lab << variantCount() - 1
                          << true << QString();
    QTest::addRow("seat") << QStringLiteral("seat") << lab << variantForSeat(lab) << true
                          << QString();
    QTest::addRow("Seat") << QStringLiteral("Seat") << lab << variantForSeat(lab) << true
                          << QString();
    const QString range = QStringLiteral("от 0 до %1").arg(variantCount() - 1);
    QTest::addRow("one too many") << QString::number(variantCount()) << lab << 0 << false
                                  << QStringLiteral(
                                         "variant=%1: такого варианта нет (есть варианты %2)")
                                         .arg(variantCount())
                                         .arg(range);
    QTest::addRow("negative") << QStringLiteral("-1") << lab << 0 << false
                              << QStringLiteral("такого варианта нет");
    QTest::addRow("word") << QStringLiteral("random") << lab << 0 << false
                          << QStringLiteral("variant=random не понята: нужно off, seat или "
                                            "номер варианта %1; урок идёт по чертежу.")
                                 .arg(range);
    QTest::addRow("fraction") << QStringLiteral("3.5") << lab << 0 << false
                              << QStringLiteral("variant=3.5 не понята");
    QTest::addRow("huge number") << QStringLiteral("99999999999999999999") << lab << 0 << false
                                 << QStringLiteral("не понята");
    QTest::addRow("a list") << QStringLiteral("1,2") << lab << 0 << false
                            << QStringLiteral("variant=1,2 не понята");
}

void TestVariants::setting()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, number);
    QFETCH(bool, set);
    QFETCH(QString, problem);
    const VariantChoice choice = chooseVariant(text, host);
    QCOMPARE(choice.number, number);
    QCOMPARE(choice.set, set);
    if (problem.isEmpty()) {
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
    } else {
        QVERIFY2(choice.problem.contains(problem), qPrintable(choice.problem));
        QVERIFY(choice.problem.endsWith(u"урок идёт по чертежу."));
    }
}

void TestVariants::seatsSideBySide()
{
    // A lab's machines numbered one after another get different variants, whatever their
    // numbers' width or the domain; never the drawing's own tray.
    const int run = variantCount() - 1;
    for (const QString &pattern : {QStringLiteral("lab-%1"), QStringLiteral("PC%1.school.local"),
                                   QStringLiteral("k7-ws%1")}) {
        for (int first : {1, 9, 95, 1000}) {
            QSet<int> variants;
            for (int n = first; n < first + run; ++n) {
                const QString name = pattern.arg(n, 2, 10, QChar(u'0'));
                const int v = variantForSeat(name);
                QVERIFY(v > DrawingVariant && v < variantCount());
                variants.insert(v);
            }
            QVERIFY2(variants.size() == run, qPrintable(pattern.arg(first)));
        }
    }
    QCOMPARE(variantForSeat(u"lab-07"_qs), variantForSeat(u"LAB-07.school.local"_qs));
    QCOMPARE(variantForSeat(u"lab-07"_qs), variantForSeat(u"lab-7"_qs));
}

void TestVariants::seatWithoutNumber()
{
    // A name without a number: its own variant, the same at every start, spread over the
    // variants across names.
    QSet<int> variants;
    for (const QString &name : {u"ivanov"_qs, u"petrova"_qs, u"sidorov"_qs, u"kuznetsova"_qs,
                                u"smirnov"_qs, u"popova"_qs, u"teacher"_qs, u"library"_qs}) {
        const int v = variantForSeat(name);
        QVERIFY(v > DrawingVariant && v < variantCount());
        QCOMPARE(variantForSeat(name.toUpper()), v);
        variants.insert(v);
    }
    QVERIFY(variants.size() >= 4);
    const int empty = variantForSeat(QString());
    QVERIFY(empty > DrawingVariant && empty < variantCount());
}

void TestVariants::settingFromTheFiles_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("problem");
    QTest::addRow("no files") << QByteArray() << QByteArray() << 0 << false << false;
    QTest::addRow("class only") << QByteArray("[class]\nfolder=/mnt/class\n") << QByteArray() << 0
                                << false << false;
    QTest::addRow("machine's") << QByteArray("[lesson]\nvariant=4\n") << QByteArray() << 4 << true
                               << false;
    QTest::addRow("user's wins") << QByteArray("[lesson]\nvariant=4\n")
                                 << QByteArray("[lesson]\nvariant=off\n") << 0 << false << false;
    QTest::addRow("seat") << QByteArray("[lesson]\nvariant=seat\n") << QByteArray()
                          << variantForSeat(QSysInfo::machineHostName()) << true << false;
    QTest::addRow("a list, named")
        << QByteArray("[lesson]\nvariant=1,2\n") << QByteArray() << 0 << false << true;
    QTest::addRow("garbage bytes")
        << QByteArray("[lesson]\nvariant=\xff\xfe\x01\n") << QByteArray() << 0 << false << true;
}

void TestVariants::settingFromTheFiles()
{
    QFETCH(QByteArray, system);
    QFETCH(QByteArray, user);
    QFETCH(int, number);
    QFETCH(bool, set);
    QFETCH(bool, problem);
    QTemporaryDir space;
    QVERIFY(space.isValid());
    const auto write = [&](const QString &folder, const QByteArray &bytes) {
        if (bytes.isEmpty()) return true;
        QDir().mkpath(space.filePath(folder + QStringLiteral("/tarvelo")));
        QFile file(space.filePath(folder + QStringLiteral("/tarvelo/tarvelo.conf")));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(u"etc"_qs, system));
    QVERIFY(write(u"home"_qs, user));
    useSettingsUnder(space.path());
    const VariantChoice choice = configuredVariant();
    QCOMPARE(choice.number, number);
    QCOMPARE(choice.set, set);
    QCOMPARE(!choice.problem.isEmpty(), problem);
}

void TestVariants::recordKeepsTheVariant_data()
{
    QTest::addColumn<QByteArray>("field"); // put in the record's JSON before "drawing"
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("error"); // a part of the reader's error, empty: read
    QTest::addRow("older record, none") << QByteArray() << 0 << QString();
    QTest::addRow("7") << QByteArray("\"variant\":7,") << 7 << QString();
    QTest::addRow("0 written out") << QByteArray("\"variant\":0,") << 0 << QString();
    QTest::addRow("last")
        << QByteArray::number(variantCount() - 1).prepend("\"variant\":").append(',')
        << variantCount() - 1 << QString();
    QTest::addRow("not built in")
        << QByteArray::number(variantCount()).prepend("\"variant\":").append(',') << 0
        << QStringLiteral("поле «variant»: число вне допустимого");
    QTest::addRow("negative") << QByteArray("\"variant\":-1,") << 0
                              << QStringLiteral("поле «variant»: число вне допустимого");
    QTest::addRow("fraction") << QByteArray("\"variant\":2.5,") << 0
                              << QStringLiteral("поле «variant»: число вне допустимого");
    QTest::addRow("text") << QByteArray("\"variant\":\"3\",") << 0
                          << QStringLiteral("поле «variant»: не тот тип");
    QTest::addRow("null") << QByteArray("\"variant\":null,") << 0
                          << QStringLiteral("поле «variant»: нет поля");
}

void TestVariants::recordKeepsTheVariant()
{
    QFETCH(QByteArray, field);
    QFETCH(int, variant);
    QFETCH(QString, error);
    // A record of the drawing's tray is written as before, without the field.
    const ClassRun plain = finishedRun(1, 0, builtInKey(1).lines, false);
    QByteArray json = recordToJson(plain.record);
    QVERIFY(!json.contains("\"variant\""));
    json.replace("\"drawing\":", field + "\"drawing\":");
    const RecordParse parse = parseRecord(json);
    if (!error.isEmpty()) {
        QVERIFY(!parse.record);
        QCOMPARE(parse.error, error);
        return;
    }
    QVERIFY2(parse.record, qPrintable(parse.error));
    QCOMPARE(parse.record->variant, variant);
    // And back: written and read again, the same record.
    const RecordParse again = parseRecord(recordToJson(*parse.record));
    QVERIFY(again.record);
    QCOMPARE(*again.record, *parse.record);
    QCOMPARE(recordToJson(*parse.record).contains("\"variant\""), variant != 0);
}

void TestVariants::classTableShowsVariants()
{
    const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 30));
    // The drawing's tray only: the table as it always was, whatever was drawn.
    const QList<ClassRun> plain{finishedRun(1, 0, boxKey().lines, false),
                                finishedRun(2, 0, builtInKey(4).lines, false)};
    QVERIFY(!hasVariants(plain));
    QCOMPARE(classTableHeadings(hasVariants(plain)), classTableHeadings());
    QCOMPARE(classTableCells(plain[0], now, hasVariants(plain)).size(),
             classTableHeadings().size());
    QCOMPARE(patternPictureTitle(patternStats(plain)), u"Развёртка: где ошибались"_qs);

    // Mixed: a column of the variant, the pattern of another variant's sizes marked.
    const QList<Line> &three = builtInKey(3).lines;
    const QList<ClassRun> mixed{finishedRun(1, 3, three), finishedRun(2, 4, builtInKey(5).lines),
                                finishedRun(3, 3, three.mid(0, three.size() - 1)),
                                finishedRun(4, 0, boxKey().lines)};
    QCOMPARE(mixed[1].record.pattern->verdict, VerdictOtherVariant);
    QVERIFY(hasVariants(mixed));
    const QStringList headings = classTableHeadings(true);
    QCOMPARE(headings.size(), classTableHeadings().size() + 1);
    QCOMPARE(headings[VariantColumn], u"Вариант"_qs);
    QCOMPARE(headings[VariantColumn - 1], u"Развёртка"_qs);
    QStringList shown;
    for (const ClassRun &run : mixed)
        shown << classTableCells(run, now, true)[VariantColumn];
    QCOMPARE(shown, (QStringList{u"3"_qs, u"4: начерчен другой вариант"_qs, u"3"_qs, u"0"_qs}));
    QVERIFY(runRow(mixed[1], now).otherVariant);
    QVERIFY(!runRow(mixed[0], now).otherVariant);
    // The mark is the drawing's, checked again: a verdict written over does not hide it, nor
    // does one claim it for a drawing that is the pupil's own tray.
    QVERIFY(runRow(finishedRun(5, 4, builtInKey(5).lines, true, VerdictRight), now).otherVariant);
    QVERIFY(!runRow(finishedRun(6, 4, builtInKey(4).lines, true, VerdictOtherVariant), now)
                 .otherVariant);
    // The drawing's tray set as variant 0 names another variant's tray too; without a
    // setting the lesson never does, and neither does the table.
    const ClassRun zeroSet = finishedRun(7, 0, builtInKey(2).lines);
    QCOMPARE(zeroSet.record.pattern->verdict, VerdictOtherVariant);
    QVERIFY(hasVariants({zeroSet}));
    QVERIFY(runRow(zeroSet, now).otherVariant);
    QVERIFY(!runRow(plain[1], now).otherVariant);

    // The pattern's picture counts one variant's lines: the most pupils'.
    const PatternStats stats = patternStats(mixed);
    QCOMPARE(stats.variant, 3);
    QCOMPARE(stats.checkedRuns, 2);
    QCOMPARE(stats.otherVariantRuns, 2);
    QCOMPARE(stats.keyLines.size(), normalise(three).steps.size());
    int missedOnce = 0;
    for (const KeyLineStats &line : stats.keyLines) {
        QCOMPARE(line.right + line.missed + line.wrongKind, 2);
        missedOnce += line.missed == 1;
    }
    QVERIFY(missedOnce > 0);
    QCOMPARE(patternPictureTitle(stats),
             u"Развёртка: где ошибались (вариант 3; развёрток других вариантов: 2)"_qs);
    // A tie goes to the smaller number.
    QCOMPARE(patternStats(
                 {finishedRun(1, 5, builtInKey(5).lines), finishedRun(2, 2, builtInKey(2).lines)})
                 .variant,
             2);
    // The class's PDF is made with the column as well.
    ClassSnapshot snapshot;
    snapshot.runs = mixed;
    QVERIFY(classPdf(snapshot, u"/mnt/class"_qs, now).startsWith("%PDF"));
}

void TestVariants::reportNamesTheTray()
{
    LessonReport report;
    report.madeAt = QDateTime(QDate(2026, 12, 16), QTime(9, 45));
    QCOMPARE(reportDateLine(report), u"Дата: 16.12.2026, время: 09:45"_qs);
    report.tray = u"вариант 3: коробочка 50 × 40 × 20 мм"_qs;
    QCOMPARE(reportDateLine(report),
             u"Дата: 16.12.2026, время: 09:45; вариант 3: коробочка 50 × 40 × 20 мм"_qs);
    QCOMPARE(traySizesText(variantSizes(3)), u"50 × 40 × 20 мм"_qs);
}

void TestVariants::docsNameTheVariants()
{
    // README and the manual page say which numbers the setting takes.
    const QString range = QStringLiteral("from 0 to %1").arg(variantCount() - 1);
    for (const char *file : {"/README.md", "/resources/package/tarvelo.1"}) {
        QFile f(QStringLiteral(TARVELO_SOURCE_DIR) + QLatin1String(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(range), file);
        QVERIFY2(text.contains(u"variant=seat"), file);
    }
}

void TestVariants::lessonTextsNameNoVariant_data()
{
    QTest::addColumn<QString>("file");
    const QDir lesson(QStringLiteral(TARVELO_SOURCE_DIR "/resources/lesson"));
    for (const QString &name :
         lesson.entryList({QStringLiteral("*.htm"), QStringLiteral("Step*.txt")}, QDir::Files))
        QTest::addRow("%s", qPrintable(name)) << lesson.filePath(name);
}

void TestVariants::lessonTextsNameNoVariant()
{
    // The help pages and the task texts (Windows-1251) teach the method: none names a
    // variant's base (its two sides, in millimetres or in cells, either way round) nor its
    // three sizes, which a pupil of that variant would copy instead of reading the drawing.
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString text = QStringDecoder("windows-1251").decode(f.readAll());
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(u"&times;"_qs, u"×"_qs).replace(u"&nbsp;"_qs, u" "_qs);
    text = text.simplified();
    for (int v = 0; v < variantCount(); ++v) {
        const TraySizes s = variantSizes(v);
        const QList<std::pair<int, int>> pairs{{s.length * 5, s.width * 5},
                                               {s.width * 5, s.length * 5},
                                               {s.length, s.width},
                                               {s.width, s.length}};
        for (const auto &[a, b] : pairs) {
            const QRegularExpression pair(
                QStringLiteral("(^|[^0-9,.])%1 ?(мм )?(×|x|х|на) ?%2([^0-9,]|$)").arg(a).arg(b));
            const QRegularExpressionMatch m = pair.match(text);
            QVERIFY2(!m.hasMatch(), qPrintable(QStringLiteral("variant %1 (%2): «%3»")
                                                   .arg(v)
                                                   .arg(traySizesText(s), m.captured(0))));
        }
        for (const QString &sizes : {traySizesText(s), traySizesText(s).remove(u" мм"_qs)})
            QVERIFY2(!text.contains(sizes), qPrintable(sizes));
    }
}

QTEST_MAIN(TestVariants)
#include "tst_variants.moc"
