// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSummary.h"

#include <QWidget>

// The class window's chart of the steps: average attempts and share of help per step, how
// many reached each and are on it now. A click on a step chooses it (stepChosen); the step
// chosen is marked.
class StepChart : public QWidget
{
    Q_OBJECT

public:
    explicit StepChart(QWidget *parent = nullptr);
    void setStats(const std::array<StepStats, StepCount> &stats);
    // 0: none.
    void setChosenStep(int step);
    int chosenStep() const { return m_chosen; }
    // The step under a point of the widget, 0 for none.
    int stepAt(QPoint at) const;
    QSize sizeHint() const override { return {520, 260}; }

signals:
    void stepChosen(int step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::array<StepStats, StepCount> m_stats{};
    int m_chosen = 0;
};
