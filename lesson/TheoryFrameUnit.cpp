// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/TheoryFrameUnit.h"

#include "controls/accessibility.h"

#include "controls/defaultButton.h"
#include "controls/look.h"
#include "controls/pageGeometry.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace
{
constexpr int TaskPanelWidth = 162;
constexpr int TaskTextHeight = 240;

// What a screen reader announces for the controls of this page.
const AccessibleText AccessibleTexts[] = {
    {"DesktopPanel", u"Страница шага"},     {"PageScrollBox", u"Страница шага"},
    {"TaskPanel", u"Задание шага"},         {"Panel1", u"Задание шага"},
    {"TaskImage", u"Заголовок: Задание"},   {"Memo", u"Задание"},
    {"BottomPanel", u"Кнопки и ход урока"}, {"ProgressBarPanel", u"Ход урока: двенадцать шагов"},
};
} // namespace

TTheoryFrame::TTheoryFrame(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);

    for (int k = 0; k < StepCount; ++k) {
        const QLatin1Char letter(stepLetter(FirstStep + k));
        m_panels[k] = findChild<QFrame *>(QStringLiteral("Step%1StatusPanel").arg(letter));
        m_labels[k] = findChild<QLabel *>(QStringLiteral("Step%1StatusLabel").arg(letter));
        m_labels[k]->setBackgroundRole(QPalette::Window);
        QPalette cell = m_labels[k]->palette();
        cell.setColor(QPalette::WindowText, Qt::white);
        m_labels[k]->setPalette(cell);
        resetCell(k + 1);
    }

    m_ui.TaskImage->setPixmap(
        pictureWithTransparentColour(QStringLiteral(":/images/title.bmp"), devicePixelRatioF()));

    QPalette memo = m_ui.Memo->palette();
    memo.setColor(QPalette::Base, QColor(255, 255, 0));
    memo.setColor(QPalette::Text, QColor(0, 0, 255));
    m_ui.Memo->setPalette(memo);
    QTextOption centred = m_ui.Memo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_ui.Memo->document()->setDefaultTextOption(centred);

    // Widening the window widens the page area only; the task panel keeps its width.
    m_ui.DesktopVSTaskSplitter->setStretchFactor(0, 1);
    m_ui.DesktopVSTaskSplitter->setStretchFactor(1, 0);
    m_ui.DesktopVSTaskSplitter->setSizes({width() - TaskPanelWidth - 3, TaskPanelWidth});
    m_ui.Splitter1->setStretchFactor(0, 0);
    m_ui.Splitter1->setStretchFactor(1, 1);
    m_ui.Splitter1->setSizes({TaskTextHeight, 152});

    new DefaultButtonFilter(this, m_ui.NextButton);
    applyAccessibleTexts(this, AccessibleTexts);

    // Wherever the keyboard or the program moves the focus in a page wider or higher than
    // its area (by Tab, typing or a move of the letter cells), the area scrolls to show the
    // whole control. A page just shown is laid out only once the events are processed, so
    // the area looks again then. A mouse press never scrolls: the page would move under
    // the pointer between the press and the release, and the click would be lost.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !m_ui.PageArea->isAncestorOf(now)) return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
        ensureWhollyVisible(m_ui.PageScrollBox, now);
        QTimer::singleShot(0, this, [this, focused = QPointer<QWidget>(now)] {
            if (focused && focused->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
                ensureWhollyVisible(m_ui.PageScrollBox, focused);
        });
    });
}

void TTheoryFrame::scrollPageToTopLeft()
{
    m_ui.PageScrollBox->horizontalScrollBar()->setValue(0);
    m_ui.PageScrollBox->verticalScrollBar()->setValue(0);
}

QFrame *TTheoryFrame::statusPanel(int step) const
{
    return m_panels[step - 1];
}

QLabel *TTheoryFrame::statusLabel(int step) const
{
    return m_labels[step - 1];
}

void TTheoryFrame::setCellColour(int step, const QColor &colour)
{
    QPalette cell = statusLabel(step)->palette();
    cell.setColor(QPalette::Window, colour);
    statusLabel(step)->setPalette(cell);
    updateCellName(step);
}

QColor TTheoryFrame::cellColour(int step) const
{
    return statusLabel(step)->palette().color(QPalette::Window);
}

void TTheoryFrame::setCellText(int step, const QString &text)
{
    statusLabel(step)->setText(text);
    updateCellName(step);
}

void TTheoryFrame::setCellPassed(int step)
{
    statusPanel(step)->setFrameShadow(QFrame::Sunken);
    updateCellName(step);
}

void TTheoryFrame::resetCell(int step)
{
    setCellColour(step, palette().color(QPalette::Button));
    statusLabel(step)->clear();
    statusPanel(step)->setFrameShadow(QFrame::Raised);
    updateCellName(step);
}

QString TTheoryFrame::cellName(int step, const QString &attempt, bool entered, bool helpUsed,
                               bool passed)
{
    QString name = QStringLiteral("Шаг %1: ").arg(step);
    if (!entered) return name + QStringLiteral("не начат");
    if (passed) {
        name += QStringLiteral("пройден");
        if (!attempt.isEmpty()) name += QStringLiteral(" с %1-й попытки").arg(attempt);
    } else {
        name += QStringLiteral("текущий");
        if (!attempt.isEmpty()) name += QStringLiteral(", попытка %1").arg(attempt);
    }
    if (helpUsed) name += QStringLiteral(", использована подсказка");
    return name;
}

void TTheoryFrame::updateCellName(int step)
{
    const QColor colour = cellColour(step);
    const bool helpUsed = colour == CellRed;
    const bool entered = helpUsed || colour == CellGreen;
    const bool passed = statusPanel(step)->frameShadow() == QFrame::Sunken;
    const QString name = cellName(step, statusLabel(step)->text(), entered, helpUsed, passed);
    if (name == statusLabel(step)->accessibleName()) return;
    statusLabel(step)->setAccessibleName(name);
    // Qt does not tell screen readers of a new name by itself.
    QAccessibleEvent changed(statusLabel(step), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QWidget *TTheoryFrame::page(const QString &name) const
{
    return m_ui.PageArea->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QList<QWidget *> TTheoryFrame::pages() const
{
    return m_ui.PageArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}
