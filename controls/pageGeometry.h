// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <functional>

class QScrollArea;
class QWidget;

// Offset that centres `inner` in `outer` on one axis; 0 when the outer is the smaller,
// so an oversized control keeps its top-left corner visible.
constexpr int centredOffset(int outer, int inner)
{
    return outer < inner ? 0 : (outer - inner) / 2;
}

// The page-centring rule: moves `control` to the middle of `page` on both axes.
void centreInPage(const QWidget *page, QWidget *control);

// Scrolls `area` so that the whole of `child` (a widget inside it) is in view, with a
// small margin where there is room. Qt's own ensureWidgetVisible is content with the text
// cursor of a line edit, which leaves a letter cell cut by the area's edge.
void ensureWhollyVisible(QScrollArea *area, QWidget *child);

// Calls `handler` after every size change of `widget` (the frame's resize event).
void onResize(QWidget *widget, std::function<void()> handler);
