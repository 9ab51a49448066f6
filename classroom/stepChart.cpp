// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/stepChart.h"

#include "classroom/classPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

StepChart::StepChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StepChart"));
    setMinimumSize(360, 200);
    setAccessibleName(QStringLiteral("Трудные шаги: средние попытки и доля подсказок"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(
        QStringLiteral("Щелчок по шагу: ответы класса на этом шаге (стрелки — соседний шаг)"));
}

void StepChart::setChosenStep(int step)
{
    step = step >= 1 && step <= StepCount ? step : 0;
    if (step == m_chosen) return;
    m_chosen = step;
    update();
}

int StepChart::stepAt(QPoint at) const
{
    return stepChartStepAt(QRectF(rect()), QFontMetricsF(font()).height(), at);
}

void StepChart::mousePressEvent(QMouseEvent *event)
{
    const int step = stepAt(event->position().toPoint());
    if (step == 0) return;
    setChosenStep(step);
    emit stepChosen(step);
}

void StepChart::keyPressEvent(QKeyEvent *event)
{
    const int by = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (by == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int step = qBound(1, (m_chosen == 0 ? 1 : m_chosen + by), StepCount);
    setChosenStep(step);
    emit stepChosen(step);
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
    if (m_chosen > 0) {
        const QRectF plot = stepChartPlot(QRectF(rect()), QFontMetricsF(font()).height());
        const double slot = plot.width() / StepCount;
        painter.fillRect(
            QRectF(plot.left() + slot * (m_chosen - 1), rect().top(), slot, rect().height()),
            QColor(225, 235, 250));
    }
    paintStepChart(painter, QRectF(rect()), m_stats);
}
