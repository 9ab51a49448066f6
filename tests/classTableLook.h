// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QBrush>
#include <QTableView>

// The class window's table as a test reads it: cells by row and column of what the view
// shows (sorted and filtered), with their texts, colours and tool tips.
class TableLook
{
public:
    struct Cell {
        QModelIndex index;
        QString text() const { return index.data().toString(); }
        QString toolTip() const { return index.data(Qt::ToolTipRole).toString(); }
        QBrush background() const { return index.data(Qt::BackgroundRole).value<QBrush>(); }
        QBrush foreground() const { return index.data(Qt::ForegroundRole).value<QBrush>(); }
    };

    explicit TableLook(QTableView *view = nullptr) : m_view(view) {}
    const TableLook *operator->() const { return this; }
    explicit operator bool() const { return m_view; }
    QTableView *view() const { return m_view; }

    int rowCount() const { return m_view->model()->rowCount(); }
    int columnCount() const { return m_view->model()->columnCount(); }
    // A cell; `Cell*` so that tests read as with item views of items.
    const Cell *item(int row, int column) const
    {
        m_cell = Cell{m_view->model()->index(row, column)};
        return &m_cell;
    }
    int rowOf(const QString &pupilShown) const
    {
        for (int r = 0; r < rowCount(); ++r)
            if (item(r, 0)->text() == pupilShown) return r;
        return -1;
    }
    int currentRow() const { return m_view->currentIndex().row(); }
    void selectRow(int row) const { m_view->selectRow(row); }
    QString heading(int column) const
    {
        return m_view->model()->headerData(column, Qt::Horizontal).toString();
    }

private:
    QTableView *m_view = nullptr;
    mutable Cell m_cell;
};
