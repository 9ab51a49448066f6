#include "pages/StepAFrameUnit.h"

TStepAFrame::TStepAFrame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
