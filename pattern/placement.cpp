// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/placement.h"

#include "pattern/faces.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace pattern
{

namespace
{

// Turned and mirrored about the origin, not yet moved.
QPointF orient(const Placement &p, QPointF q)
{
    // The turns come before the mirroring; the other order would give a different placement for
    // odd quarters. With y running down the board, (1, 0) turns to (0, 1).
    for (int i = 0; i < p.quarterTurns; ++i)
        q = QPointF(-q.y(), q.x()); // a quarter clockwise as seen on the board
    if (p.mirrored) q.setX(-q.x());
    return q;
}

// Where the key's corner (its smallest column and row) lies once turned and mirrored.
QPoint orientedCorner(const Placement &p)
{
    // The extent's four corners are enough, since turning and mirroring keep it a rectangle. An 18
    // x 18 key turned one quarter has its corner at (-18, 0).
    QPointF corner(1e9, 1e9);
    const double w = p.keyCells.width(), h = p.keyCells.height();
    for (QPointF c : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
        const QPointF o = orient(p, c);
        corner = QPointF(std::min(corner.x(), o.x()), std::min(corner.y(), o.y()));
    }
    return corner.toPoint();
}

// Prepares the key in one of its eight orientations, at shift (0, 0): its steps, tabs, face
// measures, and what lies on either side of its edges. The face lists follow the order of
// key.faces.
OrientedKey orientedKey(const AnswerKey &key, int o)
{
    OrientedKey k;
    const QSize cells = keyCells(key);
    // The remainder gives the quarters and the upper four are mirrored: 6 is two quarters,
    // mirrored.
    k.orientation = {o % 4, o >= 4, QPoint(), cells};
    const auto placed = [&](const QList<Line> &lines) {
        QList<Line> out;
        for (const Line &l : lines)
            out.append({k.orientation.place(l.from), k.orientation.place(l.to), l.kind});
        return out;
    };
    k.drawing = normalise(placed(key.lines));
    for (const KeyTab &tab : key.tabs) {
        const QPoint from = k.orientation.place(tab.rootFrom);
        const QPoint to = k.orientation.place(tab.rootTo);
        // `out` is a direction, not a node, so it is taken as the difference of two placed points,
        // which cancels the move.
        const QPoint out = k.orientation.place(tab.rootFrom + tab.out) - from;
        k.tabs.append({from, to, out});
    }
    const FaceMap faces = findFaces(k.drawing);
    // The faces measured as a teacher measures them: a flap without its tab.
    QList<Line> cutLines = placed(key.lines);
    // A tab's root is not among the key's lines, so flap and tab are otherwise one face; closing
    // the root parts them.
    for (const TabPlace &t : std::as_const(k.tabs))
        cutLines.append({t.rootFrom, t.rootTo, LineKind::Contour});
    const FaceMap cut = findFaces(normalise(cutLines), Outlines::Skipped);
    // From the index of a found face to its index in key.faces; -1 for a face the key does not
    // list.
    QList<int> keyFaceOf(faces.faces.size(), -1);
    for (int i = 0; i < key.faces.size(); ++i) {
        const QPointF inside = placeF(k.orientation, key.faces[i].inside);
        const int f = faces.faceAt(inside);
        Q_ASSERT(f >= 0);
        keyFaceOf[f] = i;
        const int c = cut.faceAt(inside);
        k.faceBounds.append(cut.faces[c].bounds);
        k.faceArea.append(cut.faces[c].area);
    }
    // Half a cell back from the root's middle lies in the flap: for a root (3, 0) to (6, 0) with
    // out (0, -1), the point is (4.5, 0.5).
    for (const TabPlace &t : std::as_const(k.tabs))
        k.tabFace.append(
            keyFaceOf[faces.faceAt(QPointF(t.rootFrom + t.rootTo) / 2.0 - QPointF(t.out) / 2.0)]);
    k.faceCells.resize(key.faces.size());
    const QSize turned = o % 2 ? cells.transposed() : cells;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const QPointF middle(x + 0.5, y + 0.5);
            const int f = faces.faceAt(middle);
            if (f >= 0 && keyFaceOf[f] >= 0) k.faceCells[keyFaceOf[f]].append(middle);
        }
    for (const FaceEdge &edge : faces.edges) {
        const int l = edge.faceLeft < 0 ? -1 : keyFaceOf[edge.faceLeft];
        const int r = edge.faceRight < 0 ? -1 : keyFaceOf[edge.faceRight];
        // The smaller index goes first, so that the same two faces give one feature whichever side
        // each is on; -1 stands for no listed face.
        const Feature f{k.drawing.steps[edge.step].kind, std::min(l, r), std::max(l, r)};
        int index = 0;
        while (index < k.features.size() &&
               (k.features[index].kind != f.kind || k.features[index].faceA != f.faceA ||
                k.features[index].faceB != f.faceB))
            ++index;
        if (index == k.features.size()) k.features.append(f);
        k.stepFeature.append(index);
    }
    return k;
}

} // namespace

