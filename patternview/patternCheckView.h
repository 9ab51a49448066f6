// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/patternCheck.h"

#include <QWidget>

// The pupil's drawing on the grid with the check laid over it, as large as the widget
// allows, the grid square and centred.
class PatternCheckView : public QWidget
{
    Q_OBJECT

public:
    explicit PatternCheckView(QWidget *parent = nullptr);

    void setCheck(const pattern::PatternCheck &check, int gridCells = GridCells);
    const pattern::PatternCheck &check() const { return m_check; }

    // Where node (column, row) lies in the widget.
    QPointF nodePosition(QPointF node) const;

    QSize sizeHint() const override { return {420, 420}; }
    QSize minimumSizeHint() const override { return {240, 240}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double cellSize() const;

    pattern::PatternCheck m_check;
    int m_gridCells = GridCells;
    QRect m_nodes;
};
