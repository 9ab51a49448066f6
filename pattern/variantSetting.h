// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

// Which variant of the tray this lesson draws, as the teacher sets it in the program's
// settings (the same files as the class folder): `[lesson] variant=` `off` (the default: the
// drawing's own tray), a number of a built-in variant, or `seat` (the variant follows from
// the machine's name).
namespace pattern
{

struct VariantChoice {
    int number = 0;   // the variant the lesson uses
    bool set = false; // a variant was asked for (a number or seat, even 0); false: off
    QString problem;  // empty, or why the setting was not followed (the drawing's tray used)
};

// The rule of the setting's text; `hostName` is the machine's name, for `seat`.
VariantChoice chooseVariant(const QString &setting, const QString &hostName);

// The variant of the seat named `hostName`. A name whose first part (before a dot) ends in
// digits takes the variant from that number, so that machines numbered one after another get
// different variants (any run of variantCount() - 1 numbers); another name a hash of its own.
// Never variant 0, the drawing the help and the README show.
int variantForSeat(const QString &hostName);

// The setting as configured on this machine, for this machine's name.
VariantChoice configuredVariant();

} // namespace pattern
