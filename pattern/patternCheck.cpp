// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternCheck.h"

#include "pattern/faces.h"
#include "pattern/placement.h"
#include "pattern/tabs.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace pattern
{

const QString VerdictRight = QStringLiteral("Развёртка начерчена верно");
const QString VerdictErrors = QStringLiteral("Развёртка начерчена с ошибками: ");
const QString VerdictNothing = QStringLiteral("На доске нет развёртки");
const QString VerdictFoldsButDiffers =
    QStringLiteral("Развёртка складывается в коробочку, но отличается от чертежа");

bool foldsAnyway(ErrorKind kind)
{
    return kind == ErrorKind::TabMissing || kind == ErrorKind::TabShape ||
           kind == ErrorKind::FlapOnOtherWall;
}

bool PatternCheck::foldsButDiffers() const
{
    return !empty && !errors.isEmpty() &&
           std::all_of(errors.begin(), errors.end(),
                       [](const NamedError &e) { return foldsAnyway(e.kind); });
}

namespace
{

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
    QString locative;     // "на левой стенке"
};

FaceWords faceWords(FaceRole role, QPointF fromBase)
{
    if (role == FaceRole::Base)
        return {QStringLiteral("дно"), QStringLiteral("дна"), QStringLiteral("дном"),
                QStringLiteral("на дне")};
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
                oblique + QStringLiteral(" стенкой"),
                QStringLiteral("на ") + oblique + QStringLiteral(" стенке")};
    }
    // Masculine: "верхний левый клапан", "верхнего левого клапана", "верхним левым клапаном".
    const QString v = up ? QStringLiteral("верхн") : QStringLiteral("нижн");
    const QString h = left ? QStringLiteral("лев") : QStringLiteral("прав");
    return {v + QStringLiteral("ий ") + h + QStringLiteral("ый клапан"),
            v + QStringLiteral("его ") + h + QStringLiteral("ого клапана"),
            v + QStringLiteral("им ") + h + QStringLiteral("ым клапаном"),
            QStringLiteral("на ") + v + QStringLiteral("ем ") + h + QStringLiteral("ом клапане")};
}

// A size as the drawing gives it: width by height of the part as the drawing lies, whichever
// way the pupil turned the pattern on the board.
QString millimetres(QRectF cells, const Placement &placement)
{
    QSizeF size = cells.size();
    if (placement.quarterTurns % 2 == 1) size.transpose();
    return QStringLiteral("%1 × %2 мм")
        .arg(qRound(size.width() * CellMillimetres))
        .arg(qRound(size.height() * CellMillimetres));
}

// The step before s on the same straight line.
Step previousOnLine(const Step &s)
{
    // Steps back by the step's own length. For a down-left step the anchor is the left column of
    // its cell, not the column of `a`, hence the extra move: from a = (3, 2), b = (2, 3), back is
    // (4, 1) and the anchor (3, 1).
    const QPoint back = s.a - (s.b - s.a);
    return stepAt(s.direction() == StepDirection::DownLeft ? back - QPoint(1, 0) : back,
                  s.direction(), s.kind);
}

// Straight runs among `steps`: how many lines a pupil drew them as.
int runCount(const QList<Step> &steps)
{
    QSet<QPair<int, int>> at;
    const auto key = [](const Step &s) {
        // Packs column, direction and kind into one number and keeps the row beside it, so steps
        // of different kinds or directions at one place stay distinct.
        return qMakePair((s.anchor().x() * 4 + int(s.direction())) * 2 + int(s.kind),
                         s.anchor().y());
    };
    for (const Step &s : steps)
        at.insert(key(s));
    int runs = 0;
    // A run is counted at its first step, the one with no predecessor of the same direction and
    // kind. Horizontal steps starting at columns 2, 3, 4 and 6 of one row make two runs, at 2 and
    // at 6.
    for (const Step &s : steps)
        if (!at.contains(key(previousOnLine(s)))) ++runs;
    return runs;
}

// "4 из 4", "1 из 4".
QString ofAll(int some, int all)
{
    return QStringLiteral("%1 из %2").arg(some).arg(all);
}

