#include "pages/Step6FrameUnit.h"

TStep6Frame::TStep6Frame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
