// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "patternview/lineLegend.h"

#include "pattern/patternPicture.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace
{
// Paints a caption with one row under it for each mark shown, and keeps the same rows in words for
// screen readers. setShown() changes m_shown, from which the description, the height and the
// painted rows all follow. Row and sample sizes come from the font, so the size hint and the
// painting agree. The order of this list is the order of the rows.
const QList<pattern::StepMark> AllMarks{pattern::StepMark::Right, pattern::StepMark::Missing,
                                        pattern::StepMark::Extra, pattern::StepMark::WrongKind};
const QString Caption = QStringLiteral("Цвета линий:");
} // namespace

LineLegend::LineLegend(QWidget *parent) : QWidget(parent), m_shown(AllMarks)
{
    setObjectName(QStringLiteral("PatternLegend"));
    setAccessibleName(QStringLiteral("Цвета линий"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    describe();
}

void LineLegend::setShown(pattern::StepMark mark, bool shown)
{
    // Rebuilt from AllMarks instead of appended to, so a mark hidden and shown again returns to
    // its old row.
    QList<pattern::StepMark> marks;
    for (pattern::StepMark m : AllMarks)
        if (m == mark ? shown : m_shown.contains(m)) marks.append(m);
    if (marks == m_shown) return;
    m_shown = marks;
    describe();
    // The height hint counts the rows and the vertical policy is Fixed, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

void LineLegend::describe()
{
    QStringList rows;
    for (pattern::StepMark mark : std::as_const(m_shown))
        rows << pattern::markName(mark) + QStringLiteral(" — ") + pattern::markLook(mark);
    setAccessibleDescription(rows.join(QStringLiteral("; ")));
}

int LineLegend::rowHeight() const
{
    return fontMetrics().height() + std::max(4, fontMetrics().height() / 3);
}

QRect LineLegend::sampleRect(int row) const
{
    // The caption takes the first row, hence row + 1. With rows 20 high, sample 0 starts at y = 21
    // and is 18 high, a pixel clear of its row above and below.
    const int h = rowHeight();
    const int sampleWidth = 3 * fontMetrics().height();
    return QRect(0, h * (row + 1) + 1, sampleWidth, h - 2);
}

QSize LineLegend::sizeHint() const
{
    int width = fontMetrics().horizontalAdvance(Caption);
    const int sampleWidth = 3 * fontMetrics().height();
    // Measures hidden marks too, so the width stays the same when one is switched off.
    for (pattern::StepMark mark : AllMarks)
        width = std::max(width, sampleWidth + fontMetrics().height() / 2 +
                                    fontMetrics().horizontalAdvance(pattern::markName(mark)));
    return {width + 2, rowHeight() * int(m_shown.size() + 1)};
}

void LineLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int h = rowHeight();
    painter.drawText(QRect(0, 0, width(), h), Qt::AlignLeft | Qt::AlignVCenter, Caption);
    const double thick = std::max(2.0, fontMetrics().height() / 6.0);
    for (int row = 0; row < m_shown.size(); ++row) {
        const QRect sample = sampleRect(row);
        painter.save();
        pattern::paintMarkSample(painter, QRectF(sample), m_shown[row], pattern::LineKind::Contour,
                                 thick, std::max(1.0, thick / 3));
        painter.restore();
        painter.setPen(palette().color(QPalette::WindowText));
        // One pixel up undoes sampleRect()'s inset, which centres the name on the whole row.
        painter.drawText(
            QRect(sample.right() + fontMetrics().height() / 2, sample.top() - 1, width(), h),
            Qt::AlignLeft | Qt::AlignVCenter, pattern::markName(m_shown[row]));
    }
}

void LineLegend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateGeometry();
}
