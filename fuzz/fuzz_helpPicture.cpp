// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// A picture of a help page: any bytes, as SVG, PNG, JPEG or whatever Qt's readers take them
// for. A picture shown keeps within the bounds in pixels; none crashes or hangs.

#include "app/helpPage.h"
#include "fuzz/fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFuzzApplication();
    const HelpPicture picture = helpPictureFromBytes(fuzzBytes(data, size));
    FUZZ_CHECK(picture.problem.isEmpty() != picture.image.isNull());
    FUZZ_CHECK(picture.image.width() <= HelpPictureMaxSide);
    FUZZ_CHECK(picture.image.height() <= HelpPictureMaxSide);
    FUZZ_CHECK(qint64(picture.image.width()) * picture.image.height() <= HelpPictureMaxPixels);
    return 0;
}
