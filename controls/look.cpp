// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace
{
// The double-size version of the picture at `path`, if there is one.
QImage doubleSizeVersion(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? path : path.left(dot);
    for (const char *suffix : {".png", ".jpg", ".bmp"}) {
        const QString name = stem + QLatin1String("@2x") + QLatin1String(suffix);
        if (QFile::exists(name)) return QImage(name);
    }
    return {};
}

// Where the double-size version is used, it is brought to exactly `ratio` times the size of
// `natural` and marked with that ratio.
QImage atRatio(QImage sharp, QSize natural, qreal ratio)
{
    const QSize wanted = (QSizeF(natural) * ratio).toSize();
    if (sharp.size() != wanted)
        sharp = sharp.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sharp.setDevicePixelRatio(ratio);
    return sharp;
}

// Makes the colour of the lower-left pixel of `image` transparent.
QImage keyedOut(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent) line[x] = 0;
    }
    return image;
}
} // namespace

QPixmap lessonPicture(const QString &path, qreal ratio)
{
    const QImage natural(path);
    if (ratio <= 1.0 || natural.isNull()) return QPixmap::fromImage(natural);
    const QImage sharp = doubleSizeVersion(path);
    if (sharp.isNull()) return QPixmap::fromImage(natural);
    return QPixmap::fromImage(atRatio(sharp, natural.size(), ratio));
}

void showPicture(QLabel *label, const QString &path)
{
    label->setPixmap(lessonPicture(path, label->devicePixelRatioF()));
}

QPixmap pictureWithTransparentColour(const QString &path, qreal ratio)
{
    const QImage natural(path);
    if (natural.isNull()) return {};
    const QImage sharp = ratio > 1.0 ? doubleSizeVersion(path) : QImage();
    if (sharp.isNull()) return QPixmap::fromImage(keyedOut(natural));
    // Keyed before it is brought to size, so that no edge blended with the key colour
    // stays behind as a pale seam.
    return QPixmap::fromImage(atRatio(keyedOut(sharp), natural.size(), ratio));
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
