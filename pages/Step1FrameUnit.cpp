/*
 * Builds the page of step 1 from its generated form.
 */
#include "pages/Step1FrameUnit.h"

TStep1Frame::TStep1Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
}
