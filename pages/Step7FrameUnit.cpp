// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/Step7FrameUnit.h"

#include "controls/accessibility.h"

#include "controls/look.h"

namespace
{
// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"TheoryGroupBox", u"Изучи чертеж и затем нажми кнопку Далее"},
    {"LeftImage", u"Коробочка и шесть направлений взгляда",
     u"Открытая коробочка без крышки и шесть пронумерованных стрелок: 1 - спереди, 2 - сверху, 3 - "
     u"слева, 4 - справа, 5 - снизу, 6 - сзади"},
    {"RightImage", u"Проекции коробочки",
     u"Та же коробочка и её шесть граней, разложенные вокруг неё и пронумерованные так же"},
    {"UpPanel", u"Виды"},
    {"ArrowUpImage", u"Стрелка к рисунку слева"},
    {"DownPanel", u"Проекции коробочки"},
    {"ArrowRightImage", u"Стрелка к рисунку справа"},
};
} // namespace

TStep7Frame::TStep7Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    // The pictures and colours go onto labels that setupUi() has just created, so none of this can
    // move above it.
    showPicture(m_ui.LeftImage, QStringLiteral(":/images/step7_box.jpg"));
    showPicture(m_ui.RightImage, QStringLiteral(":/images/step7_faces.jpg"));
    // The arrows are handed over with the widget's device pixel ratio as it stands during
    // construction.
    m_ui.ArrowUpImage->setPixmap(
        pictureWithTransparentColour(QStringLiteral(":/images/arrow_up.bmp"), devicePixelRatioF()));
    m_ui.ArrowRightImage->setPixmap(pictureWithTransparentColour(
        QStringLiteral(":/images/arrow_right.bmp"), devicePixelRatioF()));
    setTextColour(m_ui.ViewUpLabel, Qt::red);
    setTextColour(m_ui.ViewRightLabel, Qt::red);
    // Each label is resized to the size hint of its text in its current font; its top left corner
    // stays where the form put it.
    for (QLabel *label : {m_ui.ViewUpLabel, m_ui.Label1, m_ui.Label2, m_ui.ViewRightLabel,
                          m_ui.Label3, m_ui.Label4})
        label->adjustSize();
    applyAccessibleTexts(this, AccessibleTexts);
    // The two names repeat the wording that AccessibleTexts gives UpPanel and DownPanel, so a
    // change of wording has to be made in both places.
    makeReadableAsOne(m_ui.UpPanel, QStringLiteral("Виды"));
    makeReadableAsOne(m_ui.DownPanel, QStringLiteral("Проекции коробочки"));
}
