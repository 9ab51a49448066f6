#include "app/AboutFormUnit.h"

#include <QLabel>

namespace
{
// Half of a signed difference, rounded down: -1 / 2 gives -1, not 0.
constexpr int halfDown(int difference)
{
    return difference < 0 && difference % 2 != 0 ? difference / 2 - 1 : difference / 2;
}
} // namespace

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    setFixedSize(size());
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();
}

QPoint aboutFormPosition(const QRect &over, const QSize &window)
{
    return {over.left() + halfDown(over.width() - window.width()),
            over.top() + halfDown(over.height() - window.height())};
}
