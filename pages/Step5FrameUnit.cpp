// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step5FrameUnit.h"

#include "controls/accessibility.h"

#include "controls/look.h"

namespace
{
constexpr int ListRowHeight = 13;

// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Вопрос: масштаб каждого кубика"},
    {"QuestionImage", u"Пять кубиков",
     u"Пять зелёных кубиков в ряд, слева направо кубики 1, 2, 3, 4 и 5. Средний, кубик 3, "
     u"начерчен в масштабе 1:1. Слева направо кубики всё меньше: кубик 1 самый большой, кубик 2 "
     u"больше среднего, но меньше первого; кубик 4 меньше среднего; кубик 5 самый маленький"},
    {"Cube1ComboBox", u"Кубик 1"},
    {"Cube2ComboBox", u"Кубик 2"},
    {"Cube3Edit", u"Кубик 3"},
    {"Cube4ComboBox", u"Кубик 4"},
    {"Cube5ComboBox", u"Кубик 5"},
};
} // namespace

TStep5Frame::TStep5Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    // The layout names the picture; here it is picked for the screen.
    showPicture(m_ui.QuestionImage, QStringLiteral(":/images/cubes.jpg"));
    for (QComboBox *list :
         {m_ui.Cube1ComboBox, m_ui.Cube2ComboBox, m_ui.Cube4ComboBox, m_ui.Cube5ComboBox}) {
        setListRowHeight(list, ListRowHeight);
        keepDropDownInStep(list);
    }
    applyAccessibleTexts(this, AccessibleTexts);
    setReadableDisabledText(m_ui.Cube3Edit);
}
