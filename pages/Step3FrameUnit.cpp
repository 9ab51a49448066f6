#include "pages/Step3FrameUnit.h"

TStep3Frame::TStep3Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
}
