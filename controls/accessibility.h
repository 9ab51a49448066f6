// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

#include <span>

class QColor;
class QWidget;

// What a screen reader announces for the controls of one page: each page keeps one table
// of these, and the page's constructor applies it.
// A label with a description is a picture: it is reached by Tab.
struct AccessibleText {
    const char *control;              // object name within the page
    const char16_t *name;             // announced name
    const char16_t *description = {}; // longer text, for pictures what they show
};

// Gives every control named in `table` its name and description. A name the page does
// not hold is a fault of the table, reported once as a warning.
void applyAccessibleTexts(QWidget *page, std::span<const AccessibleText> table);

// Lets the keyboard reach a panel of text lines (a definition, rules, results) and read
// it whole: the panel takes the focus by Tab and is named `title` followed by the text
// of its labels in reading order, top to bottom and left to right, each line joined to
// the next and a word broken at a line's end ("выполне-" / "ное") joined again. Called
// again after the labels change.
void makeReadableAsOne(QWidget *panel, const QString &title);

// The text of `lines` as one paragraph, words broken at a line's end joined again.
QString joinBrokenLines(const QStringList &lines);

// Names the letter cells directly inside `box` by their word and position ("Слово 2,
// буква 3"), a given cell also by its letter, from the cells' object names
// (Word2Char3Edit) and their state.
void nameLetterCells(QWidget *box);

// What screen readers are told about two kinds of control, installed once before the first
// window is built: plain panels (QFrame itself) report a neutral pane instead of the role
// of a window frame; a drop-down list keeps its own name ("Кубик 1") and reports its
// choice as its value, where Qt would announce the choice as its name and keep the old
// one on the bus once the list is emptied, and offers it as its text too (Orca reads a
// list's value there); a rich-text browser is a document with a caret, its text without
// the document's frame markers.
void installAccessibleRoles();

// A disabled field that still carries part of the answer (a given letter, the fixed
// scale "1:1") draws its text dark enough to read, on its usual grey face.
void setReadableDisabledText(QWidget *field);
// The text colour of such fields.
extern const QColor ReadableDisabledText;

// Contrast ratio of two colours by their relative luminance: 1 for equal colours, 21 for
// black on white.
double contrastRatio(const QColor &a, const QColor &b);
