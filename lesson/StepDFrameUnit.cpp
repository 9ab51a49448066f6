#include "lesson/StepDFrameUnit.h"

TStepDFrame::TStepDFrame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    for (int k = 1; k <= 12; ++k) {
        QFont font = line(k)->font();
        font.setStyleHint(QFont::TypeWriter);
        line(k)->setFont(font);
    }
}

QLabel *TStepDFrame::line(int k) const
{
    return ui.Panel1->findChild<QLabel *>(QStringLiteral("Label%1").arg(k));
}
