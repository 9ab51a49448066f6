// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "pattern/patternCheck.h"

#include <QString>

// The check of a pupil's pattern against the pupil's own variant of the tray, and whether
// the drawing is another variant's.
namespace pattern
{

// The verdict for a pattern drawn to another variant's sizes.
extern const QString VerdictOtherVariant; // "Развёртка начерчена по размерам другого варианта"

// The check of `drawing` against built-in variant `variant`'s key. When it is not right, the
// other built-in variants' keys are tried: if the drawing is one of theirs (right, or folding
// into that variant's box but for small differences) and scores more than against its own,
// the verdict is VerdictOtherVariant and the one error says which tray was drawn; the score
// and the marks of the steps stay those of the pupil's own variant.
PatternCheck checkVariantPattern(const Drawing &drawing, int variant, int gridCells = GridCells);
PatternCheck checkVariantPattern(const QList<Line> &lines, int variant, int gridCells = GridCells);

// The variant other than `variant` whose key `drawing` matches better than `own` (its check
// against `variant`), -1 when none.
int otherVariantDrawn(const Drawing &drawing, int variant, int gridCells, const PatternCheck &own);

} // namespace pattern