// One check in the making: the drawing, the key as placed on it, each step's mark and what
// the errors named so far explain. Each kind of error is one member below, with its words.
class Judge
{
public:
    Judge(const Drawing &drawing, int grid, const AnswerKey &key, PatternCheck &check)
        : m_drawing(drawing), m_grid(grid), m_answer(key), m_check(check)
    {
    }

    void markSteps(const Found &found);
    bool recognised() const
    {
        return m_check.rightSteps + m_check.wrongKindSteps >= m_check.keySteps / 3;
    }
    void notThePattern();
    void flapsAndTabs();
    void wrongSizes();
    void lineErrors();
    void kindConflicts();
    void extraLines();

private:
    // Where each extra line lies, in words: "на дне — 2, вне развёртки — 1".
    QString placesOf(const QList<Step> &steps, const QList<Line> &lines) const;
    int faceAtCell(QPoint cell) const;
    bool inGrid(QPoint p) const
    {
        return p.x() >= 0 && p.y() >= 0 && p.x() <= m_grid && p.y() <= m_grid;
    }
    bool onGrid(const Step &s) const { return inGrid(s.a) && inGrid(s.b); }
    int slot(const Step &s) const
    {
        return (s.anchor().y() * (m_grid + 1) + s.anchor().x()) * 4 + int(s.direction());
    }
    // The drawn step on the place of s (of either kind), -1 when none.
    int drawnAt(const Step &s) const { return onGrid(s) ? m_drawnAt.value(slot(s), -1) : -1; }
    bool drawnAs(const Step &s, LineKind kind) const
    {
        const int i = drawnAt(s);
        return i >= 0 && m_drawing.steps[i].kind == kind;
    }
    bool isExtra(const Step &s) const { return onGrid(s) && m_extraAt.contains(slot(s)); }
    // The key's step on the place of s, -1 when the key has none there.
    int keyAt(const Step &s) const { return onGrid(s) ? m_keyAt.value(slot(s), -1) : -1; }
    // s, a step of the key or drawn, is part of an error named: not named again.
    void explain(const Step &s, QList<Step> &shown);
    QRect faceCells(int face) const;
    const FaceWords &words(int face) const { return m_words[face]; }
    void add(ErrorKind kind, const QString &text, const QString &help, const QList<Step> &steps)
    {
        m_check.errors.append({kind, text, help, steps});
    }

    const Drawing &m_drawing;
    const int m_grid;
    const AnswerKey &m_answer; // the key checked against, the pupil's variant's
    PatternCheck &m_check;
    const OrientedKey *m_key = nullptr;
    QPoint m_shift;
    QHash<int, int> m_drawnAt; // slot -> index in m_drawing.steps
    QHash<int, int> m_keyAt;   // slot -> index in the key's steps
    QSet<int> m_extraAt;       // slots of extra steps on the grid
    QList<StepMark> m_keyMark;
    QList<bool> m_keyExplained;
    QSet<int> m_extraExplained; // slots
    QList<int> m_extraIndex;
    QList<FaceWords> m_words;
    QSet<int> m_explainedFaces;
    QList<TabPlace> m_tabsDrawn; // tabs found on the drawing: measured apart from their plate
};

