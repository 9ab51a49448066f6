// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "foldview/foldModel.h"

#include "foldview/foldGeometry.h"
#include "pattern/words.h"

#include <QHash>
#include <QLineF>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace fold;
using pattern::capitalised;

namespace
{

enum Side { Top, Bottom, Left, Right };

// Where vector v points on the board, rows growing downwards.
Side sideOf(QPointF v)
{
    if (std::abs(v.x()) >= std::abs(v.y())) return v.x() < 0 ? Left : Right;
    return v.y() < 0 ? Top : Bottom;
}

// "верхняя" ... (a wall), in the nominative and in the genitive (which for these adjectives
// is also the instrumental and the prepositional), and as an adverb ("сверху").
QString sideAdjective(Side side)
{
    static const char16_t *const words[] = {u"верхняя", u"нижняя", u"левая", u"правая"};
    return QString::fromUtf16(words[side]);
}
QString sideAdjectiveOblique(Side side)
{
    static const char16_t *const words[] = {u"верхней", u"нижней", u"левой", u"правой"};
    return QString::fromUtf16(words[side]);
}
QString sideAdverb(Side side)
{
    static const char16_t *const words[] = {u"сверху", u"снизу", u"слева", u"справа"};
    return QString::fromUtf16(words[side]);
}

bool isFold(const pattern::Drawing &drawing, const pattern::FaceEdge &edge)
{
    return edge.step >= 0 && edge.step < drawing.steps.size() &&
           drawing.steps[edge.step].kind == pattern::LineKind::Fold;
}

} // namespace

FoldModel::FoldModel(const pattern::Drawing &drawing, const pattern::FaceMap &faces, qreal height)
    : m_height(height)
{
    buildPlates(drawing, faces);
    buildTree(drawing, faces);
    namePlates(drawing, faces);
    analyse(drawing, faces);
}

FoldModel FoldModel::fromLines(const QList<pattern::Line> &lines, qreal height)
{
    const pattern::Drawing drawing = pattern::normalise(lines);
    return FoldModel(drawing, pattern::findFaces(drawing), height);
}

void FoldModel::buildPlates(const pattern::Drawing &, const pattern::FaceMap &faces)
{
    m_plates.reserve(faces.faces.size());
    for (const pattern::Face &face : faces.faces) {
        FoldPlate plate;
        plate.face = face.id;
        plate.outline = cleaned(face.outline);
        plate.centre = areaCentre(plate.outline);
        m_bounds = m_bounds.isNull() ? plate.outline.boundingRect()
                                     : m_bounds.united(plate.outline.boundingRect());
        m_plates << plate;
    }
}

void FoldModel::buildTree(const pattern::Drawing &drawing, const pattern::FaceMap &faces)
{
    const qsizetype count = m_plates.size();
    if (count == 0) return;
    // The base: the face with the most fold line between it and other faces; of equals the
    // larger, then the first.
    QList<qreal> hingeLength(count, 0);
    for (const pattern::FaceEdge &edge : faces.edges) {
        if (!edge.isHinge() || !isFold(drawing, edge) || edge.faceLeft >= count ||
            edge.faceRight >= count)
            continue;
        const qreal length = QLineF(edge.from, edge.to).length();
        hingeLength[edge.faceLeft] += length;
        hingeLength[edge.faceRight] += length;
    }
    m_base = 0;
    for (int i = 1; i < count; ++i) {
        const qreal area = std::abs(signedArea(m_plates[i].outline));
        const qreal baseArea = std::abs(signedArea(m_plates[m_base].outline));
        if (hingeLength[i] > hingeLength[m_base] + Eps ||
            (std::abs(hingeLength[i] - hingeLength[m_base]) <= Eps && area > baseArea + Eps))
            m_base = i;
    }
    // Breadth first from the base along the hinges, in the order of the face edges, so the
    // tree is the same on every run.
    QList<QList<int>> hingesOf(count);
    for (int e = 0; e < faces.edges.size(); ++e) {
        const pattern::FaceEdge &edge = faces.edges[e];
        if (edge.isHinge() && isFold(drawing, edge) && edge.faceLeft < count &&
            edge.faceRight < count) {
            hingesOf[edge.faceLeft] << e;
            hingesOf[edge.faceRight] << e;
        }
    }
    m_plates[m_base].depth = 0;
    m_order << m_base;
    for (qsizetype next = 0; next < m_order.size(); ++next) {
        const int p = m_order[next];
        for (int e : std::as_const(hingesOf[p])) {
            const pattern::FaceEdge &edge = faces.edges[e];
            const int child = edge.faceLeft == p ? edge.faceRight : edge.faceLeft;
            FoldPlate &plate = m_plates[child];
            if (plate.depth >= 0) continue;
            plate.parent = p;
            plate.depth = m_plates[p].depth + 1;
            plate.hingeFrom = edge.from;
            plate.hingeTo = edge.to;
            // Walking from `from` to `to` on the board, a face on the right turns up with a
            // right-handed turn about that direction, one on the left with the opposite.
            plate.turn = child == edge.faceRight ? 1 : -1;
            m_order << child;
        }
    }
    for (int e : std::as_const(hingesOf[m_base])) {
        const pattern::FaceEdge &edge = faces.edges[e];
        const int other = edge.faceLeft == m_base ? edge.faceRight : edge.faceLeft;
        if (m_plates[other].parent == m_base)
            m_baseHinges.append({other, QLineF(edge.from, edge.to)});
    }
}

