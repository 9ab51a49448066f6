// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/patternPicture.h"

#include "classroom/classPictures.h"

#include <QPainter>

PatternPicture::PatternPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PatternPicture"));
    setMinimumSize(240, 170);
    setAccessibleName(QStringLiteral("Развёртка: где ошибались"));
}

void PatternPicture::setStats(const PatternStats &stats)
{
    m_stats = stats;
    update();
}

void PatternPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintPatternPicture(painter, QRectF(rect()), m_stats);
}
