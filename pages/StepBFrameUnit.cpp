#include "pages/StepBFrameUnit.h"

TStepBFrame::TStepBFrame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