void FoldModel::namePlates(const pattern::Drawing &drawing, const pattern::FaceMap &faces)
{
    if (m_base < 0) return;
    // A wall is named by the side of the base it stands on, a tab by the wall it belongs to
    // and the side of its own hinge: "клапан верхней стенки слева", however many tabs lie
    // between it and the wall. owner[p] is the wall's name in the genitive.
    QList<QString> owner(m_plates.size());
    const auto nameAs = [this, &owner](int plate, int parent, QLineF hinge) {
        FoldPlate &p = m_plates[plate];
        const Side side = sideOf(perpendicularPart(p.centre - hinge.p1(), hinge));
        if (m_plates[parent].depth == 0) {
            p.name = sideAdjective(side) + u" стенка"_qs;
            p.genitive = sideAdjectiveOblique(side) + u" стенки"_qs;
            owner[plate] = p.genitive;
        } else {
            owner[plate] = owner[parent];
            p.name = u"клапан "_qs + owner[plate] + u' ' + sideAdverb(side);
            p.genitive = u"клапана "_qs + owner[plate] + u' ' + sideAdverb(side);
        }
    };
    m_plates[m_base].name = u"дно"_qs;
    m_plates[m_base].genitive = u"дна"_qs;
    for (int plate : std::as_const(m_order)) {
        const FoldPlate &p = m_plates[plate];
        if (p.parent >= 0) nameAs(plate, p.parent, QLineF(p.hingeFrom, p.hingeTo));
    }

    // Loose plates: each group held together by fold lines is named from the plate of it
    // that touches the folding pattern, as that plate would be called had it folded.
    const qsizetype count = m_plates.size();
    QList<QList<int>> edgesOf(count);
    for (int e = 0; e < faces.edges.size(); ++e) {
        const pattern::FaceEdge &edge = faces.edges[e];
        if (edge.faceLeft >= 0 && edge.faceLeft < count) edgesOf[edge.faceLeft] << e;
        if (edge.faceRight >= 0 && edge.faceRight < count && edge.faceRight != edge.faceLeft)
            edgesOf[edge.faceRight] << e;
    }
    QList<bool> named(count, false);
    for (int i = 0; i < count; ++i)
        named[i] = m_plates[i].folds();
    for (int start = 0; start < count; ++start) {
        if (named[start]) continue;
        // The group of loose plates joined to `start` by hinges.
        QList<int> group{start};
        QSet<int> inGroup{start};
        for (qsizetype k = 0; k < group.size(); ++k) {
            for (int e : std::as_const(edgesOf[group[k]])) {
                const pattern::FaceEdge &edge = faces.edges[e];
                if (!edge.isHinge() || !isFold(drawing, edge)) continue;
                const int other = edge.faceLeft == group[k] ? edge.faceRight : edge.faceLeft;
                if (!m_plates[other].folds() && !inGroup.contains(other)) {
                    group << other;
                    inGroup.insert(other);
                }
            }
        }
        // Its root: the plate that borders the plate of least depth of the folding pattern.
        int root = -1;
        int neighbour = -1;
        QLineF touch;
        for (int g : std::as_const(group)) {
            for (int e : std::as_const(edgesOf[g])) {
                const pattern::FaceEdge &edge = faces.edges[e];
                const int other = edge.faceLeft == g ? edge.faceRight : edge.faceLeft;
                if (other < 0 || other >= count || !m_plates[other].folds()) continue;
                if (neighbour < 0 || m_plates[other].depth < m_plates[neighbour].depth) {
                    root = g;
                    neighbour = other;
                    touch = QLineF(edge.from, edge.to);
                }
            }
        }
        if (root >= 0) {
            nameAs(root, neighbour, touch);
        } else {
            root = *std::max_element(group.begin(), group.end(), [this](int a, int b) {
                return std::abs(signedArea(m_plates[a].outline)) <
                       std::abs(signedArea(m_plates[b].outline));
            });
            const Side side = sideOf(m_plates[root].centre - m_plates[m_base].centre);
            m_plates[root].name = u"отдельная часть развёртки "_qs + sideAdverb(side);
            m_plates[root].genitive = u"отдельной части развёртки "_qs + sideAdverb(side);
            owner[root] = m_plates[root].genitive;
        }
        named[root] = true;
        // The rest of the group as tabs of the root, breadth first.
        QList<int> queue{root};
        for (qsizetype k = 0; k < queue.size(); ++k) {
            const int p = queue[k];
            for (int e : std::as_const(edgesOf[p])) {
                const pattern::FaceEdge &edge = faces.edges[e];
                if (!edge.isHinge() || !isFold(drawing, edge)) continue;
                const int other = edge.faceLeft == p ? edge.faceRight : edge.faceLeft;
                if (!inGroup.contains(other) || named[other]) continue;
                const Side side = sideOf(perpendicularPart(m_plates[other].centre - edge.from,
                                                           QLineF(edge.from, edge.to)));
                owner[other] = owner[p];
                m_plates[other].name = u"клапан "_qs + owner[other] + u' ' + sideAdverb(side);
                m_plates[other].genitive = u"клапана "_qs + owner[other] + u' ' + sideAdverb(side);
                named[other] = true;
                queue << other;
            }
        }
        for (int g : std::as_const(group)) {
            if (!named[g]) { // joined only through a plate named before
                m_plates[g].name = u"отдельная часть развёртки"_qs;
                m_plates[g].genitive = u"отдельной части развёртки"_qs;
                named[g] = true;
            }
        }
    }

    // Two plates of one name are told apart by number, in the order of the faces.
    QHash<QString, int> seen;
    for (FoldPlate &p : m_plates) {
        const int n = ++seen[p.name];
        if (n > 1) {
            p.name += QStringLiteral(" (%1)").arg(n);
            p.genitive += QStringLiteral(" (%1)").arg(n);
        }
    }
}