void Judge::markSteps(const Found &found)
{
    m_key = &orientedKeys(m_answer)[size_t(found.orientation)];
    m_shift = found.shift;
    m_check.placement = m_key->orientation;
    m_check.placement.shift = found.shift;
    for (int i = 0; i < m_drawing.steps.size(); ++i)
        if (onGrid(m_drawing.steps[i])) m_drawnAt.insert(slot(m_drawing.steps[i]), i);

    QList<bool> used(m_drawing.steps.size(), false);
    for (int k = 0; k < m_key->drawing.steps.size(); ++k) {
        const Step placed = moved(m_key->drawing.steps[k], m_shift);
        StepMark mark = StepMark::Missing;
        Step shown = placed;
        const int i = drawnAt(placed);
        if (i >= 0) {
            used[i] = true;
            shown = m_drawing.steps[i];
            mark = shown.kind == placed.kind ? StepMark::Right : StepMark::WrongKind;
        }
        if (onGrid(placed)) m_keyAt.insert(slot(placed), k);
        m_keyMark.append(mark);
        m_check.steps.append({shown, mark, false});
        m_check.rightSteps += mark == StepMark::Right;
        m_check.missingSteps += mark == StepMark::Missing;
        m_check.wrongKindSteps += mark == StepMark::WrongKind;
    }
    if (!recognised()) {
        // Lines that are not the pattern: none of them is right by chance, however one of
        // them happens to lie on the key.
        for (int k = 0; k < m_keyMark.size(); ++k) {
            m_keyMark[k] = StepMark::Missing;
            m_check.steps[k] = {moved(m_key->drawing.steps[k], m_shift), StepMark::Missing, false};
        }
        used.fill(false);
        m_check.missingSteps = int(m_keyMark.size());
        m_check.rightSteps = m_check.wrongKindSteps = 0;
    }
    m_keyExplained = QList<bool>(m_keyMark.size(), false);
    for (int i = 0; i < m_drawing.steps.size(); ++i)
        if (!used[i]) {
            const Step &s = m_drawing.steps[i];
            m_extraIndex.append(i);
            m_check.steps.append({s, StepMark::Extra, !onGrid(s)});
            if (onGrid(s)) m_extraAt.insert(slot(s));
        }
    m_check.extraLines = m_drawing.oblique + m_drawing.faraway;
    m_check.extraSteps = int(m_extraIndex.size() + m_check.extraLines.size());
    m_check.score = std::max(0, m_check.rightSteps - m_check.extraSteps) * 100 / m_check.keySteps;

    const AnswerKey &key = m_answer;
    const QPointF baseAt = placeF(m_check.placement, key.faces[0].inside);
    for (const KeyFace &f : key.faces)
        m_words.append(faceWords(f.role, placeF(m_check.placement, f.inside) - baseAt));
}

void Judge::explain(const Step &s, QList<Step> &shown)
{
    const int k = keyAt(s);
    if (k >= 0 && m_keyMark[k] != StepMark::Right && !m_keyExplained[k]) {
        m_keyExplained[k] = true;
        shown.append(m_check.steps[k].step);
    }
    if (isExtra(s) && !m_extraExplained.contains(slot(s))) {
        m_extraExplained.insert(slot(s));
        shown.append(m_drawing.steps[drawnAt(s)]);
    }
}

QRect Judge::faceCells(int face) const
{
    const QRectF r = m_key->faceBounds[face].translated(m_shift);
    return QRect(r.topLeft().toPoint(), r.size().toSize());
}

void Judge::notThePattern()
{
    QList<Step> missing;
    for (int k = 0; k < m_keyMark.size(); ++k)
        missing.append(m_check.steps[k].step);
    add(ErrorKind::NotThePattern, QStringLiteral("Начерченное не похоже на развёртку коробочки"),
        QStringLiteral("help12.htm#pattern"), missing);
}

