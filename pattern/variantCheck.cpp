// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/variantCheck.h"

#include "pattern/placement.h"
#include "pattern/trayVariant.h"

namespace pattern
{

const QString VerdictOtherVariant =
    QStringLiteral("Развёртка начерчена по размерам другого варианта");

int otherVariantDrawn(const Drawing &drawing, int variant, int gridCells, const PatternCheck &own)
{
    if (own.empty || own.isRight()) return -1;
    int best = -1, bestScore = own.score;
    const qsizetype drawn = drawing.steps.size();
    for (int v = 0; v < variantCount(); ++v) {
        if (v == variant) continue;
        // A drawing that is another variant's pattern, but for a tab or a flap, has about as
        // many steps as its key: one of twice as many or half is none, and is not checked.
        const qsizetype keySteps = orientedKeys(builtInKey(v))[0].drawing.steps.size();
        if (drawn > 2 * keySteps || 2 * drawn < keySteps) continue;
        const PatternCheck other = checkPattern(drawing, gridCells, builtInKey(v));
        if ((other.isRight() || other.foldsButDiffers()) && other.score > bestScore) {
            best = v;
            bestScore = other.score;
        }
    }
    return best;
}

PatternCheck checkVariantPattern(const Drawing &drawing, int variant, int gridCells)
{
    PatternCheck check = checkPattern(drawing, gridCells, builtInKey(variant));
    const int drawn = otherVariantDrawn(drawing, variant, gridCells, check);
    if (drawn < 0) return check;
    // One mistake, named once: the sizes are another tray's. What differs from the pupil's
    // own key follows from it and is not listed line by line.
    check.verdict = VerdictOtherVariant;
    check.errors = {
        {ErrorKind::OtherVariant,
         QStringLiteral("Развёртка — коробочки %1, а по чертежу коробочка %2")
             .arg(traySizesText(variantSizes(drawn)), traySizesText(variantSizes(variant))),
         QStringLiteral("help12.htm#sizes"),
         {}}};
    return check;
}

PatternCheck checkVariantPattern(const QList<Line> &lines, int variant, int gridCells)
{
    return checkVariantPattern(normalise(lines), variant, gridCells);
}

} // namespace pattern