QList<QMatrix4x4> FoldModel::transforms(qreal degrees) const
{
    QList<QMatrix4x4> result(m_plates.size());
    for (int plate : m_order) {
        const FoldPlate &p = m_plates[plate];
        if (p.parent < 0) continue;
        const QVector3D from(p.hingeFrom.x(), p.hingeFrom.y(), 0);
        const QVector3D axis(p.hingeTo.x() - p.hingeFrom.x(), p.hingeTo.y() - p.hingeFrom.y(), 0);
        QMatrix4x4 m = result[p.parent];
        m.translate(from);
        m.rotate(float(p.turn * degrees), axis);
        m.translate(-from);
        result[plate] = m;
    }
    return result;
}

QList<QList<QVector3D>> FoldModel::foldedCorners(qreal degrees) const
{
    const QList<QMatrix4x4> m = transforms(degrees);
    QList<QList<QVector3D>> corners;
    corners.reserve(m_plates.size());
    for (qsizetype i = 0; i < m_plates.size(); ++i) {
        QList<QVector3D> points;
        for (const QPointF &p : m_plates[i].outline)
            points << m[i].map(QVector3D(p.x(), p.y(), 0));
        corners << points;
    }
    return corners;
}

void FoldModel::analyse(const pattern::Drawing &drawing, const pattern::FaceMap &faces)
{
    if (m_plates.isEmpty() || m_order.size() < 2) m_height = 0;
    if (m_plates.isEmpty()) {
        m_verdict = drawing.isEmpty() ? FoldVerdict::NoDrawing : FoldVerdict::NoFaces;
        return;
    }
    if (m_order.size() < 2) {
        m_verdict = FoldVerdict::NothingFolds;
        return;
    }
    findLoose(drawing, faces);
    const QPolygonF rim = findRim();
    const QList<QMatrix4x4> folded = transforms(FullFold);
    // The walls stand as high as the drawing's; nothing stands without a wall.
    const bool standing = std::any_of(m_order.begin(), m_order.end(),
                                      [this](int plate) { return m_plates[plate].depth == 1; });
    if (!standing) m_height = 0;
    findTorn(drawing, faces, folded);
    findGaps(rim, folded);
    findSticking(rim, folded);
    findOverlaps(folded);
    m_verdict = m_faults.isEmpty() ? FoldVerdict::Closed : FoldVerdict::Faulty;
}

