// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/variantCheck.h"

namespace pattern
{

const QString VerdictOtherVariant =
    QStringLiteral("Развёртка начерчена по размерам другого варианта");

} // namespace pattern
