// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

class QWidget;

// Shows where the keyboard is on the controls whose look has no focus mark of its own in
// the lesson's classic style: text fields (the letter cells), memos, the help page and
// scrolled pictures. The style's own focus rectangle, the dotted frame that buttons,
// answers and lists already show, is drawn just inside the focused control's border.
// Installed once for the whole program; nothing changes for a control without the focus.
void installFocusFrames();

// Whether `widget` gets the focus frame when it has the focus.
bool takesFocusFrame(const QWidget *widget);