// Subtracting the oriented corner brings the key back to start at (0, 0), so that `shift` is where
// its corner lands. With 18 x 18 cells and one quarter, (3, 0) goes to (0, 3), then to (18, 3).
QPointF placeF(const Placement &p, QPointF keyPoint)
{
    return orient(p, keyPoint) - QPointF(orientedCorner(p)) + QPointF(p.shift);
}

QPoint Placement::place(QPoint keyNode) const
{
    return placeF(*this, QPointF(keyNode)).toPoint();
}

const std::array<OrientedKey, 8> &orientedKeys(const AnswerKey &key)
{
    // A few keys in a run (the variants'), each turned once and kept for the rest of it.
    struct Turned {
        QList<Line> lines;
        std::unique_ptr<std::array<OrientedKey, 8>> keys;
    };
    // Keys are told apart by their lines alone, so keys with equal lines must have equal faces and
    // tabs. The lock is held while a key is turned, so orientedKey must not call back into this
    // function.
    static std::mutex guard;
    static std::vector<Turned> cache;
    const std::lock_guard<std::mutex> lock(guard);
    for (const Turned &t : cache)
        if (t.lines == key.lines) return *t.keys;
    auto all = std::make_unique<std::array<OrientedKey, 8>>();
    for (int o = 0; o < 8; ++o)
        (*all)[size_t(o)] = orientedKey(key, o);
    // The arrays live on the heap and are never dropped, so references handed out earlier stay
    // valid when the vector grows.
    cache.push_back({key.lines, std::move(all)});
    return *cache.back().keys;
}

// The shorter side of a wall's bounds is taken as its height, and the least over the walls is the
// answer: a wall of 12 x 3 cells gives 3. A key without walls gives 0.
int wallCells(const AnswerKey &key)
{
    const OrientedKey &oriented = orientedKeys(key)[0];
    int least = std::numeric_limits<int>::max();
    for (int f = 0; f < key.faces.size(); ++f)
        if (key.faces[f].role == FaceRole::Wall)
            least = std::min(least, qRound(std::min(oriented.faceBounds[f].width(),
                                                    oriented.faceBounds[f].height())));
    return least == std::numeric_limits<int>::max() ? 0 : least;
}

int wallCells()
{
    static const int cells = wallCells(boxKey());
    return cells;
}

// Finds the placement by voting: each drawn step on the grid, paired with each key step of its
// direction, votes for the shift that would lay one on the other. The shift with most votes over
// the eight orientations wins; with no votes the default Found is returned.
Found findPlacement(const Drawing &drawing, int grid, const AnswerKey &key)
{
    const auto &oriented = orientedKeys(key);
    const QSize cells = keyCells(key);
    const int reach = std::max(cells.width(), cells.height());
    const auto inGrid = [&](QPoint p) {
        return p.x() >= 0 && p.y() >= 0 && p.x() <= grid && p.y() <= grid;
    };
    // A shift, drawn anchor less key anchor, runs from -reach to grid in x and in y; adding reach
    // makes it an index from 0.
    const int shifts = grid + reach + 1;
    // Per direction, each drawn step as its place among the shifts and its kind.
    std::array<std::vector<std::pair<int, LineKind>>, 4> byDirection;
    for (const Step &s : drawing.steps)
        if (inGrid(s.a) && inGrid(s.b)) {
            const QPoint anchor = s.anchor();
            byDirection[size_t(s.direction())].push_back(
                {anchor.y() * shifts + anchor.x(), s.kind});
        }
    std::vector<int> votes(size_t(shifts * shifts));
    int bestVotes = 0;
    Found best;
    for (int o = 0; o < 8; ++o) {
        std::fill(votes.begin(), votes.end(), 0);
        for (const Step &k : oriented[size_t(o)].drawing.steps) {
            // Adding `place` to this base gives the shift's cell directly. With reach 18 and grid
            // 20 (39 shifts), key anchor (3, 0) gives 717 and drawn anchor (5, 2) gives 83; their
            // sum 800 is row 20, column 20, the shift (2, 2).
            const QPoint ka = QPoint(reach, reach) - k.anchor();
            int *const base = votes.data() + ka.y() * shifts + ka.x();
            for (const auto &[place, kind] : byDirection[size_t(k.direction())])
                base[place] += kind == k.kind ? 2 : 1;
        }
        // Only placements that keep the key on the grid: off it, it could never be right.
        const QSize turned = o % 2 ? cells.transposed() : cells;
        // An 18-cell key on a 20-cell grid may move by 0 to 2; a key larger than the grid is still
        // tried at 0.
        const int furthestX = std::max(0, grid - turned.width());
        const int furthestY = std::max(0, grid - turned.height());
        for (int y = 0; y <= furthestY; ++y)
            for (int x = 0; x <= furthestX; ++x) {
                const int v = votes[size_t((y + reach) * shifts + x + reach)];
                // On equal votes the earlier placement stays: the lower orientation first, then
                // the smaller y, then the smaller x.
                if (v <= bestVotes) continue;
                bestVotes = v;
                best = {o, QPoint(x, y)};
            }
    }
    return best;
}

} // namespace pattern