void FoldModel::findLoose(const pattern::Drawing &drawing, const pattern::FaceMap &faces)
{
    const qsizetype count = m_plates.size();
    // Groups of loose plates joined by fold lines, each reported once by its root (the plate
    // that touches the folding pattern, or the largest).
    QList<int> group(count, -1);
    QList<QList<int>> groups;
    QList<QList<int>> links(count);
    for (const pattern::FaceEdge &edge : faces.edges) {
        if (edge.isHinge() && isFold(drawing, edge) && edge.faceLeft < count &&
            edge.faceRight < count) {
            links[edge.faceLeft] << edge.faceRight;
            links[edge.faceRight] << edge.faceLeft;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (m_plates[i].folds() || group[i] >= 0) continue;
        QList<int> members{i};
        group[i] = int(groups.size());
        for (qsizetype k = 0; k < members.size(); ++k) {
            for (int other : std::as_const(links[members[k]])) {
                if (group[other] < 0 && !m_plates[other].folds()) {
                    group[other] = int(groups.size());
                    members << other;
                }
            }
        }
        groups << members;
    }
    for (const QList<int> &members : std::as_const(groups)) {
        int root = -1;
        int cutFrom = -1; // a folding plate it borders along a contour line
        bool foldOnEdge = false;
        for (int g : members) {
            for (const pattern::FaceEdge &edge : faces.edges) {
                if (edge.faceLeft != g && edge.faceRight != g) continue;
                const int other = edge.faceLeft == g ? edge.faceRight : edge.faceLeft;
                if (isFold(drawing, edge) && (other < 0 || other == g)) foldOnEdge = true;
                if (other >= 0 && other < count && m_plates[other].folds() &&
                    (cutFrom < 0 || m_plates[other].depth < m_plates[cutFrom].depth)) {
                    cutFrom = other;
                    root = g;
                }
            }
        }
        if (root < 0) {
            root = *std::max_element(members.begin(), members.end(), [this](int a, int b) {
                return std::abs(signedArea(m_plates[a].outline)) <
                       std::abs(signedArea(m_plates[b].outline));
            });
        }
        FoldFault fault;
        fault.plates = members;
        fault.anchorPlate = root;
        fault.anchor = QVector3D(m_plates[root].centre.x(), m_plates[root].centre.y(), 0);
        const QString name = capitalised(m_plates[root].name);
        if (cutFrom >= 0) {
            if (cutFrom == m_base)
                m_explainedSides.insert(sideOf(m_plates[root].centre - m_plates[m_base].centre));
            fault.kind = FoldFaultKind::CutOff;
            fault.text = name + u" не сгибается, а отпадает: на месте линии сгиба начерчена "
                                u"контурная линия."_qs;
        } else if (foldOnEdge) {
            fault.kind = FoldFaultKind::Loose;
            fault.text = name + u" не сгибается: линия сгиба проведена по краю развёртки, "
                                u"а не между двумя частями."_qs;
        } else {
            fault.kind = FoldFaultKind::Loose;
            fault.text = name + u" не сгибается: ни одна линия сгиба не держит эту часть."_qs;
        }
        m_faults << fault;
    }
}

QPolygonF FoldModel::findRim()
{
    const QPolygonF base = m_plates[m_base].outline;
    // The rim runs along the walls' fold lines: a plate whose hinge on the base is no longer
    // than the box is high is a flap that hangs on the base where a wall should, not a wall.
    QHash<int, qreal> hingeOf;
    for (const auto &[plate, line] : std::as_const(m_baseHinges))
        hingeOf[plate] += line.length();
    const bool anyWall = std::any_of(hingeOf.cbegin(), hingeOf.cend(),
                                     [this](qreal length) { return length > m_height + Eps; });
    QRectF hinges;
    for (const auto &[plate, line] : std::as_const(m_baseHinges)) {
        if (anyWall && hingeOf[plate] <= m_height + Eps) continue;
        const QRectF r = QRectF(line.p1(), line.p2()).normalized();
        hinges = hinges.isNull() ? r : hinges.united(r);
    }
    if (hinges.width() <= Eps || hinges.height() <= Eps) return base;
    // A base reaching beyond its fold lines holds a wall that did not get its fold line.
    constexpr qreal Far = 1e4;
    const QRectF beyond[] = {
        QRectF(QPointF(-Far, -Far), QPointF(Far, hinges.top())),   // Top
        QRectF(QPointF(-Far, hinges.bottom()), QPointF(Far, Far)), // Bottom
        QRectF(QPointF(-Far, -Far), QPointF(hinges.left(), Far)),  // Left
        QRectF(QPointF(hinges.right(), -Far), QPointF(Far, Far)),  // Right
    };
    bool clipped = false;
    for (int side = Top; side <= Right; ++side) {
        const QPolygonF part = cleaned(base.intersected(QPolygonF(beyond[side])));
        if (part.size() < 3 || std::abs(signedArea(part)) < 0.5) continue;
        clipped = true;
        const QPointF centre = areaCentre(part);
        FoldFault fault;
        fault.kind = FoldFaultKind::NotFolded;
        fault.plates = {m_base};
        fault.anchorPlate = m_base;
        fault.anchor = QVector3D(centre.x(), centre.y(), 0);
        m_explainedSides.insert(side);
        fault.text = capitalised(sideAdjective(Side(side))) +
                     u" стенка не сгибается: между ней и дном не начерчена линия сгиба."_qs;
        m_faults << fault;
    }
    if (!clipped) return base;
    const QPolygonF rim = cleaned(base.intersected(QPolygonF(hinges)));
    if (rim.size() < 3) return base;
    // What hangs on the part of the base beyond the rim goes with the wall left unfolded.
    for (const auto &[plate, line] : std::as_const(m_baseHinges)) {
        const QPointF middle = line.center();
        if (rim.containsPoint(middle, Qt::OddEvenFill) || distanceToOutline(middle, rim) < Eps)
            continue;
        for (int p : std::as_const(m_order))
            for (int up = p; up >= 0; up = m_plates[up].parent)
                if (up == plate) m_explainedPlates.insert(p);
    }
    return rim;
}

QString FoldModel::pairText(int a, int b) const
{
    const FoldPlate &pa = m_plates[a];
    const FoldPlate &pb = m_plates[b];
    const bool aFirst = std::tuple(pa.depth, pa.centre.y(), pa.centre.x()) <=
                        std::tuple(pb.depth, pb.centre.y(), pb.centre.x());
    return aFirst ? capitalised(pa.name) + u" и "_qs + pb.name
                  : capitalised(pb.name) + u" и "_qs + pa.name;
}

void FoldModel::findTorn(const pattern::Drawing &drawing, const pattern::FaceMap &faces,
                         const QList<QMatrix4x4> &folded)
{
    QSet<std::pair<int, int>> reported;
    for (const pattern::FaceEdge &edge : faces.edges) {
        if (!edge.isHinge() || !isFold(drawing, edge)) continue;
        const int a = std::min(edge.faceLeft, edge.faceRight);
        const int b = std::max(edge.faceLeft, edge.faceRight);
        if (b >= m_plates.size() || !m_plates[a].folds() || !m_plates[b].folds()) continue;
        const QVector3D from(edge.from.x(), edge.from.y(), 0);
        const QVector3D to(edge.to.x(), edge.to.y(), 0);
        if ((folded[a].map(from) - folded[b].map(from)).length() < Eps &&
            (folded[a].map(to) - folded[b].map(to)).length() < Eps)
            continue;
        if (reported.contains({a, b})) continue;
        reported.insert({a, b});
        const QPointF middle = (edge.from + edge.to) / 2;
        FoldFault fault;
        fault.kind = FoldFaultKind::Torn;
        fault.plates = {a, b};
        fault.anchorPlate = m_plates[a].depth >= m_plates[b].depth ? a : b;
        fault.anchor = QVector3D(middle.x(), middle.y(), 0);
        fault.text =
            pairText(a, b) +
            u" соединены линией сгиба, но согнуть их так нельзя: между ними нужен разрез."_qs;
        m_faults << fault;
    }
}

void FoldModel::findGaps(const QPolygonF &rim, const QList<QMatrix4x4> &folded)
{
    if (m_height <= Eps || rim.size() < 3) return;
    // A side whose wall did not fold or fell away is named already.
    const QSet<int> &explained = m_explainedSides;
    QList<Plane> planes;
    QList<QMatrix4x4> inverse;
    for (const QMatrix4x4 &m : folded) {
        planes << planeOf(m);
        inverse << m.inverted();
    }
    const qsizetype n = rim.size();
    QList<Side> sides;
    QList<QPointF> outward;
    for (qsizetype k = 0; k < n; ++k) {
        const QPointF p = rim[k];
        const QPointF q = rim[(k + 1) % n];
        QPointF normal(q.y() - p.y(), p.x() - q.x());
        normal /= QLineF(p, q).length();
        if (rim.containsPoint((p + q) / 2 + normal * 0.01, Qt::OddEvenFill)) normal = -normal;
        outward << normal;
        sides << sideOf(normal);
    }
    QSet<QString> said;
    for (qsizetype k = 0; k < n; ++k) {
        const QPointF p = rim[k];
        const QPointF q = rim[(k + 1) % n];
        const qreal length = QLineF(p, q).length();
        const QPointF along = (q - p) / length;
        const QVector3D sideNormal(outward[k].x(), outward[k].y(), 0);
        const Plane side{sideNormal, QVector3D(p.x(), p.y(), 0)};
        QList<int> candidates;
        bool wall = false;
        for (int plate : std::as_const(m_order)) {
            if (plate != m_base && sameDirection(planes[plate].normal, side.normal) &&
                onPlane(planes[plate].origin, side)) {
                candidates << plate;
                wall = wall || m_plates[plate].depth == 1;
            }
        }
        const Side here = sides[k];
        if (explained.contains(here)) continue;
        const int columns = std::max(1, int(std::lround(length / Sample)));
        const qreal step = length / columns;
        QList<int> openInColumn(columns, 0);
        QList<qreal> lowestOpen(columns, 1e9);
        QVector3D sum;
        int open = 0;
        int total = 0;
        for (int c = 0; c < columns; ++c) {
            const qreal t = (c + OffsetA / Sample) * step;
            for (qreal z = OffsetB; z < m_height; z += Sample) {
                ++total;
                const QPointF at = p + t * along;
                const QVector3D point(at.x(), at.y(), z);
                bool covered = false;
                for (int plate : std::as_const(candidates)) {
                    const QVector3D local = inverse[plate].map(point);
                    if (m_plates[plate].outline.containsPoint(flat(local), Qt::OddEvenFill)) {
                        covered = true;
                        break;
                    }
                }
                if (!covered) {
                    ++openInColumn[c];
                    lowestOpen[c] = std::min(lowestOpen[c], z);
                    sum += point;
                    ++open;
                }
            }
        }
        if (open == 0) continue;
        const auto report = [&](const QString &text, QVector3D where) {
            if (said.contains(text)) return;
            said.insert(text);
            FoldFault fault;
            fault.kind = FoldFaultKind::Gap;
            fault.anchor = where;
            fault.text = text;
            m_faults << fault;
        };
        if (!wall || open * 10 >= total * 9) {
            report(capitalised(sideAdverb(here)) + u" у дна нет стенки: коробочка там открыта."_qs,
                   sum / open);
            continue;
        }
        // Runs of columns with an opening, each one gap.
        for (int c = 0; c < columns;) {
            if (openInColumn[c] == 0) {
                ++c;
                continue;
            }
            int end = c;
            qreal lowest = 1e9;
            while (end < columns && openInColumn[end] > 0) {
                lowest = std::min(lowest, lowestOpen[end]);
                ++end;
            }
            const qreal middleT = (c + end) / 2.0 * step;
            const QPointF at = p + middleT * along;
            const QVector3D where(at.x(), at.y(), float((lowest + m_height) / 2));
            const bool atStart = c == 0;
            const bool atEnd = end == columns;
            QString text;
            if (lowest > Sample) {
                text = capitalised(sideAdjective(here)) +
                       u" стенка ниже остальных: над ней остаётся щель."_qs;
            } else if (atStart != atEnd) {
                const Side other = atStart ? sides[(k + n - 1) % n] : sides[(k + 1) % n];
                const Side first = std::min(here, other);
                const Side second = std::max(here, other);
                text = first == second
                           ? u"В "_qs + sideAdjectiveOblique(here) + u" стенке остаётся щель."_qs
                           : u"Между "_qs + sideAdjectiveOblique(first) + u" и "_qs +
                                 sideAdjectiveOblique(second) + u" стенками остаётся щель."_qs;
            } else {
                text = u"В "_qs + sideAdjectiveOblique(here) + u" стенке остаётся щель."_qs;
            }
            report(text, where);
            c = end;
        }
    }
}

void FoldModel::findSticking(const QPolygonF &rim, const QList<QMatrix4x4> &folded)
{
    if (m_height <= Eps || rim.size() < 3) return;
    for (int plate : std::as_const(m_order)) {
        if (plate == m_base || m_explainedPlates.contains(plate)) continue;
        const QList<QPointF> samples = samplesIn(m_plates[plate].outline);
        QPointF outside;
        int count = 0;
        for (const QPointF &s : samples) {
            const QVector3D w = folded[plate].map(QVector3D(s.x(), s.y(), 0));
            const bool within = w.z() > -Eps && w.z() < m_height + Eps &&
                                (rim.containsPoint(flat(w), Qt::OddEvenFill) ||
                                 distanceToOutline(flat(w), rim) < Eps);
            if (!within) {
                outside += s;
                ++count;
            }
        }
        if (count < 2) continue;
        outside /= count;
        FoldFault fault;
        fault.kind = FoldFaultKind::SticksOut;
        fault.plates = {plate};
        fault.anchorPlate = plate;
        fault.anchor = QVector3D(outside.x(), outside.y(), 0);
        fault.text = capitalised(m_plates[plate].name) + u" выступает за край коробочки."_qs;
        m_faults << fault;
    }
}

void FoldModel::findOverlaps(const QList<QMatrix4x4> &folded)
{
    QList<Box3> boxes(m_plates.size());
    QList<Plane> planes(m_plates.size());
    QList<QMatrix4x4> inverse(m_plates.size());
    for (int plate : std::as_const(m_order)) {
        for (const QPointF &p : m_plates[plate].outline)
            boxes[plate].add(folded[plate].map(QVector3D(p.x(), p.y(), 0)));
        planes[plate] = planeOf(folded[plate]);
        inverse[plate] = folded[plate].inverted();
    }
    // Plates of a few cells' sheet in a box: a tab pressed flat on a wall is how the box is
    // held together, every other meeting of two plates is a fault.
    const auto glued = [this](int a, int b) {
        return (m_plates[a].depth == 1 && m_plates[b].depth >= 2) ||
               (m_plates[b].depth == 1 && m_plates[a].depth >= 2);
    };
    QList<int> order = m_order;
    std::sort(order.begin(), order.end());
    for (qsizetype i = 0; i < order.size(); ++i) {
        const int a = order[i];
        for (qsizetype j = i + 1; j < order.size(); ++j) {
            const int b = order[j];
            if (m_explainedPlates.contains(a) || m_explainedPlates.contains(b)) continue;
            if (!boxes[a].meets(boxes[b])) continue;
            FoldFault fault;
            fault.kind = FoldFaultKind::Overlap;
            fault.plates = {a, b};
            fault.anchorPlate = a;
            if (sameDirection(planes[a].normal, planes[b].normal)) {
                if (!onPlane(planes[b].origin, planes[a]) || glued(a, b)) continue;
                QPolygonF other;
                const QMatrix4x4 bInA = inverse[a] * folded[b];
                for (const QPointF &p : m_plates[b].outline)
                    other << flat(bInA.map(QVector3D(p.x(), p.y(), 0)));
                const QPolygonF common = cleaned(m_plates[a].outline.intersected(other));
                if (common.size() < 3 || std::abs(signedArea(common)) < 0.05) continue;
                const QPointF centre = areaCentre(common);
                fault.anchor = QVector3D(centre.x(), centre.y(), 0);
                fault.text = pairText(a, b) + u" накладываются друг на друга."_qs;
            } else {
                // The line where the two planes meet, and where it runs inside both plates.
                const QVector3D n1 = planes[a].normal;
                const QVector3D n2 = planes[b].normal;
                const float d1 = QVector3D::dotProduct(n1, planes[a].origin);
                const float d2 = QVector3D::dotProduct(n2, planes[b].origin);
                const float c = QVector3D::dotProduct(n1, n2);
                const QVector3D point = ((d1 - d2 * c) * n1 + (d2 - d1 * c) * n2) / (1 - c * c);
                const QVector3D direction = QVector3D::crossProduct(n1, n2).normalized();
                const auto runsIn = [&](int plate) {
                    const QVector3D p0 = inverse[plate].map(point);
                    const QVector3D u = inverse[plate].mapVector(direction);
                    return insideRuns(m_plates[plate].outline, flat(p0), flat(u));
                };
                const auto runsA = runsIn(a);
                if (runsA.isEmpty()) continue;
                const auto runsB = runsIn(b);
                qreal where = 0;
                bool crossing = false;
                for (const auto &ra : runsA) {
                    for (const auto &rb : runsB) {
                        const qreal low = std::max(ra.first, rb.first);
                        const qreal high = std::min(ra.second, rb.second);
                        if (high - low > Eps) {
                            crossing = true;
                            where = (low + high) / 2;
                        }
                    }
                }
                if (!crossing) continue;
                fault.anchor = inverse[a].map(point + float(where) * direction);
                fault.anchor.setZ(0);
                fault.text = pairText(a, b) + u" проходят друг сквозь друга."_qs;
            }
            m_faults << fault;
        }
    }
}

void FoldModel::noteCheck(const pattern::PatternCheck &check)
{
    m_differences.clear();
    m_checkFoundErrors = false;
    if (m_verdict != FoldVerdict::Closed || check.empty || check.errors.isEmpty()) return;
    // A box of another variant's sizes closes as well: the fold names it, as the check does.
    if (check.errors.first().kind == pattern::ErrorKind::OtherVariant) {
        m_differences << check.errors.first().text + u'.';
        return;
    }
    if (!check.foldsButDiffers()) {
        m_checkFoundErrors = true;
        return;
    }
    for (const pattern::NamedError &e : check.errors)
        m_differences << e.text + u'.';
}

QString FoldModel::resultLine() const
{
    switch (m_verdict) {
    case FoldVerdict::NoDrawing:
        return u"На доске нет развёртки: складывать нечего."_qs;
    case FoldVerdict::NoFaces:
        return u"Линии не замыкают ни одной части развёртки: складывать нечего."_qs;
    case FoldVerdict::NothingFolds:
        return u"Развёртка не складывается: ни одна линия сгиба не лежит между двумя её "
               u"частями."_qs;
    case FoldVerdict::Closed:
        if (m_checkFoundErrors)
            return u"Коробочка закрылась, но развёртка начерчена с ошибками: их называет "
                   u"проверка."_qs;
        if (m_differences.isEmpty()) return u"Коробочка закрылась."_qs;
        return u"Коробочка закрылась, но развёртка отличается от чертежа. "_qs +
               m_differences.join(u' ');
    case FoldVerdict::Faulty:
        break;
    }
    QStringList parts{headline()};
    for (qsizetype i = 0; i < std::min<qsizetype>(m_faults.size(), ListedFaults); ++i)
        parts << m_faults[i].text;
    if (m_faults.size() > ListedFaults)
        parts << QStringLiteral("И ещё ошибок: %1.").arg(m_faults.size() - ListedFaults);
    return parts.join(u' ');
}

QString FoldModel::headline() const
{
    const bool open = std::any_of(m_faults.begin(), m_faults.end(), [](const FoldFault &fault) {
        return fault.kind == FoldFaultKind::Loose || fault.kind == FoldFaultKind::CutOff ||
               fault.kind == FoldFaultKind::NotFolded || fault.kind == FoldFaultKind::Gap;
    });
    return open ? u"Коробочка не закрылась."_qs : u"Коробочка закрылась, но сложилась неверно."_qs;
}

QString FoldModel::numberedResult() const
{
    if (m_verdict == FoldVerdict::Closed && !m_differences.isEmpty()) {
        // Differences in the drawing, not faults of the fold: no mark on the box, no number.
        return (QStringList{u"Коробочка закрылась, но развёртка отличается от чертежа."_qs} +
                m_differences)
            .join(u'\n');
    }
    if (m_verdict != FoldVerdict::Faulty) return resultLine();
    QStringList lines{headline()};
    for (qsizetype i = 0; i < std::min<qsizetype>(m_faults.size(), ListedFaults); ++i)
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(m_faults[i].text);
    if (m_faults.size() > ListedFaults)
        lines << QStringLiteral("И ещё ошибок: %1.").arg(m_faults.size() - ListedFaults);
    return lines.join(u'\n');
}
