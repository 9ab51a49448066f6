#include "pages/Step6FrameUnit.h"

#include <QPixmap>

TStep6Frame::TStep6Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.QuestionImage->setPixmap(QPixmap(QStringLiteral(":/images/step6_plate.jpg")));

    // The names of the line types beside and under the rows of cells.
    QFont caption(QStringLiteral("MS Sans Serif"));
    caption.setPixelSize(11);
    caption.setBold(true);
    for (QLabel *label : {ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5}) {
        label->setFont(caption);
        label->adjustSize();
    }
    for (QLabel *label : {ui.ALabel, ui.BLabel, ui.CLabel})
        label->adjustSize();
}
