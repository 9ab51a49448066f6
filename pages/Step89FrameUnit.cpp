// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step89FrameUnit.h"

#include "controls/accessibility.h"

#include "controls/look.h"

namespace
{
// Row height in pixels, shared by the six lists of step 8.
constexpr int ListRowHeight = 13;
constexpr int NumberHeight = 13; // the view numbers "1)" … "6)"

// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionGroupBox", u"Вопрос: шесть видов детали"},
    {"QuestionImage", u"Шесть видов детали",
     u"Шесть пронумерованных видов открытой коробочки, в два ряда по три. Виды 2 и 6 одинаковые: "
     u"квадрат. Остальные четыре вида - низкие широкие прямоугольники той же ширины, что и "
     u"квадрат, с линией вдоль верхнего края. Виды 1 и 5 одинаковые: у их нижних углов ещё по "
     u"одной косой линии. Виды 3 и 4 одинаковые: без косых линий"},
    {"Step8Panel", u"Направление взгляда для каждого вида"},
    {"Step9Panel", u"Направления взгляда"},
    {"Answer1ComboBox", u"Вид 1"},
    {"Answer2ComboBox", u"Вид 2"},
    {"Answer3ComboBox", u"Вид 3"},
    {"Answer4ComboBox", u"Вид 4"},
    {"Answer5ComboBox", u"Вид 5"},
    {"Answer6ComboBox", u"Вид 6"},
};
} // namespace

TStep89Frame::TStep89Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    // The layout names the picture; here it is picked for the screen.
    showPicture(m_ui.QuestionImage, QStringLiteral(":/images/views.jpg"));
    // Each list gets a delegate and a connection of its own, so the six work independently. The
    // connection reacts only to index changes made after this point, not to an index already set
    // by setupUi().
    for (QComboBox *list : {m_ui.Answer1ComboBox, m_ui.Answer2ComboBox, m_ui.Answer3ComboBox,
                            m_ui.Answer4ComboBox, m_ui.Answer5ComboBox, m_ui.Answer6ComboBox}) {
        setListRowHeight(list, ListRowHeight);
        keepDropDownInStep(list);
    }
    // Only the character height changes here; the family and weight of each number's font stay as
    // they were.
    for (QLabel *number : {m_ui.Answer1Label, m_ui.Answer2Label, m_ui.Answer3Label,
                           m_ui.Answer4Label, m_ui.Answer5Label, m_ui.Answer6Label})
        setCharacterHeight(number, NumberHeight);
    // Both panels get their names here, but the constructor shows or hides neither: rows 8 and 9
    // of the step table name the panel shown and the one hidden.
    applyAccessibleTexts(this, AccessibleTexts);
}
