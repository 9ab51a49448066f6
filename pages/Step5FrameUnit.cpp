#include "pages/Step5FrameUnit.h"

TStep5Frame::TStep5Frame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
