#include "pages/StepBFrameUnit.h"

#include "controls/look.h"

TStepBFrame::TStepBFrame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.AttentionImage->setPixmap(
        pictureWithTransparentColour(QStringLiteral(":/images/attention.bmp")));
    setTextColour(ui.String0Label, Qt::red);
    for (QLabel *rule : {ui.String1Label, ui.String2Label, ui.String3Label, ui.String4Label})
        setTextColour(rule, Qt::blue);
    for (QLabel *label :
         {ui.String0Label, ui.String1Label, ui.String2Label, ui.String3Label, ui.String4Label})
        label->adjustSize();
}
