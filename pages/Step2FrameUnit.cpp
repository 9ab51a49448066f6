#include "pages/Step2FrameUnit.h"

TStep2Frame::TStep2Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
}
