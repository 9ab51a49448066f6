// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classAnswers.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

// The teacher's table: one row per pupil (PupilRow). A new reading changes only what
// changed: rows whose content differs are told with dataChanged, new pupils are inserted,
// pupils gone are removed; a reading with nothing new costs a comparison per row.
class ClassTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The model's columns; the window shows Variant where the class PDF has it
    // (VariantColumn), once a run has a variant.
    enum Column { Pupil, Step, Attempts, Help, Pattern, Time, Mark, State, Variant, ColumnCount };
    // The value a column sorts by (numbers where the column shows numbers).
    static constexpr int SortRole = Qt::UserRole;
    // True for a pupil who needs help.
    static constexpr int NeedsHelpRole = Qt::UserRole + 1;
    // How much: PupilRow::urgency().
    static constexpr int UrgencyRole = Qt::UserRole + 2;

    explicit ClassTableModel(QObject *parent = nullptr);

    // What changed: rows told changed, inserted, removed.
    struct Update {
        int changed = 0;
        int inserted = 0;
        int removed = 0;
        int pending = 0; // new pupils left for the next call (maxInserted)
    };
    // `changed`, when known, names the pupils whose rows may differ: only they are compared.
    // At most `maxInserted` new pupils are added (0: all); the rest wait for the next call.
    // `sameKeys`, when the reading has the very pupils of the last one, gives each pupil's
    // place in `rows`: then only the changed rows are looked at, nothing else.
    Update setRows(const QList<PupilRow> &rows, const QSet<QString> *changed = nullptr,
                   int maxInserted = 0, const QHash<QString, qsizetype> *sameKeys = nullptr);
    const QList<PupilRow> &rows() const { return m_rows; }
    // The rows shown as not current (the folder fails): their text grey.
    void setDimmed(bool dimmed);
    bool dimmed() const { return m_dimmed; }
    const PupilRow *rowAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static QStringList headings();
    // The text of one cell of a row.
    static QString cellText(const PupilRow &row, int column);

private:
    QList<PupilRow> m_rows;
    bool m_dimmed = false;
    QHash<QString, int> m_index; // key -> row
};

// The table as the teacher sorts and filters it: by any column, and, at a tick, only the
// pupils who need help. Sorted by the need of help at first: who needs it most on top.
class ClassTableFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ClassTableFilter(QObject *parent = nullptr);
    void setNeedsHelpOnly(bool only);
    bool needsHelpOnly() const { return m_needsHelpOnly; }
    // Sort column -1: by the need of help, most first, then by name.

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool inComingOrder(const QModelIndex &left, const QModelIndex &right) const;
    bool m_needsHelpOnly = false;
};
