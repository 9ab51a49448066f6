#include "pages/Step7FrameUnit.h"

#include "controls/look.h"

TStep7Frame::TStep7Frame(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.LeftImage->setPixmap(QPixmap(QStringLiteral(":/images/step7_box.jpg")));
    ui.RightImage->setPixmap(QPixmap(QStringLiteral(":/images/step7_faces.jpg")));
    ui.ArrowUpImage->setPixmap(
        pictureWithTransparentColour(QStringLiteral(":/images/arrow_up.bmp")));
    ui.ArrowRightImage->setPixmap(
        pictureWithTransparentColour(QStringLiteral(":/images/arrow_right.bmp")));
    setTextColour(ui.ViewUpLabel, Qt::red);
    setTextColour(ui.ViewRightLabel, Qt::red);
    for (QLabel *label :
         {ui.ViewUpLabel, ui.Label1, ui.Label2, ui.ViewRightLabel, ui.Label3, ui.Label4})
        label->adjustSize();
}
