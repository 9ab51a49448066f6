#include "pages/Step89FrameUnit.h"

TStep89Frame::TStep89Frame(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }
