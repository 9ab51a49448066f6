// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The pattern check: any bytes as the lines of a drawing (linesFromBytes). The normalised
// drawing must keep its promises (normalisedFault), and the whole check, with its faces and
// the search for the key's placement, must run on the lines without a crash or a hang and
// give counts that add up.

#include "fuzz/fuzzSupport.h"
#include "pattern/drawing.h"
#include "pattern/patternCheck.h"

#include <QString>

using namespace pattern;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<Line> lines = linesFromBytes(QByteArrayView(data, qsizetype(size)));
    const Drawing drawing = normalise(lines);
    const QString fault = normalisedFault(drawing);
    if (!fault.isEmpty()) std::fprintf(stderr, "normalised drawing: %s\n", qPrintable(fault));
    FUZZ_CHECK(fault.isEmpty());
    FUZZ_CHECK(drawing.inputLines == lines.size());

    const PatternCheck check = checkPattern(lines);
    FUZZ_CHECK(check.empty == drawing.isEmpty());
    if (check.empty) return 0;
    FUZZ_CHECK(check.keySteps > 0);
    FUZZ_CHECK(check.rightSteps + check.missingSteps + check.wrongKindSteps == check.keySteps);
    FUZZ_CHECK(check.score >= 0 && check.score <= 100);
    FUZZ_CHECK(!check.verdict.isEmpty());
    if (check.isRight()) FUZZ_CHECK(check.score == 100 && check.extraSteps == 0);
    return 0;
}
