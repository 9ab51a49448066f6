// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

// The check of a pupil's pattern against the pupil's own variant of the tray, and whether
// the drawing is another variant's.
namespace pattern
{

// The verdict for a pattern drawn to another variant's sizes.
extern const QString VerdictOtherVariant; // "Развёртка начерчена по размерам другого варианта"

} // namespace pattern
