// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/stepChart.h"

#include "classroom/classPictures.h"

#include <QPainter>

StepChart::StepChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StepChart"));
    setMinimumSize(360, 200);
    setAccessibleName(QStringLiteral("Трудные шаги: средние попытки и доля подсказок"));
}

void StepChart::setStats(const std::array<StepStats, StepCount> &stats)
{
    m_stats = stats;
    update();
}

void StepChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintStepChart(painter, QRectF(rect()), m_stats);
}
