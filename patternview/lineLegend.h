// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/patternCheck.h"

#include <QWidget>

// The legend of the check's picture: "Цвета линий:", then each mark's sample drawn as the
// picture draws it, with its name. Painted at the screen's own resolution and measured by
// its font, so that it stays sharp and whole at any scale and text size. A screen reader
// meets it as one picture described in words, never as loose labels.
class LineLegend : public QWidget
{
    Q_OBJECT

public:
    explicit LineLegend(QWidget *parent = nullptr);

    void setShown(pattern::StepMark mark, bool shown);
    bool isShown(pattern::StepMark mark) const { return m_shown.contains(mark); }
    QList<pattern::StepMark> shownMarks() const { return m_shown; }

    // Where the sample of the `row`th mark shown is drawn.
    QRect sampleRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void describe();
    int rowHeight() const;

    QList<pattern::StepMark> m_shown;
};