// The flaps and their tabs. A flap hinged on the other wall of its corner, a tab left out
// (the flap's edge closed straight) or drawn as a rectangle: the pattern still folds into the
// box, and each such difference is named once. A tab missing at its flap and drawn on a wall
// instead is one mistake: the tab on the wrong wall.
void Judge::flapsAndTabs()
{
    const AnswerKey &key = m_answer;
    enum class Tab { Trapezoid, Rectangle, Left, Unknown };
    struct Flap {
        int face = -1;
        bool swapped = false;
        Tab tab = Tab::Unknown;
        TabPlace place; // where its tab belongs, as hinged
        int hingeWall = -1, cutWall = -1;
        QList<Step> steps; // the steps this flap's difference is about
    };
    const auto keyStepsOf = [&](int face, LineKind kind, int &other) {
        QList<int> steps;
        for (int k = 0; k < m_keyMark.size(); ++k) {
            const Feature &f = m_key->features[m_key->stepFeature[k]];
            if (f.kind != kind || f.faceA < 0 || (f.faceA != face && f.faceB != face)) continue;
            const int o = f.faceA == face ? f.faceB : f.faceA;
            if (key.faces[o].role != FaceRole::Wall) continue;
            other = o;
            steps.append(k);
        }
        return steps;
    };
    const auto allDrawn = [&](const QList<Step> &steps, LineKind kind) {
        return !steps.isEmpty() && std::all_of(steps.begin(), steps.end(),
                                               [&](const Step &s) { return drawnAs(s, kind); });
    };
    const auto sideHolding = [&](QRect cells, QPointF point) {
        for (int side = 0; side < 4; ++side) {
            const TabPlace e = edgePlace(cells, side);
            if (QPointF(e.rootFrom + e.rootTo) / 2.0 == point) return side;
        }
        return -1;
    };

    QList<Flap> flaps;
    for (int t = 0; t < m_key->tabs.size(); ++t) {
        Flap flap;
        flap.face = m_key->tabFace[t];
        const QRect cells = faceCells(flap.face);
        const QList<int> hinge = keyStepsOf(flap.face, LineKind::Fold, flap.hingeWall);
        const QList<int> cut = keyStepsOf(flap.face, LineKind::Contour, flap.cutWall);
        if (hinge.isEmpty() || cut.size() < 3) continue;
        flap.swapped = std::all_of(hinge.begin(), hinge.end(),
                                   [&](int k) { return m_keyMark[k] == StepMark::WrongKind; }) &&
                       std::all_of(cut.begin(), cut.end(),
                                   [&](int k) { return m_keyMark[k] == StepMark::WrongKind; });
        TabPlace keyTab = m_key->tabs[t];
        keyTab.rootFrom += m_shift;
        keyTab.rootTo += m_shift;
        const int tabSide = sideHolding(cells, QPointF(keyTab.rootFrom + keyTab.rootTo) / 2.0);
        // The middle of the cut, a run of as many steps as the flap's side is long.
        QPointF cutMiddle;
        for (int k : cut)
            cutMiddle += moved(m_key->drawing.steps[k], m_shift).middle();
        const int cutSide = sideHolding(cells, cutMiddle / qreal(cut.size()));
        if (tabSide < 0 || cutSide < 0) continue;
        const int freeSide = (cutSide + 2) % 4;
        flap.place = edgePlace(cells, flap.swapped ? freeSide : tabSide);
        const TabPlace other = edgePlace(cells, flap.swapped ? tabSide : freeSide);
        if (allDrawn(tabSteps(flap.place, TabShape::Trapezoid), LineKind::Contour))
            flap.tab = Tab::Trapezoid;
        else if (allDrawn(tabSteps(flap.place, TabShape::Rectangle), LineKind::Contour))
            flap.tab = Tab::Rectangle;
        else if (allDrawn(rootSteps(flap.place), LineKind::Contour))
            flap.tab = Tab::Left;
        if (flap.tab == Tab::Unknown) {
            // A tab drawn in its place, if of the wrong kind of line, is still a tab: the
            // flap is measured without it, and its lines are named as lines.
            const QList<Step> outline = tabSteps(keyTab, TabShape::Trapezoid);
            if (std::all_of(outline.begin(), outline.end(),
                            [&](const Step &s) { return drawnAt(s) >= 0; }))
                m_tabsDrawn.append(keyTab);
            continue;
        }
        if (flap.tab != Tab::Left) m_tabsDrawn.append(flap.place);
        if (!allDrawn(rootSteps(other), LineKind::Contour)) continue;
        if (!flap.swapped && flap.tab == Tab::Trapezoid) continue; // as in the drawing
        // Every line of this corner is accounted for: the difference explains its steps.
        QList<Step> corner;
        if (flap.swapped || flap.tab != Tab::Trapezoid)
            corner += tabSteps(keyTab, TabShape::Trapezoid);
        if (flap.tab == Tab::Left) corner += rootSteps(flap.place);
        if (flap.tab == Tab::Rectangle) corner += tabSteps(flap.place, TabShape::Rectangle);
        if (flap.swapped) {
            if (flap.tab == Tab::Trapezoid) corner += tabSteps(flap.place, TabShape::Trapezoid);
            corner += rootSteps(other) + rootSteps(flap.place);
            for (int k : hinge + cut)
                corner.append(moved(m_key->drawing.steps[k], m_shift));
        }
        for (const Step &s : std::as_const(corner))
            explain(s, flap.steps);
        flaps.append(flap);
    }

    // Trapezoid tabs drawn where no flap has its tab: on a wall.
    QList<TabPlace> elsewhere;
    {
        QList<Step> extra;
        for (int i : std::as_const(m_extraIndex))
            if (!m_extraExplained.contains(slot(m_drawing.steps[i])) && onGrid(m_drawing.steps[i]))
                extra.append(m_drawing.steps[i]);
        elsewhere = findTrapezoidTabs(extra, wallCells(key));
    }
    QStringList tabbed; // the walls whose ends carry the tabs, in the genitive
    for (int f = 0; f < key.faces.size(); ++f)
        if (key.faces[f].role == FaceRole::Wall)
            for (const Feature &feature : m_key->features)
                if (feature.kind == LineKind::Fold && feature.faceA >= 0 &&
                    key.faces[feature.faceA].role != FaceRole::Base &&
                    (feature.faceA == f || feature.faceB == f) &&
                    !tabbed.contains(words(f).genitive))
                    tabbed.append(words(f).genitive);
    const QString where = tabbed.size() == 2 ? tabbed[0].chopped(7) + QStringLiteral(" и ") +
                                                   tabbed[1].chopped(7) + QStringLiteral(" стенок")
                                             : tabbed.join(QStringLiteral(" и "));
    for (Flap &flap : flaps) {
        if (flap.tab != Tab::Left || elsewhere.isEmpty()) continue;
        const TabPlace moved = elsewhere.takeFirst();
        flap.tab = Tab::Trapezoid; // the tab is there, on the wrong plate
        QList<Step> shown = flap.steps;
        for (const Step &s : tabSteps(moved, TabShape::Trapezoid) + rootSteps(moved))
            explain(s, shown);
        m_tabsDrawn.append(moved);
        m_explainedFaces.insert(flap.face);
        add(ErrorKind::TabOnWrongWall,
            QStringLiteral("Язычок начерчен не на той стенке: язычки — на концах %1").arg(where),
            QStringLiteral("help12.htm#tabs"), shown);
    }

    // The differences that still fold, each named once.
    for (const Flap &flap : std::as_const(flaps))
        if (flap.swapped)
            add(ErrorKind::FlapOnOtherWall,
                QStringLiteral("%1 соединён линией сгиба с %2, а по чертежу — с %3")
                    .arg(capitalised(words(flap.face).nominative), words(flap.cutWall).instrumental,
                         words(flap.hingeWall).instrumental),
                QStringLiteral("help12.htm#tabs"), flap.steps);
    const auto named = [&](Tab tab, ErrorKind kind, const QString &text) {
        QList<Step> steps;
        int count = 0;
        for (const Flap &flap : std::as_const(flaps))
            if (flap.tab == tab) {
                ++count;
                steps += flap.steps;
            }
        if (count > 0)
            add(kind, text.arg(ofAll(count, int(key.tabs.size()))),
                QStringLiteral("help12.htm#tabs"), steps);
    };
    named(Tab::Left, ErrorKind::TabMissing, QStringLiteral("Не начерчены язычки клапанов: %1"));
    named(Tab::Rectangle, ErrorKind::TabShape,
          QStringLiteral("Язычки начерчены прямоугольниками, а по чертежу у язычка срезаны углы "
                         "5 × 5 мм: %1"));
}

