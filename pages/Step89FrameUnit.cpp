#include "pages/Step89FrameUnit.h"

#include "controls/look.h"

namespace
{
constexpr int ListRowHeight = 13;
constexpr int NumberHeight = 13; // the view numbers "1)" … "6)"
} // namespace

TStep89Frame::TStep89Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    for (QComboBox *list : {ui.Answer1ComboBox, ui.Answer2ComboBox, ui.Answer3ComboBox,
                            ui.Answer4ComboBox, ui.Answer5ComboBox, ui.Answer6ComboBox})
        setListRowHeight(list, ListRowHeight);
    for (QLabel *number : {ui.Answer1Label, ui.Answer2Label, ui.Answer3Label, ui.Answer4Label,
                           ui.Answer5Label, ui.Answer6Label})
        setCharacterHeight(number, NumberHeight);
}
