// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step6FrameUnit.h"

#include "controls/accessibility.h"
#include "controls/look.h"

#include <QPixmap>

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"QuestionPanel", u"Чертёж и вопрос"},
    {"QuestionImage", u"Чертёж пластины с отверстием",
     u"Пластина с круглым отверстием в трёх видах: а - главный вид, б - вид сбоку, в - вид сверху. "
     u"Выноска 1 указывает на толстый сплошной контур вида а; 2 - на тонкую линию, что отходит "
     u"вниз от угла вида а; 3 - на линию размера 50; 4 - на штрихпунктирную линию через центр "
     u"отверстия; 5 - на штриховую линию вида в"},
    {"PicturePanel", u"Обозначения видов"},
    {"QuestionGroupBox", u"Впиши названия линий, соответствующих чертежу"},
    {"ClearWord1Button", u"Сброс 1-го слова"},
    {"ClearWord2Button", u"Сброс 2-го слова"},
    {"ClearWord3Button", u"Сброс 3-го слова"},
};
} // namespace

TStep6Frame::TStep6Frame(QWidget *parent) : QWidget(parent)
{
    // setupUi() creates the widgets, so the m_ui pointers used below are valid only after it.
    m_ui.setupUi(this);
    showPicture(m_ui.QuestionImage, QStringLiteral(":/images/step6_plate.jpg"));

    // The names of the line types beside and under the rows of cells.
    QFont caption(QStringLiteral("MS Sans Serif"));
    // A size in pixels keeps the captions at 11 pixels whatever the font DPI; a point size would
    // scale with it.
    caption.setPixelSize(11);
    caption.setBold(true);
    for (QLabel *label : {m_ui.Label1, m_ui.Label2, m_ui.Label3, m_ui.Label4, m_ui.Label5}) {
        label->setFont(caption);
        // adjustSize() measures the text in the label's current font, so it has to follow
        // setFont(); the other way round the label would keep a size fitted to the form's font.
        label->adjustSize();
    }
    // These three keep the font from the form and are only fitted to their text.
    for (QLabel *label : {m_ui.ALabel, m_ui.BLabel, m_ui.CLabel})
        label->adjustSize();
    applyAccessibleTexts(this, AccessibleTexts);
    nameLetterCells(m_ui.QuestionGroupBox);
}