// A face of the key drawn larger or smaller, each face measured without its tab.
void Judge::wrongSizes()
{
    const AnswerKey &key = m_answer;
    QList<Line> lines;
    for (const Step &s : m_drawing.steps)
        lines.append({s.a, s.b, s.kind});
    for (const TabPlace &t : std::as_const(m_tabsDrawn))
        lines.append({t.rootFrom, t.rootTo, LineKind::Contour});
    const Drawing measured = normalise(lines);
    const FaceMap drawnFaces = findFaces(measured, Outlines::Skipped);
    // The drawn face that covers most of each face of the key.
    QList<int> drawnFace;
    for (int f = 0; f < key.faces.size(); ++f) {
        QMap<int, int> cover;
        for (QPointF middle : m_key->faceCells[f])
            ++cover[drawnFaces.faceAt(middle + QPointF(m_shift))];
        int d = -1;
        for (auto it = cover.cbegin(); it != cover.cend(); ++it)
            if (it.key() >= 0 && it.value() * 2 > m_key->faceCells[f].size()) d = it.key();
        drawnFace.append(d);
    }
    for (int f = 0; f < key.faces.size(); ++f) {
        const int d = drawnFace[f];
        // A drawn face that covers two faces of the key merges them: a line is missing.
        if (d < 0 || drawnFace.count(d) > 1 || m_explainedFaces.contains(f)) continue;
        const QRectF want = m_key->faceBounds[f].translated(m_shift);
        const QRectF got = drawnFaces.faces[d].bounds;
        const double area = drawnFaces.faces[d].area, wantArea = m_key->faceArea[f];
        const int sameSides = (got.left() == want.left()) + (got.right() == want.right()) +
                              (got.top() == want.top()) + (got.bottom() == want.bottom());
        if (got == want || sameSides < 3 || area > wantArea * 1.5 || area < wantArea * 0.5)
            continue;
        // Every face of the box is a rectangle once its tab is apart: a face of another shape
        // is not one drawn larger or smaller, but one whose lines are missing or extra.
        if (std::abs(area - got.width() * got.height()) > 1e-6) continue;
        QList<Step> shown;
        for (int k = 0; k < m_keyMark.size(); ++k) {
            const Feature &feature = m_key->features[m_key->stepFeature[k]];
            if (feature.faceA == f || feature.faceB == f)
                if (m_keyMark[k] == StepMark::Missing)
                    explain(moved(m_key->drawing.steps[k], m_shift), shown);
        }
        for (const FaceEdge &edge : drawnFaces.edges)
            if (edge.faceLeft == d || edge.faceRight == d)
                explain(measured.steps[edge.step], shown);
        add(ErrorKind::WrongSize,
            QStringLiteral("%1 начерчен%2 размером %3, по чертежу — %4")
                .arg(capitalised(words(f).nominative),
                     key.faces[f].role == FaceRole::Flap   ? QString()
                     : key.faces[f].role == FaceRole::Wall ? QStringLiteral("а")
                                                           : QStringLiteral("о"),
                     millimetres(got, m_check.placement), millimetres(want, m_check.placement)),
            QStringLiteral("help12.htm#sizes"), shown);
    }
}

