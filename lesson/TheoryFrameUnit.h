// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "ui_TheoryFrame.h"

#include <QColor>
#include <QWidget>

#include <tuple>

// The lesson workspace: the page area with the pages of every step, the task panel, the
// progress strip of twelve status cells and the buttons "Далее >" and "Подсказка".
// It has no behaviour of its own: the main window's handlers set its cells, buttons,
// task text and pages.
class TTheoryFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TTheoryFrame(QWidget *parent = nullptr);

    // Cell colours of the progress strip.
    static inline const QColor CellGreen{0, 128, 0};
    static inline const QColor CellRed{255, 0, 0};

    // The status cell of a step, 1 to 12.
    QFrame *statusPanel(int step) const;
    QLabel *statusLabel(int step) const;

    // Every change of a cell goes through these, so that its accessible name always
    // says what the cell shows.
    void setCellColour(int step, const QColor &colour);
    QColor cellColour(int step) const;
    void setCellText(int step, const QString &text);
    // The step is passed: the cell's bevel sinks.
    void setCellPassed(int step);
    // A cell not yet entered: button face, raised, empty.
    void resetCell(int step);

    // What a screen reader announces for a cell: "Шаг 3: пройден с 2-й попытки,
    // использована подсказка", "Шаг 5: текущий, попытка 1", "Шаг 9: не начат".
    // `attempt` is the cell's text, empty on a step without a question.
    static QString cellName(int step, const QString &attempt, bool entered, bool helpUsed,
                            bool passed);

    // Scrolls the page area to its top left corner, as every page is entered.
    void scrollPageToTopLeft();

    // The page named `name` in the page area, e.g. "Step89Frame".
    QWidget *page(const QString &name) const;
    QList<QWidget *> pages() const;
    // The page of one type: page<TStep1Frame>(), page<TFrame2>() (the board),
    // page<TStepDFrame>() (the results).
    template <class Page> Page *page() const;

    QPushButton *nextButton() const { return m_ui.NextButton; }
    QPushButton *helpButton() const { return m_ui.HelpButton; }
    // The task text of the current step.
    QPlainTextEdit *taskMemo() const { return m_ui.Memo; }

private:
    void updateCellName(int step);

    Ui::TTheoryFrame m_ui;

    QFrame *m_panels[StepCount] = {};
    QLabel *m_labels[StepCount] = {};
};

template <class Page> Page *TTheoryFrame::page() const
{
    const std::tuple pages{m_ui.Step1Frame, m_ui.Step2Frame, m_ui.Step3Frame, m_ui.Step4Frame,
                           m_ui.Step5Frame, m_ui.Step6Frame, m_ui.Step7Frame, m_ui.Step89Frame,
                           m_ui.StepAFrame, m_ui.StepBFrame, m_ui.StepCFrame, m_ui.StepDFrame};
    return std::get<Page *>(pages);
}
