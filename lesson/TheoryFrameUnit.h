#pragma once

#include "ui_TheoryFrame.h"

#include <QColor>
#include <QWidget>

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

    void setCellColour(int step, const QColor &colour);
    QColor cellColour(int step) const;
    // A cell not yet entered: button face, raised, empty.
    void resetCell(int step);

    // The page named `name` in the page area, e.g. "Step89Frame".
    QWidget *page(const QString &name) const;
    QList<QWidget *> pages() const;

    Ui::TTheoryFrame ui;

private:
    QFrame *m_panels[12] = {};
    QLabel *m_labels[12] = {};
};
