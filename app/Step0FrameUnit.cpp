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
     u"Слева - образцы линий чертежа и наглядное изображение открытой коробочки с размерами 60, 50 "
     u"и 15; справа - развёртка коробочки 90 на 90 с линиями сгиба и размерами"},
    {"BottomPanel", u"Начало урока"},
    {"InformationMemo", u"Пояснение"},
};
} // namespace

TStep0Frame::TStep0Frame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);

    QPalette memoPalette = m_ui.InformationMemo->palette();
    memoPalette.setColor(QPalette::Base, palette().color(QPalette::Button));
    memoPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    m_ui.InformationMemo->setPalette(memoPalette);
    // The note is laid out once, at the width it is shown at: it takes its options and its
    // place inside the panel's bevel (as the page is designed) before its text.
    QTextOption centred = m_ui.InformationMemo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_ui.InformationMemo->document()->setDefaultTextOption(centred);
    const int bevel = m_ui.BottomPanel->frameWidth();
    m_ui.InformationMemo->setGeometry(bevel, bevel, width() - 2 * bevel, InformationMemoHeight);
    // The trailing spaces of the first two lines belong to the note.
    m_ui.InformationMemo->setPlainText(
        QStringLiteral("Прежде чем мы перейдем к решению главной задачи, построению \n"
                       "развертки, нам надо пройти несколько уровней, чтобы достичь главной \n"
                       "задачи, построить развертку. Ознакомься с чертежом на левой панели\n"
                       "и затем нажми на кнопку \"Начать обучение\""));

    // The note is docked to the top of the bottom panel, inside its bevel, and follows its
    // width; the button keeps its place below it.
    onResize(m_ui.BottomPanel, [this] {
        const QRect inside = m_ui.BottomPanel->contentsRect();
        m_ui.InformationMemo->setGeometry(inside.left(), inside.top(), inside.width(),
                                          InformationMemoHeight);
    });

    new DefaultButtonFilter(this, m_ui.StartButton);
    applyAccessibleTexts(this, AccessibleTexts);
    // The drawing's own picture until a variant is shown: as it always was, and no painting
    // of a drawing (and loading of its face) before the window is first on screen.
    showPicture(m_ui.Step0Image, QStringLiteral(":/images/intro.jpg"));
    m_description = m_ui.Step0Image->accessibleDescription();
}

void TStep0Frame::showTray(const pattern::TraySizes &sizes, const QString &description)
{
    // Painted anew when the page is shown or moves to a screen of another pixel ratio.
    if (!m_tray) m_ui.Step0Image->installEventFilter(this);
    m_tray = sizes;
    m_ui.Step0Image->setAccessibleDescription(description.isEmpty() ? m_description : description);
    paintTray();
}

void TStep0Frame::paintTray()
{
    const qreal ratio = m_ui.Step0Image->devicePixelRatioF();
    m_ui.Step0Image->setPixmap(QPixmap::fromImage(pattern::trayPicture(*m_tray, ratio)));
}

bool TStep0Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tray && watched == m_ui.Step0Image &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) &&
        m_ui.Step0Image->pixmap().devicePixelRatio() != m_ui.Step0Image->devicePixelRatioF())
        paintTray();
    return QWidget::eventFilter(watched, event);
}
