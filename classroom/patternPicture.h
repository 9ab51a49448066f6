// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSummary.h"

#include <QWidget>

// The class window's picture of the pattern: each line of the key coloured by how many
// pupils missed it or drew it wrongly.
class PatternPicture : public QWidget
{
    Q_OBJECT

public:
    explicit PatternPicture(QWidget *parent = nullptr);
    void setStats(const PatternStats &stats);
    QSize sizeHint() const override { return {360, 300}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PatternStats m_stats;
};
