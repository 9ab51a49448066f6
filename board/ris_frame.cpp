#include "board/ris_frame.h"

TFrame2::TFrame2(QWidget *parent) : QWidget(parent) {}
