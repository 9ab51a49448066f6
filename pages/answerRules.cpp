// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/answerRules.h"

#include <bit>

namespace answerRules
{

namespace
{
constexpr int MaskBits = 32;

// Guards the shifts: shifting a quint32 by a negative count or by 32 or more is undefined.
constexpr bool isBit(int bit)
{
    return bit >= 0 && bit < MaskBits;
}

constexpr quint32 bitOf(int bit)
{
    return quint32(1) << bit;
}
} // namespace

quint32 fullMask(int count)
{
    if (count <= 0) return 0;
    // A count of 32 cannot go through the shift below, so the full mask is made by inversion. For
    // 3, the shift gives 8 and the result is 7.
    if (count >= MaskBits) return ~quint32(0);
    return bitOf(count) - 1;
}

Outcome markAnswered(quint32 mask, int bit, quint32 full)
{
    if (!isBit(bit)) return {mask, NextButton::Keep};
    mask |= bitOf(bit);
    // With `full` 7, a mask of 3 and bit 2 give 7 and enable the button; answering an item again
    // leaves the mask unchanged.
    return {mask, mask == full ? NextButton::Enable : NextButton::Keep};
}

Outcome trackTicked(quint32 mask, int bit, bool ticked, int boxes, int wanted)
{
    if (isBit(bit)) {
        if (ticked)
            mask |= bitOf(bit);
        else
            mask &= ~bitOf(bit);
    }
    // Bits at or above `boxes` are not counted. An invalid `bit` leaves the mask alone, yet the
    // button is still judged.
    const int count = std::popcount(mask & fullMask(boxes));
    return {mask, count == wanted ? NextButton::Enable : NextButton::Disable};
}

Outcome chooseOne(quint32 mask, int bit)
{
    if (!isBit(bit)) return {mask, NextButton::Keep};
    return {bitOf(bit), NextButton::Enable};
}

bool keyHolds(std::span<const KeyEntry> key, const Reader &read)
{
    // An empty key holds.
    for (const KeyEntry &line : key)
        if (read(line.control) != line.expected) return false;
    return true;
}

std::optional<quint32> keyMask(std::span<const KeyEntry> key, const Reader &bitOf)
{
    quint32 mask = 0;
    for (const KeyEntry &line : key) {
        const int bit = bitOf(line.control);
        if (!isBit(bit)) return std::nullopt;
        // The parameter hides the helper bitOf(), hence the shift written out.
        if (line.expected) mask |= quint32(1) << bit;
    }
    return mask;
}

} // namespace answerRules
