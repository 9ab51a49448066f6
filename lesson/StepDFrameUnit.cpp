// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/StepDFrameUnit.h"

#include "controls/accessibility.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"Panel1", u"Результаты по шагам"},
};
} // namespace

TStepDFrame::TStepDFrame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    for (quint8 k = FirstStep; k <= LastStep; ++k) {
        QFont font = line(k)->font();
        font.setStyleHint(QFont::TypeWriter);
        line(k)->setFont(font);
    }
    applyAccessibleTexts(this, AccessibleTexts);
    updateReading();
}

void TStepDFrame::updateReading()
{
    makeReadableAsOne(m_ui.Panel1, QStringLiteral("Результаты по шагам"));
}

QLabel *TStepDFrame::line(int k) const
{
    return m_ui.Panel1->findChild<QLabel *>(QStringLiteral("Label%1").arg(k));
}
