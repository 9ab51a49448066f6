#include "lesson/TheoryFrameUnit.h"

#include "controls/defaultButton.h"
#include "controls/look.h"

namespace
{
constexpr int TaskPanelWidth = 162;
constexpr int TaskTextHeight = 240;
} // namespace

TTheoryFrame::TTheoryFrame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);

    const char *letters = "123456789ABC";
    for (int k = 0; k < 12; ++k) {
        m_panels[k] = findChild<QFrame *>(QStringLiteral("Step%1StatusPanel").arg(letters[k]));
        m_labels[k] = findChild<QLabel *>(QStringLiteral("Step%1StatusLabel").arg(letters[k]));
        m_labels[k]->setBackgroundRole(QPalette::Window);
        QPalette cell = m_labels[k]->palette();
        cell.setColor(QPalette::WindowText, Qt::white);
        m_labels[k]->setPalette(cell);
        resetCell(k + 1);
    }

    ui.TaskImage->setPixmap(pictureWithTransparentColour(QStringLiteral(":/images/title.bmp")));

    QPalette memo = ui.Memo->palette();
    memo.setColor(QPalette::Base, QColor(255, 255, 0));
    memo.setColor(QPalette::Text, QColor(0, 0, 255));
    ui.Memo->setPalette(memo);
    QTextOption centred = ui.Memo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui.Memo->document()->setDefaultTextOption(centred);

    // Widening the window widens the page area only; the task panel keeps its width.
    ui.DesktopVSTaskSplitter->setStretchFactor(0, 1);
    ui.DesktopVSTaskSplitter->setStretchFactor(1, 0);
    ui.DesktopVSTaskSplitter->setSizes({width() - TaskPanelWidth - 3, TaskPanelWidth});
    ui.Splitter1->setStretchFactor(0, 0);
    ui.Splitter1->setStretchFactor(1, 1);
    ui.Splitter1->setSizes({TaskTextHeight, 152});

    new DefaultButtonFilter(this, ui.NextButton);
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
}

QColor TTheoryFrame::cellColour(int step) const
{
    return statusLabel(step)->palette().color(QPalette::Window);
}

void TTheoryFrame::resetCell(int step)
{
    setCellColour(step, palette().color(QPalette::Button));
    statusLabel(step)->clear();
    statusPanel(step)->setFrameShadow(QFrame::Raised);
}

QWidget *TTheoryFrame::page(const QString &name) const
{
    return ui.PageArea->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QList<QWidget *> TTheoryFrame::pages() const
{
    return ui.PageArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}
