// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "patternview/patternCheckView.h"

#include "pattern/patternPicture.h"

#include <QPainter>

#include <algorithm>

namespace
{
constexpr int Margin = 8;
} // namespace

PatternCheckView::PatternCheckView(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Развёртка ученика с проверкой"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_nodes = QRect(0, 0, m_gridCells + 1, m_gridCells + 1);
}

void PatternCheckView::setCheck(const pattern::PatternCheck &check, int gridCells)
{
    m_check = check;
    m_gridCells = gridCells;
    m_nodes = pattern::shownNodes(check, gridCells);
    update();
}

double PatternCheckView::cellSize() const
{
    const int cells = std::max({m_nodes.width() - 1, m_nodes.height() - 1, 1});
    return std::max(1.0, (std::min(width(), height()) - 2.0 * Margin) / cells);
}

QPointF PatternCheckView::nodePosition(QPointF node) const
{
    const double cell = cellSize();
    const QSizeF picture((m_nodes.width() - 1) * cell, (m_nodes.height() - 1) * cell);
    const QPointF topLeft((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    return topLeft + (node - QPointF(m_nodes.topLeft())) * cell;
}

void PatternCheckView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    pattern::PatternPictureStyle style;
    // The picture's own paper to the widget's edges: its lines read on it whatever the
    // palette, the outline at the edge too.
    painter.fillRect(rect(), style.paper);
    style.cell = cellSize();
    style.thick = std::max(2.0, style.cell / 8);
    style.thin = std::max(1.0, style.cell / 20);
    pattern::paintCheckedPattern(painter, nodePosition(m_nodes.topLeft()), m_nodes, m_check, style,
                                 m_gridCells);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
