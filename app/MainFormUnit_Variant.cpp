// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the variant of the tray. With no `[lesson] variant=` set the lesson is the
// drawing's own tray, as it always was; a setting that cannot be followed is named on the
// standard error and the drawing's tray used.

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "pattern/trayPicture.h"
#include "pattern/variantCheck.h"

#include <cstdio>

void TMainForm::setUpVariant()
{
    m_variant = pattern::configuredVariant();
    if (!m_variant.problem.isEmpty())
        std::fputs(qPrintable(QStringLiteral("tarvelo: %1\n").arg(m_variant.problem)), stderr);
    if (!m_variant.set) return;
    const pattern::TraySizes tray = lessonTray();
    Step0Frame->showTray(tray, pattern::trayPictureDescription(tray));
}

pattern::PatternCheck TMainForm::checkDrawing(const QList<pattern::Line> &lines) const
{
    if (!m_variant.set) return pattern::checkPattern(lines, GridCells);
    return pattern::checkVariantPattern(lines, m_variant.number, GridCells);
}