// The lines of the key, missing in all or in part, or of the wrong kind: first every line
// missing, then every line of the wrong kind.
void Judge::lineErrors()
{
    const AnswerKey &key = m_answer;
    for (int pass = 0; pass < 2; ++pass) {
        for (int fi = 0; fi < m_key->features.size(); ++fi) {
            const Feature &feature = m_key->features[fi];
            QList<Step> missing, wrong;
            int total = 0;
            for (int k = 0; k < m_keyMark.size(); ++k) {
                if (m_key->stepFeature[k] != fi) continue;
                ++total;
                if (m_keyExplained[k]) continue;
                if (m_keyMark[k] == StepMark::Missing) missing.append(m_check.steps[k].step);
                // Both kinds drawn on the place of a fold: named as that, once.
                if (m_keyMark[k] == StepMark::WrongKind &&
                    !m_drawing.conflicts.contains(m_check.steps[k].step))
                    wrong.append(m_check.steps[k].step);
            }
            const bool isFold = feature.kind == LineKind::Fold;
            QString what, anchor;
            bool masculine = false; // "контур" rather than "линия"
            if (feature.faceA < 0) {
                what = QStringLiteral("контур ") + words(feature.faceB).genitive;
                anchor = QStringLiteral("help12.htm#contour");
                masculine = true;
            } else {
                // The base first, then a wall, then a flap.
                int a = feature.faceA, b = feature.faceB;
                if (key.faces[a].role > key.faces[b].role) std::swap(a, b);
                what = (isFold ? QStringLiteral("линия сгиба между ")
                               : QStringLiteral("линия разреза между ")) +
                       words(a).instrumental + QStringLiteral(" и ") + words(b).instrumental;
                anchor =
                    isFold ? QStringLiteral("help12.htm#fold") : QStringLiteral("help12.htm#cut");
            }
            if (pass == 0 && !missing.isEmpty()) {
                if (missing.size() == total) {
                    const QString object = masculine ? QStringLiteral("контура") + what.mid(6)
                                                     : QStringLiteral("линии") + what.mid(5);
                    add(ErrorKind::MissingLine, QStringLiteral("Нет ") + object, anchor, missing);
                } else {
                    add(ErrorKind::UnfinishedLine,
                        capitalised(what) + (masculine ? QStringLiteral(" начерчен не полностью")
                                                       : QStringLiteral(" начерчена не до конца")),
                        anchor, missing);
                }
            }
            if (pass == 1 && !wrong.isEmpty()) {
                const QString drawnAs =
                    isFold ? QStringLiteral(
                                 " контурной линией, а нужна штрихпунктирная с двумя точками")
                           : QStringLiteral(" линией сгиба, а нужна сплошная толстая");
                add(isFold ? ErrorKind::FoldAsContour : ErrorKind::ContourAsFold,
                    capitalised(what) +
                        (masculine ? QStringLiteral(" начерчен") : QStringLiteral(" начерчена")) +
                        drawnAs,
                    QStringLiteral("help12.htm#lines"), wrong);
            }
        }
    }
}

