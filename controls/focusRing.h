// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

class QWidget;

// A clear mark of the keyboard's place in the windows drawn in the desktop's own look (the
// check window and its tabs): a solid frame two pixels wide just outside the focused
// control, in the palette's text colour, which reads on the window's background whatever
// the palette. A control that draws its own focus says so with the property
// "drawsOwnFocus" set to true.
void showFocusRings(QWidget *window);

// The ring around `window`'s focused control, if one shows; for the tests.
QWidget *focusRing(QWidget *window);
