#include "pages/StepAFrameUnit.h"

#include "controls/look.h"

namespace
{
constexpr int LetterHeight = 16; // the definition letters "A)", "B)", "C)"
} // namespace

TStepAFrame::TStepAFrame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    for (QLabel *letter : {ui.ALabel, ui.BLabel, ui.CLabel})
        setCharacterHeight(letter, LetterHeight);
}
