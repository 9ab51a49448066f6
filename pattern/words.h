// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

// Small helpers for the sentences that the check and the fold say.
namespace pattern
{

// The sentence's first letter in capitals: "левая стенка" -> "Левая стенка".
QString capitalised(QString text);

// "1 ошибка", "3 ошибки", "5 ошибок".
QString errorCountText(int count);

} // namespace pattern
