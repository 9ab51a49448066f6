#include "pages/Step4FrameUnit.h"

TStep4Frame::TStep4Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
}
