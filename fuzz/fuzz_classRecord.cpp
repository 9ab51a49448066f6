// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The class record parser: any bytes as a record file. A file is either refused with a
// message or read as a record; a record read is written and read back as the same record
// (times as instants, seconds to a tenth, as the writer keeps them).

#include "classroom/classRecord.h"
#include "fuzz/fuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RecordParse read = parseRecord(QByteArrayView(data, qsizetype(size)));
    FUZZ_CHECK(read.record.has_value() == read.error.isEmpty());
    if (!read.record) return 0;

    PupilRecord expected = *read.record;
    for (StepRecord &step : expected.steps)
        step.seconds = std::round(step.seconds * 10) / 10;
    const RecordParse again = parseRecord(recordToJson(*read.record));
    if (!again.record)
        std::fprintf(stderr, "written record refused: %s\n", qPrintable(again.error));
    FUZZ_CHECK(again.record.has_value());
    FUZZ_CHECK(*again.record == expected);
    return 0;
}
