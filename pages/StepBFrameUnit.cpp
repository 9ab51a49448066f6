// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/StepBFrameUnit.h"

#include "controls/accessibility.h"

#include "controls/look.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"TechnologyGroupBox", u"Прочитай правила"},
    {"AttentionImage", u"Внимание"},
};
} // namespace

TStepBFrame::TStepBFrame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    // The sign is handed over with the widget's device pixel ratio as it stands during
    // construction.
    m_ui.AttentionImage->setPixmap(pictureWithTransparentColour(
        QStringLiteral(":/images/attention.bmp"), devicePixelRatioF()));
    setTextColour(m_ui.String0Label, Qt::red);
    // String0Label is left out, as it has just been made red.
    for (QLabel *rule :
         {m_ui.String1Label, m_ui.String2Label, m_ui.String3Label, m_ui.String4Label})
        setTextColour(rule, Qt::blue);
    // All five labels are fitted to their text, the red one included.
    for (QLabel *label : {m_ui.String0Label, m_ui.String1Label, m_ui.String2Label,
                          m_ui.String3Label, m_ui.String4Label})
        label->adjustSize();
    applyAccessibleTexts(this, AccessibleTexts);
    // This wording is separate from the longer one AccessibleTexts gives the same box.
    makeReadableAsOne(m_ui.TechnologyGroupBox, QStringLiteral("Правила"));
}
