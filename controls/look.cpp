// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QStyledItemDelegate>

QPixmap pictureWithTransparentColour(const QString &path)
{
    QImage image(path);
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setCharacterHeight(QWidget *control, int pixels)
{
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

namespace
{
// Keeps the width the style asks for and fixes the height of every row.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    FixedRowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};
} // namespace

void setListRowHeight(QComboBox *list, int height)
{
    list->setItemDelegate(new FixedRowDelegate(height, list));
}

void keepDropDownInStep(QComboBox *list)
{
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list](int index) {
        QItemSelectionModel *selection = list->view()->selectionModel();
        if (index < 0)
            selection->clear();
        else
            selection->setCurrentIndex(list->model()->index(index, list->modelColumn()),
                                       QItemSelectionModel::ClearAndSelect);
    });
}