// Both kinds drawn on one place.
void Judge::kindConflicts()
{
    QList<Step> conflicts;
    for (const Step &s : m_drawing.conflicts)
        if (onGrid(s)) conflicts.append(s);
    if (!conflicts.isEmpty())
        add(ErrorKind::KindConflict,
            QStringLiteral("Контурная линия и линия сгиба начерчены одна поверх другой "
                           "(клеток: %1); считается контурная")
                .arg(conflicts.size()),
            QStringLiteral("help12.htm#lines"), conflicts);
}

// Lines the pattern does not have, on the grid and beyond it.
void Judge::extraLines()
{
    QList<Step> extra, outside;
    for (int i : std::as_const(m_extraIndex)) {
        const Step &s = m_drawing.steps[i];
        if (!onGrid(s))
            outside.append(s);
        else if (!m_extraExplained.contains(slot(s)))
            extra.append(s);
    }
    const int extraLines = runCount(extra) + int(m_drawing.oblique.size());
    if (extraLines > 0) {
        QString text = QStringLiteral("Лишние линии, которых нет на развёртке: %1").arg(extraLines);
        // Placed by the faces of the pattern, when the drawing is one.
        if (recognised())
            text += QStringLiteral(" (") + placesOf(extra, m_drawing.oblique) + QLatin1Char(')');
        add(ErrorKind::ExtraLines, text, QStringLiteral("help12.htm#extra"), extra);
    }
    const int outsideLines = runCount(outside) + int(m_drawing.faraway.size());
    if (outsideLines > 0)
        add(ErrorKind::OutsideGrid,
            QStringLiteral("Линии за пределами сетки: %1").arg(outsideLines),
            QStringLiteral("help12.htm#grid"), outside);
}

int Judge::faceAtCell(QPoint cell) const
{
    const QPointF middle = QPointF(cell - m_shift) + QPointF(0.5, 0.5);
    for (int f = 0; f < m_key->faceCells.size(); ++f)
        if (m_key->faceCells[f].contains(middle)) return f;
    return -1;
}

