// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

// Top-level windows placed by their outer frame, title bar and borders included, the way a
// pupil sees them. The window manager draws that frame only once the window is mapped, so
// before then its size is asked of the window manager, and the place is checked once more
// when the real frame is known.

// The frame around `window` as Qt knows it now: empty before the window manager framed it.
QMargins currentFrameMargins(const QWidget *window);
// The window's outer rectangle, frame included, in screen coordinates.
QRect outerFrame(const QWidget *window);

// The frame the window manager will draw around `window`: the frame it has now when it is
// shown and framed; otherwise the window manager's answer to an X11 frame-extents request,
// made before the window is mapped. Nothing on a platform without a window manager that
// answers (offscreen, Wayland, a window manager without that request).
std::optional<QMargins> expectedFrameMargins(QWidget *window);

// The top-left corner for the outer frame of a window of the given outer size.
using FramePlace = std::function<QPoint(QSize outer)>;

// Places `window` so that its outer frame lies where `place` says: now, with the frame it is
// expected to have (or `fallback` where none is known), and once more as soon as the real
// frame is known after mapping, should the two differ. Call it before showing the window.
void placeOuterFrame(QWidget *window, const FramePlace &place, QMargins fallback = {});

// Where a window of outer size `outer` stands centred in `area`; an odd difference loses
// its last pixel (the half is rounded down).
QPoint centredIn(const QRect &area, QSize outer);

// The outer rectangle `outer` brought within `area`: no larger than the area, and moved in
// as little as needed so that no edge lies outside it.
QRect fittedInto(const QRect &area, const QRect &outer);

// Keeps every window of the application within the available area of its screen as it
// opens: one larger than the area (a window drawn for 640 x 480 at a desktop scale of 200 %,
// say) is made as large as the area at most and moved wholly into it. A window that fits
// keeps its place; what the user does with an open window stays as it is. Call once, after
// the application object exists.
void keepWindowsWithinScreen();
