// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/Step0FrameUnit.h"

#include "controls/accessibility.h"
#include "controls/look.h"

#include "controls/defaultButton.h"
#include "controls/pageGeometry.h"
#include "pattern/trayPicture.h"

#include <QEvent>

namespace
{
constexpr int InformationMemoHeight = 72;

// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"Step0GroupBox", u"Чертёж"},
    {"Step0ScrollBox", u"Чертёж"},
    {"Step0Image", u"Чертёж коробочки",
     u"Слева - образцы линий чертежа и наглядное изображение открытой коробочки с размерами 50, 80 "
     u"и 15; справа - развёртка коробочки 90 на 90 с линиями сгиба и размерами"},
    {"BottomPanel", u"Начало урока"},
    {"InformationMemo", u"Пояснение"},
};
} // namespace

TStep0Frame::TStep0Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);

    QPalette memoPalette = ui.InformationMemo->palette();
    memoPalette.setColor(QPalette::Base, palette().color(QPalette::Button));
    memoPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    ui.InformationMemo->setPalette(memoPalette);
    // The note is laid out once, at the width it is shown at: it takes its options and its
    // place inside the panel's bevel (as the page is designed) before its text.
    QTextOption centred = ui.InformationMemo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    ui.InformationMemo->document()->setDefaultTextOption(centred);
    const int bevel = ui.BottomPanel->frameWidth();
    ui.InformationMemo->setGeometry(bevel, bevel, width() - 2 * bevel, InformationMemoHeight);
    // The trailing spaces of the first two lines belong to the note.
    ui.InformationMemo->setPlainText(
        QStringLiteral("Прежде чем мы перейдем к решению главной задачи, построению \n"
                       "развертки, нам надо пройти несколько уровней, чтобы достичь главной \n"
                       "задачи, построить развертку. Ознакомься с чертежом на левой панели\n"
                       "и затем нажми на кнопку \"Начать обучение\""));

    // The note is docked to the top of the bottom panel, inside its bevel, and follows its
    // width; the button keeps its place below it.
    onResize(ui.BottomPanel, [this] {
        const QRect inside = ui.BottomPanel->contentsRect();
        ui.InformationMemo->setGeometry(inside.left(), inside.top(), inside.width(),
                                        InformationMemoHeight);
    });

    new DefaultButtonFilter(this, ui.StartButton);
    applyAccessibleTexts(this, AccessibleTexts);
    m_description = ui.Step0Image->accessibleDescription();
    // Painted anew when the page is shown or moves to a screen of another pixel ratio.
    ui.Step0Image->installEventFilter(this);
    paintTray();
}

void TStep0Frame::showTray(const pattern::TraySizes &sizes, const QString &description)
{
    m_tray = sizes;
    ui.Step0Image->setAccessibleDescription(description.isEmpty() ? m_description : description);
    paintTray();
}

void TStep0Frame::paintTray()
{
    const qreal ratio = ui.Step0Image->devicePixelRatioF();
    ui.Step0Image->setPixmap(QPixmap::fromImage(pattern::trayPicture(m_tray, ratio)));
}

bool TStep0Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.Step0Image &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) &&
        ui.Step0Image->pixmap().devicePixelRatio() != ui.Step0Image->devicePixelRatioF())
        paintTray();
    return QWidget::eventFilter(watched, event);
}
