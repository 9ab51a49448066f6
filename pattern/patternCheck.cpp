// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternCheck.h"

#include "pattern/faces.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

namespace pattern
{

const QString VerdictRight = QStringLiteral("Развёртка начерчена верно");
const QString VerdictErrors = QStringLiteral("Развёртка начерчена с ошибками: ");
const QString VerdictNothing = QStringLiteral("На доске нет развёртки");

namespace
{

// Turned and mirrored about the origin, not yet moved.
QPointF orient(const Placement &p, QPointF q)
{
    for (int i = 0; i < p.quarterTurns; ++i)
        q = QPointF(-q.y(), q.x()); // a quarter clockwise as seen on the board
    if (p.mirrored) q.setX(-q.x());
    return q;
}

// Where the key's corner (its smallest column and row) lies once turned and mirrored.
QPoint orientedCorner(const Placement &p)
{
    QPointF corner(1e9, 1e9);
    for (QPointF c :
         {QPointF(0, 0), QPointF(BoxCells, 0), QPointF(0, BoxCells), QPointF(BoxCells, BoxCells)}) {
        const QPointF o = orient(p, c);
        corner = QPointF(std::min(corner.x(), o.x()), std::min(corner.y(), o.y()));
    }
    return corner.toPoint();
}

QPointF placeF(const Placement &p, QPointF keyPoint)
{
    return orient(p, keyPoint) - QPointF(orientedCorner(p)) + QPointF(p.shift);
}

// A line of the key as a teacher names it: its kind and the two faces it lies between
// (indexes into AnswerKey::faces, -1 for the outside, the smaller first).
struct Feature {
    LineKind kind;
    int faceA;
    int faceB;
};

// The key turned and mirrored one of the eight ways, its corner at node (0, 0).
struct OrientedKey {
    Placement orientation;
    Drawing drawing;
    QList<int> stepFeature; // per step of `drawing`
    QList<Feature> features;
    QList<QRectF> faceBounds;        // per key face
    QList<double> faceArea;          // per key face
    QList<QList<QPointF>> faceCells; // per key face, the middles of the whole cells it holds
    QList<QList<Step>> tabs;         // per key tab, its three steps
};

const std::array<OrientedKey, 8> &orientedKeys()
{
    static const std::array<OrientedKey, 8> keys = [] {
        std::array<OrientedKey, 8> all;
        const AnswerKey &key = boxKey();
        for (int o = 0; o < 8; ++o) {
            OrientedKey &k = all[o];
            k.orientation = {o % 4, o >= 4, QPoint()};
            const auto placed = [&](const QList<Line> &lines) {
                QList<Line> out;
                for (const Line &l : lines)
                    out.append({k.orientation.place(l.from), k.orientation.place(l.to), l.kind});
                return out;
            };
            k.drawing = normalise(placed(key.lines));
            const FaceMap faces = findFaces(k.drawing);
            QList<int> keyFaceOf(faces.faces.size(), -1);
            for (int i = 0; i < key.faces.size(); ++i) {
                const int f = faces.faceAt(placeF(k.orientation, key.faces[i].inside));
                Q_ASSERT(f >= 0);
                keyFaceOf[f] = i;
                k.faceBounds.append(faces.faces[f].bounds);
                k.faceArea.append(faces.faces[f].area);
            }
            k.faceCells.resize(key.faces.size());
            for (int y = 0; y < BoxCells; ++y)
                for (int x = 0; x < BoxCells; ++x) {
                    const QPointF middle(x + 0.5, y + 0.5);
                    const int f = faces.faceAt(middle);
                    if (f >= 0 && keyFaceOf[f] >= 0) k.faceCells[keyFaceOf[f]].append(middle);
                }
            for (const FaceEdge &edge : faces.edges) {
                const int l = edge.faceLeft < 0 ? -1 : keyFaceOf[edge.faceLeft];
                const int r = edge.faceRight < 0 ? -1 : keyFaceOf[edge.faceRight];
                const Feature f{k.drawing.steps[edge.step].kind, std::min(l, r), std::max(l, r)};
                int index = 0;
                while (index < k.features.size() &&
                       (k.features[index].kind != f.kind || k.features[index].faceA != f.faceA ||
                        k.features[index].faceB != f.faceB))
                    ++index;
                if (index == k.features.size()) k.features.append(f);
                k.stepFeature.append(index);
            }
            for (const KeyTab &tab : key.tabs)
                k.tabs.append(normalise(placed(tab.outline())).steps);
        }
        return all;
    }();
    return keys;
}

Step moved(Step s, QPoint shift)
{
    s.a += shift;
    s.b += shift;
    return s;
}

// The words for one face of the placed key, by where it lies from the base on the board.
struct FaceWords {
    QString nominative;   // "левая стенка"
    QString genitive;     // "левой стенки"
    QString instrumental; // "левой стенкой"
};

FaceWords faceWords(FaceRole role, QPointF fromBase)
{
    if (role == FaceRole::Base)
        return {QStringLiteral("дно"), QStringLiteral("дна"), QStringLiteral("дном")};
    const bool up = fromBase.y() < 0, left = fromBase.x() < 0;
    if (role == FaceRole::Wall) {
        // Feminine: "левая стенка", "левой стенки", "левой стенкой".
        QString nominative, oblique;
        if (std::abs(fromBase.x()) > std::abs(fromBase.y())) {
            nominative = left ? QStringLiteral("левая") : QStringLiteral("правая");
            oblique = left ? QStringLiteral("левой") : QStringLiteral("правой");
        } else {
            nominative = up ? QStringLiteral("верхняя") : QStringLiteral("нижняя");
            oblique = up ? QStringLiteral("верхней") : QStringLiteral("нижней");
        }
        return {nominative + QStringLiteral(" стенка"), oblique + QStringLiteral(" стенки"),
                oblique + QStringLiteral(" стенкой")};
    }
    // Masculine: "верхний левый клапан", "верхнего левого клапана", "верхним левым клапаном".
    const QString v = up ? QStringLiteral("верхн") : QStringLiteral("нижн");
    const QString h = left ? QStringLiteral("лев") : QStringLiteral("прав");
    return {v + QStringLiteral("ий ") + h + QStringLiteral("ый клапан"),
            v + QStringLiteral("его ") + h + QStringLiteral("ого клапана"),
            v + QStringLiteral("им ") + h + QStringLiteral("ым клапаном")};
}

QString capitalised(QString s)
{
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

QString millimetres(QRectF cells)
{
    return QStringLiteral("%1 × %2 мм")
        .arg(qRound(cells.width() * CellMillimetres))
        .arg(qRound(cells.height() * CellMillimetres));
}

// The step before s on the same straight line.
Step previousOnLine(const Step &s)
{
    const QPoint back = s.a - (s.b - s.a);
    return stepAt(s.direction() == StepDirection::DownLeft ? back - QPoint(1, 0) : back,
                  s.direction(), s.kind);
}

// Straight runs among `steps`: how many lines a pupil drew them as.
int runCount(const QList<Step> &steps)
{
    QSet<QPair<int, int>> at;
    const auto key = [](const Step &s) {
        return qMakePair((s.anchor().x() * 4 + int(s.direction())) * 2 + int(s.kind),
                         s.anchor().y());
    };
    for (const Step &s : steps)
        at.insert(key(s));
    int runs = 0;
    for (const Step &s : steps)
        if (!at.contains(key(previousOnLine(s)))) ++runs;
    return runs;
}

} // namespace

QPoint Placement::place(QPoint keyNode) const
{
    return placeF(*this, QPointF(keyNode)).toPoint();
}

QString errorCountText(int count)
{
    const int last = count % 10, lastTwo = count % 100;
    QString word = QStringLiteral("ошибок");
    if (last == 1 && lastTwo != 11)
        word = QStringLiteral("ошибка");
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = QStringLiteral("ошибки");
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

PatternCheck checkPattern(const QList<Line> &lines, int gridCells)
{
    return checkPattern(normalise(lines), gridCells);
}

namespace
{
std::atomic<int> checkCount{0};
} // namespace

int checksMade()
{
    return checkCount.load();
}

PatternCheck checkPattern(const Drawing &drawing, int gridCells)
{
    ++checkCount;
    const AnswerKey &key = boxKey();
    const auto &oriented = orientedKeys();
    const int grid = std::clamp(gridCells, 1, NodeReach);
    PatternCheck check;
    check.keySteps = int(oriented[0].drawing.steps.size());
    check.empty = drawing.isEmpty();
    if (check.empty) {
        check.verdict = VerdictNothing;
        return check;
    }

    // The drawn steps on the grid, by place.
    const int nodes = grid + 1;
    const auto inGrid = [&](QPoint p) {
        return p.x() >= 0 && p.y() >= 0 && p.x() <= grid && p.y() <= grid;
    };
    const auto slot = [&](QPoint anchor, StepDirection d) {
        return (anchor.y() * nodes + anchor.x()) * 4 + int(d);
    };
    const int shifts = grid + BoxCells + 1;
    QList<int> drawnAt(nodes * nodes * 4, -1);
    // Per direction, each drawn step as its place among the shifts below and its kind.
    std::array<std::vector<std::pair<int, LineKind>>, 4> byDirection;
    for (int i = 0; i < drawing.steps.size(); ++i) {
        const Step &s = drawing.steps[i];
        if (inGrid(s.a) && inGrid(s.b)) {
            const QPoint anchor = s.anchor();
            drawnAt[slot(anchor, s.direction())] = i;
            byDirection[int(s.direction())].push_back({anchor.y() * shifts + anchor.x(), s.kind});
        }
    }

    // Every pair of a key step and a drawn step of one direction votes for the shift that
    // lays one on the other: two votes when the kinds agree, one when they do not.
    std::vector<int> votes(size_t(shifts * shifts));
    int bestVotes = 0, bestOrientation = 0;
    QPoint bestShift;
    for (int o = 0; o < 8; ++o) {
        std::fill(votes.begin(), votes.end(), 0);
        for (const Step &k : oriented[o].drawing.steps) {
            const QPoint ka = QPoint(BoxCells, BoxCells) - k.anchor();
            int *const base = votes.data() + ka.y() * shifts + ka.x();
            for (const auto &[place, kind] : byDirection[int(k.direction())])
                base[place] += kind == k.kind ? 2 : 1;
        }
        // Only placements that keep the key on the grid: off it, it could never be right.
        const int furthest = std::max(0, grid - BoxCells);
        for (int y = 0; y <= furthest; ++y)
            for (int x = 0; x <= furthest; ++x) {
                const int v = (y + BoxCells) * shifts + x + BoxCells;
                if (votes[v] <= bestVotes) continue;
                bestVotes = votes[v];
                bestOrientation = o;
                bestShift = QPoint(x, y);
            }
    }
    const OrientedKey &placedKey = oriented[bestOrientation];
    check.placement = placedKey.orientation;
    check.placement.shift = bestShift;

    // Every step judged.
    QList<bool> used(drawing.steps.size(), false);
    QList<StepMark> keyMark;
    for (const Step &k : placedKey.drawing.steps) {
        const Step placed = moved(k, bestShift);
        StepMark mark = StepMark::Missing;
        Step shown = placed;
        if (inGrid(placed.a) && inGrid(placed.b)) {
            const int i = drawnAt[slot(placed.anchor(), placed.direction())];
            if (i >= 0) {
                used[i] = true;
                shown = drawing.steps[i];
                mark = shown.kind == placed.kind ? StepMark::Right : StepMark::WrongKind;
            }
        }
        keyMark.append(mark);
        check.steps.append({shown, mark, false});
        check.rightSteps += mark == StepMark::Right;
        check.missingSteps += mark == StepMark::Missing;
        check.wrongKindSteps += mark == StepMark::WrongKind;
    }
    QList<int> extraIndex;
    for (int i = 0; i < drawing.steps.size(); ++i)
        if (!used[i]) {
            const Step &s = drawing.steps[i];
            extraIndex.append(i);
            check.steps.append({s, StepMark::Extra, !(inGrid(s.a) && inGrid(s.b))});
        }
    check.extraLines = drawing.oblique + drawing.faraway;
    check.extraSteps = int(extraIndex.size() + check.extraLines.size());
    check.score = std::max(0, check.rightSteps - check.extraSteps) * 100 / check.keySteps;

    QList<bool> missingExplained(keyMark.size(), false);
    QSet<int> extraExplained;
    const auto keyStepsOf = [&](auto &&wanted) {
        QList<Step> steps;
        for (int k = 0; k < keyMark.size(); ++k)
            if (wanted(k)) steps.append(check.steps[k].step);
        return steps;
    };

    const bool recognised = check.rightSteps + check.wrongKindSteps >= check.keySteps / 3;
    if (!recognised) {
        check.errors.append({ErrorKind::NotThePattern,
                             QStringLiteral("Начерченное не похоже на развёртку коробочки"),
                             QStringLiteral("help12.htm#pattern"),
                             keyStepsOf([&](int k) { return keyMark[k] == StepMark::Missing; })});
    } else {
        const QPointF baseAt = placeF(check.placement, key.faces[0].inside);
        QList<FaceWords> words;
        for (const KeyFace &f : key.faces)
            words.append(faceWords(f.role, placeF(check.placement, f.inside) - baseAt));

        // A tab of the key missing, and the same tab drawn elsewhere: on the wrong wall.
        std::vector<bool> extraAt(drawnAt.size(), false);
        for (int i : extraIndex)
            if (inGrid(drawing.steps[i].a) && inGrid(drawing.steps[i].b))
                extraAt[slot(drawing.steps[i].anchor(), drawing.steps[i].direction())] = true;
        const auto isExtra = [&](const Step &s) {
            return inGrid(s.a) && inGrid(s.b) && extraAt[slot(s.anchor(), s.direction())];
        };
        QSet<int> explainedFaces;
        static const std::array<QList<Step>, 4> tabShapes = [] {
            std::array<QList<Step>, 4> shapes;
            int i = 0;
            for (QPoint along : {QPoint(1, 0), QPoint(0, 1)})
                for (int side : {-1, 1})
                    shapes[i++] =
                        normalise(KeyTab{QPoint(), along * 3, QPoint(along.y(), along.x()) * side}
                                      .outline())
                            .steps;
            return shapes;
        }();
        QList<QList<Step>> drawnTabs;
        for (int y = 0; y <= grid; ++y)
            for (int x = 0; x <= grid; ++x)
                for (const QList<Step> &shape : tabShapes) {
                    QList<Step> steps;
                    for (const Step &s : shape)
                        if (isExtra(moved(s, QPoint(x, y)))) steps.append(moved(s, QPoint(x, y)));
                    if (steps.size() == shape.size()) drawnTabs.append(steps);
                }
        const auto keyIndexOf = [&](const Step &placed) {
            for (int k = 0; k < placedKey.drawing.steps.size(); ++k)
                if (moved(placedKey.drawing.steps[k], bestShift) == placed) return k;
            return -1;
        };
        for (int t = 0; t < placedKey.tabs.size() && !drawnTabs.isEmpty(); ++t) {
            QList<int> tabSteps;
            for (const Step &s : placedKey.tabs[t])
                tabSteps.append(keyIndexOf(moved(s, bestShift)));
            if (!std::all_of(tabSteps.begin(), tabSteps.end(),
                             [&](int k) { return k >= 0 && keyMark[k] == StepMark::Missing; }))
                continue;
            const QList<Step> drawn = drawnTabs.takeFirst();
            QList<Step> shown = drawn;
            for (int k : tabSteps) {
                missingExplained[k] = true;
                shown.append(check.steps[k].step);
            }
            for (const Step &s : drawn)
                extraExplained.insert(slot(s.anchor(), s.direction()));
            // The pupil closed the flap where its tab should have been.
            const KeyTab &keyTab = key.tabs[t];
            const QList<Step> root = normalise({{check.placement.place(keyTab.rootFrom),
                                                 check.placement.place(keyTab.rootTo)}})
                                         .steps;
            for (const Step &s : root)
                if (isExtra(s)) extraExplained.insert(slot(s.anchor(), s.direction()));
            explainedFaces.insert(placedKey.features[placedKey.stepFeature[tabSteps[0]]].faceB);
            QStringList tabbed;
            for (int f = 0; f < key.faces.size(); ++f)
                if (key.faces[f].role == FaceRole::Wall)
                    for (const Feature &feature : placedKey.features)
                        if (feature.kind == LineKind::Fold &&
                            key.faces[feature.faceA].role != FaceRole::Base &&
                            (feature.faceA == f || feature.faceB == f) &&
                            !tabbed.contains(words[f].genitive))
                            tabbed.append(words[f].genitive);
            check.errors.append(
                {ErrorKind::TabOnWrongWall,
                 QStringLiteral("Язычок начерчен не на той стенке: язычки — на концах %1")
                     .arg(tabbed.size() == 2 ? tabbed[0].chopped(7) + QStringLiteral(" и ") +
                                                   tabbed[1].chopped(7) + QStringLiteral(" стенок")
                                             : tabbed.join(QStringLiteral(" и "))),
                 QStringLiteral("help12.htm#tabs"), shown});
        }

        // A face of the key drawn larger or smaller.
        const FaceMap drawnFaces = findFaces(drawing, Outlines::Skipped);
        // The drawn face that covers most of each face of the key.
        QList<int> drawnFace;
        for (int f = 0; f < key.faces.size(); ++f) {
            QMap<int, int> cover;
            for (QPointF middle : placedKey.faceCells[f])
                ++cover[drawnFaces.faceAt(middle + QPointF(bestShift))];
            int d = -1;
            for (auto it = cover.cbegin(); it != cover.cend(); ++it)
                if (it.key() >= 0 && it.value() * 2 > placedKey.faceCells[f].size()) d = it.key();
            drawnFace.append(d);
        }
        for (int f = 0; f < key.faces.size(); ++f) {
            const int d = drawnFace[f];
            // A drawn face that covers two faces of the key merges them: a line is missing.
            if (d < 0 || drawnFace.count(d) > 1 || explainedFaces.contains(f)) continue;
            const QRectF want = placedKey.faceBounds[f].translated(bestShift);
            const QRectF got = drawnFaces.faces[d].bounds;
            const double area = drawnFaces.faces[d].area, wantArea = placedKey.faceArea[f];
            const int sameSides = (got.left() == want.left()) + (got.right() == want.right()) +
                                  (got.top() == want.top()) + (got.bottom() == want.bottom());
            if (got == want || sameSides < 3 || area > wantArea * 1.5 || area < wantArea * 0.5)
                continue;
            QList<Step> shown;
            for (int k = 0; k < keyMark.size(); ++k) {
                const Feature &feature = placedKey.features[placedKey.stepFeature[k]];
                if (keyMark[k] == StepMark::Missing && (feature.faceA == f || feature.faceB == f)) {
                    missingExplained[k] = true;
                    shown.append(check.steps[k].step);
                }
            }
            for (const FaceEdge &edge : drawnFaces.edges) {
                const Step &s = drawing.steps[edge.step];
                if ((edge.faceLeft == d || edge.faceRight == d) && isExtra(s)) {
                    extraExplained.insert(slot(s.anchor(), s.direction()));
                    shown.append(s);
                }
            }
            check.errors.append(
                {ErrorKind::WrongSize,
                 QStringLiteral("%1 начерчен%2 размером %3, по чертежу — %4")
                     .arg(capitalised(words[f].nominative),
                          key.faces[f].role == FaceRole::Flap   ? QString()
                          : key.faces[f].role == FaceRole::Wall ? QStringLiteral("а")
                                                                : QStringLiteral("о"),
                          millimetres(got), millimetres(want)),
                 QStringLiteral("help12.htm#sizes"), shown});
        }

        // The lines of the key, missing in all or in part, or of the wrong kind.
        for (int pass = 0; pass < 2; ++pass) {
            for (int fi = 0; fi < placedKey.features.size(); ++fi) {
                const Feature &feature = placedKey.features[fi];
                QList<Step> missing, wrong;
                int total = 0;
                for (int k = 0; k < keyMark.size(); ++k) {
                    if (placedKey.stepFeature[k] != fi) continue;
                    ++total;
                    if (keyMark[k] == StepMark::Missing && !missingExplained[k])
                        missing.append(check.steps[k].step);
                    if (keyMark[k] == StepMark::WrongKind) wrong.append(check.steps[k].step);
                }
                const bool isFold = feature.kind == LineKind::Fold;
                QString what, anchor;
                int gender = 0; // 0 feminine (линия), 1 masculine (контур)
                if (feature.faceA < 0) {
                    what = QStringLiteral("контур ") + words[feature.faceB].genitive;
                    anchor = QStringLiteral("help12.htm#contour");
                    gender = 1;
                } else {
                    // The base first, then a wall, then a flap.
                    int a = feature.faceA, b = feature.faceB;
                    if (key.faces[a].role > key.faces[b].role) std::swap(a, b);
                    what = (isFold ? QStringLiteral("линия сгиба между ")
                                   : QStringLiteral("линия разреза между ")) +
                           words[a].instrumental + QStringLiteral(" и ") + words[b].instrumental;
                    anchor = isFold ? QStringLiteral("help12.htm#fold")
                                    : QStringLiteral("help12.htm#cut");
                }
                if (pass == 0 && !missing.isEmpty()) {
                    if (missing.size() == total) {
                        const QString object = gender == 1 ? QStringLiteral("контура") + what.mid(6)
                                                           : QStringLiteral("линии") + what.mid(5);
                        check.errors.append({ErrorKind::MissingLine,
                                             QStringLiteral("Нет ") + object, anchor, missing});
                    } else {
                        check.errors.append(
                            {ErrorKind::UnfinishedLine,
                             capitalised(what) + (gender == 1
                                                      ? QStringLiteral(" начерчен не полностью")
                                                      : QStringLiteral(" начерчена не до конца")),
                             anchor, missing});
                    }
                }
                if (pass == 1 && !wrong.isEmpty()) {
                    const QString drawnAs =
                        isFold ? QStringLiteral(
                                     " контурной линией, а нужна штрихпунктирная с двумя точками")
                               : QStringLiteral(" линией сгиба, а нужна сплошная толстая");
                    check.errors.append(
                        {isFold ? ErrorKind::FoldAsContour : ErrorKind::ContourAsFold,
                         capitalised(what) +
                             (gender == 1 ? QStringLiteral(" начерчен")
                                          : QStringLiteral(" начерчена")) +
                             drawnAs,
                         QStringLiteral("help12.htm#lines"), wrong});
                }
            }
        }
    }

    // Both kinds on one place.
    QList<Step> conflicts;
    for (const Step &s : drawing.conflicts)
        if (inGrid(s.a) && inGrid(s.b)) conflicts.append(s);
    if (!conflicts.isEmpty())
        check.errors.append(
            {ErrorKind::KindConflict,
             QStringLiteral("Контурная линия и линия сгиба начерчены одна поверх другой "
                            "(клеток: %1); считается контурная")
                 .arg(conflicts.size()),
             QStringLiteral("help12.htm#lines"), conflicts});

    // Lines the pattern does not have, on the grid and beyond it.
    QList<Step> extra, outside;
    for (int i : extraIndex) {
        const Step &s = drawing.steps[i];
        if (!(inGrid(s.a) && inGrid(s.b)))
            outside.append(s);
        else if (!extraExplained.contains(slot(s.anchor(), s.direction())))
            extra.append(s);
    }
    const int extraLines = runCount(extra) + int(drawing.oblique.size());
    if (extraLines > 0)
        check.errors.append(
            {ErrorKind::ExtraLines,
             QStringLiteral("Лишние линии, которых нет на развёртке: %1").arg(extraLines),
             QStringLiteral("help12.htm#extra"), extra});
    const int outsideLines = runCount(outside) + int(drawing.faraway.size());
    if (outsideLines > 0)
        check.errors.append({ErrorKind::OutsideGrid,
                             QStringLiteral("Линии за пределами сетки: %1").arg(outsideLines),
                             QStringLiteral("help12.htm#grid"), outside});

    check.verdict = check.errors.isEmpty()
                        ? VerdictRight
                        : VerdictErrors + errorCountText(int(check.errors.size()));
    return check;
}

} // namespace pattern