QString Judge::placesOf(const QList<Step> &steps, const QList<Line> &lines) const
{
    // A straight run of steps is one line: placed on the face most of its steps touch.
    const auto onLine = [](const Step &s) {
        return qMakePair((s.anchor().x() * 4 + int(s.direction())) * 2 + int(s.kind),
                         s.anchor().y());
    };
    QHash<QPair<int, int>, int> byKey, nextOf;
    for (int i = 0; i < steps.size(); ++i)
        byKey.insert(onLine(steps[i]), i);
    for (int i = 0; i < steps.size(); ++i)
        nextOf.insert(onLine(previousOnLine(steps[i])), i);
    const auto stepFace = [&](const Step &s) {
        QList<QPoint> cells;
        switch (s.direction()) {
        case StepDirection::Across:
            cells = {s.anchor() - QPoint(0, 1), s.anchor()};
            break;
        case StepDirection::Down:
            cells = {s.anchor() - QPoint(1, 0), s.anchor()};
            break;
        default: {
            const QPointF m = s.middle();
            cells = {QPoint(int(std::floor(m.x())), int(std::floor(m.y())))};
        }
        }
        for (QPoint c : std::as_const(cells))
            if (const int f = faceAtCell(c); f >= 0) return f;
        return -1;
    };
    QMap<int, int> count; // face (-1 off the pattern, last) -> lines
    for (int i = 0; i < steps.size(); ++i) {
        if (byKey.contains(onLine(previousOnLine(steps[i])))) continue; // not a run's start
        QMap<int, int> touched;
        for (int k = i, guard = 0; k >= 0 && guard <= steps.size(); ++guard) {
            ++touched[stepFace(steps[k])];
            k = nextOf.value(onLine(steps[k]), -1);
        }
        int best = touched.firstKey();
        for (auto it = touched.cbegin(); it != touched.cend(); ++it)
            if (it.value() > touched.value(best) || (best < 0 && it.value() == touched[best]))
                best = it.key();
        ++count[best];
    }
    for (const Line &l : lines) {
        const QPointF m = QPointF(l.from + l.to) / 2.0;
        ++count[faceAtCell(QPoint(int(std::floor(m.x())), int(std::floor(m.y()))))];
    }
    QStringList places;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.key() >= 0)
            places << (count.size() == 1 ? words(it.key()).locative
                                         : words(it.key()).locative + QStringLiteral(" — ") +
                                               QString::number(it.value()));
    if (count.contains(-1))
        places << (count.size() == 1
                       ? QStringLiteral("вне развёртки")
                       : QStringLiteral("вне развёртки — ") + QString::number(count.value(-1)));
    return places.join(QStringLiteral(", "));
}

} // namespace

PatternCheck checkPattern(const QList<Line> &lines, int gridCells, const AnswerKey &key)
{
    return checkPattern(normalise(lines), gridCells, key);
}

namespace
{
std::atomic<int> checkCount{0};
} // namespace

int checksMade()
{
    return checkCount.load();
}

PatternCheck checkPattern(const Drawing &drawing, int gridCells, const AnswerKey &key)
{
    ++checkCount;
    const int grid = std::clamp(gridCells, 1, NodeReach);
    PatternCheck check;
    check.keySteps = int(orientedKeys(key)[0].drawing.steps.size());
    check.empty = drawing.isEmpty();
    if (check.empty) {
        check.verdict = VerdictNothing;
        return check;
    }
    Judge judge(drawing, grid, key, check);
    judge.markSteps(findPlacement(drawing, grid, key));
    if (!judge.recognised()) {
        judge.notThePattern();
    } else {
        judge.flapsAndTabs();
        judge.wrongSizes();
        judge.lineErrors();
    }
    judge.kindConflicts();
    judge.extraLines();

    if (check.errors.isEmpty()) {
        check.verdict = VerdictRight;
    } else if (check.foldsButDiffers()) {
        // Between a right pattern and a wrong one: each difference costs the same.
        QSet<ErrorKind> kinds;
        for (const NamedError &e : std::as_const(check.errors))
            kinds.insert(e.kind);
        check.verdict = VerdictFoldsButDiffers;
        check.score = std::max(check.score, 100 - DifferencePoints * int(kinds.size()));
        check.score = std::min(check.score, 100 - DifferencePoints);
    } else {
        check.verdict = VerdictErrors + errorCountText(int(check.errors.size()));
    }
    return check;
}

bool isCheckOf(const PatternCheck &check, const Drawing &drawing)
{
    if (check.empty != drawing.isEmpty()) return false;
    QSet<QPair<QPoint, QPoint>> drawn, judged;
    for (const Step &s : drawing.steps)
        drawn.insert({s.a, s.b});
    for (const MarkedStep &m : check.steps)
        if (m.mark != StepMark::Missing) judged.insert({m.step.a, m.step.b});
    return drawn == judged &&
           check.extraLines.size() == drawing.oblique.size() + drawing.faraway.size();
}

PatternCheck withoutAnswer(PatternCheck check)
{
    const auto missing = [](const MarkedStep &m) { return m.mark == StepMark::Missing; };
    QSet<QPair<QPoint, QPoint>> missingAt;
    for (const MarkedStep &m : std::as_const(check.steps))
        if (missing(m)) missingAt.insert({m.step.a, m.step.b});
    check.steps.removeIf(missing);
    for (NamedError &e : check.errors)
        e.steps.removeIf([&](const Step &s) { return missingAt.contains({s.a, s.b}); });
    return check;
}

} // namespace pattern
