// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

// The one cleaner of a text from outside (a pupil's name or login, a machine's name, a
// text read from a record, a file name shown in a note) before it is stored, shown, printed
// or made part of a file name. The rule, by whole characters:
//
// - white space of every kind (tab, new line, line and paragraph separators, no-break
//   space) is a space; runs of it are one space, none at the ends;
// - control characters (escape, bell …), invisible formatting characters (direction
//   overrides that could disguise the text, zero-width joiners, soft hyphens), private-use
//   and unassigned characters, lone surrogates and the replacement character are dropped:
//   a word with one hidden inside stays one word;
// - at most `limit` UTF-16 units are kept, never half a surrogate pair nor a space before
//   a cut word.
//
// Cleaning a cleaned text changes nothing, so a text stored cleaned reads back the same.

inline constexpr qsizetype MaxCleanedText = 200; // characters of a name, login, machine …

QString cleanedText(const QString &text, qsizetype limit = MaxCleanedText);
