#include "pages/Step7FrameUnit.h"

TStep7Frame::TStep7Frame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
