#include "pages/Step5FrameUnit.h"

#include "controls/look.h"

namespace
{
constexpr int ListRowHeight = 13;
} // namespace

TStep5Frame::TStep5Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    for (QComboBox *list : {ui.Cube1ComboBox, ui.Cube2ComboBox, ui.Cube4ComboBox, ui.Cube5ComboBox})
        setListRowHeight(list, ListRowHeight);
}
