/*
 * Adjusts the look and behaviour of drop-down lists and the character height of controls. The list
 * functions are independent and may be called in either order.
 */
#include "pages/choiceControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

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
    // The view does not own its delegate, so the list is made its parent and deletes it.
    list->setItemDelegate(new FixedRowDelegate(height, list));
}

void setCharacterHeight(QWidget *control, int pixels)
{
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

void keepDropDownInStep(QComboBox *list)
{
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list](int index) {
        // Fetched at each change, because setting a new model replaces the selection model.
        QItemSelectionModel *selection = list->view()->selectionModel();
        // An index of -1 means no item is chosen, so no row stays selected.
        if (index < 0)
            selection->clear();
        else
            selection->setCurrentIndex(list->model()->index(index, list->modelColumn()),
                                       QItemSelectionModel::ClearAndSelect);
    });
}
