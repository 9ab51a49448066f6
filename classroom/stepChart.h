// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSummary.h"

#include <QWidget>

// The class window's chart of the steps: average attempts and share of help per step.
class StepChart : public QWidget
{
    Q_OBJECT

public:
    explicit StepChart(QWidget *parent = nullptr);
    void setStats(const std::array<StepStats, StepCount> &stats);
    QSize sizeHint() const override { return {520, 260}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<StepStats, StepCount> m_stats{};
};
