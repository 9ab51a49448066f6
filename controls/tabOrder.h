// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

class QWidget;

// The tab order number of a control: its position among its siblings in keyboard order,
// read at run time from the focus chain that the form's tab stops fix. Pages use it as
// the index of an item (a bit of the answer mask, the number of a letter cell).
// -1 for a control without a parent.
int tabOrderNumber(const QWidget *control);
