// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classTableModel.h"
#include "classroom/classPdf.h"

#include <QBrush>
#include <QColor>

namespace
{
// Row and cell backgrounds that data() picks under BackgroundRole. They are light because the same
// function puts black or dark grey text on them.
const QColor HelpColour(255, 205, 205);
const QColor IdleColour(255, 240, 180);
const QColor DoubtColour(215, 215, 240);
const QColor SilentColour(225, 228, 235);
const QColor OtherVariantColour(255, 170, 120);
} // namespace

ClassTableModel::ClassTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// headerData() picks from this list by column number, so its order and length must match the
// column enumeration and ColumnCount.
QStringList ClassTableModel::headings()
{
    // The class PDF's columns, the variant last: the view shows it where the PDF has it.
    return classTableHeadings(false) << QStringLiteral("Вариант");
}

// Also gives the sort key of the columns that have no numeric one, so a change of wording here
// changes how those columns sort.
QString ClassTableModel::cellText(const PupilRow &row, int column)
{
    switch (column) {
    case Pupil:
        return row.login.isEmpty() ? row.pupil
                                   : QStringLiteral("%1 (%2)").arg(row.pupil, row.login);
    case Step:
        return row.stepText;
    case Attempts:
        return row.attemptsText;
    case Help:
        return row.helpText;
    case Pattern:
        return row.patternText;
    case Time:
        return durationText(row.seconds);
    case Mark:
        return QString::number(row.mark);
    case State:
        return row.stateText;
    case Variant:
        return row.variantText;
    }
    return {};
}

// Brings the shown rows to `rows` with the smallest signals, so that a view keeps its selection
// and scroll position. With `changed` and `sameKeys` only the named rows are patched; otherwise
// gone pupils are removed, changed ones replaced and new ones appended, in that order. While
// `pending` is above 0, calling again with the same rows inserts the next portion, as their keys
// are still not in m_index.
ClassTableModel::Update ClassTableModel::setRows(const QList<PupilRow> &rows,
                                                 const QSet<QString> *changed, int maxInserted,
                                                 const QHash<QString, qsizetype> *sameKeys)
{
    Update update;
    // The same pupils as shown, and the changed ones named: only they are looked at.
    if (changed && sameKeys && rows.size() == m_rows.size()) {
        for (const QString &key : *changed) {
            const auto at = m_index.constFind(key);
            const auto from = sameKeys->constFind(key);
            // The key must be shown already and `sameKeys` must point at its very row in `rows`.
            // The full pass gets nullptr for `sameKeys`, so it cannot come back into this branch.
            if (at == m_index.cend() || from == sameKeys->cend() || *from >= rows.size() ||
                rows[*from].key != key)
                return setRows(rows, changed, maxInserted, nullptr); // not the same: in full
            if (m_rows[*at] == rows[*from]) continue;
            m_rows[*at] = rows[*from];
            ++update.changed;
            emit dataChanged(index(*at, 0), index(*at, ColumnCount - 1));
        }
        return update;
    }
    QHash<QString, int> wanted;
    wanted.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        wanted.insert(rows[i].key, i);

    // Pupils gone, from the end so that the rows before keep their numbers.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (wanted.contains(m_rows[r].key)) continue;
        beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        endRemoveRows();
        ++update.removed;
    }
    // Each removal shifts the rows after it: with A, B, C shown and A gone, B moves from 1 to 0.
    // The index is rebuilt once here, before the lookups below use it.
    if (update.removed > 0) {
        m_index.clear();
        for (int r = 0; r < m_rows.size(); ++r)
            m_index.insert(m_rows[r].key, r);
    }

    // Changed rows, told in runs of neighbours.
    int first = -1, last = -1;
    // Sends one signal for the rows first to last and starts afresh; does nothing when no run is
    // open. Changed rows 2, 3, 4 and 7 give two signals, 2 to 4 and 7.
    const auto flush = [&] {
        if (first < 0) return;
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
        first = last = -1;
    };
    // Pointers into `rows`, good only for this call, while the caller's list stays as it is.
    QList<const PupilRow *> fresh;
    for (const PupilRow &row : rows) {
        const auto at = m_index.constFind(row.key);
        if (at == m_index.cend()) {
            fresh << &row;
            continue;
        }
        const int r = *at;
        // With `changed` given, a row it does not name keeps its shown content even if the new one
        // differs.
        if ((changed && !changed->contains(row.key)) || m_rows[r] == row) continue;
        m_rows[r] = row;
        ++update.changed;
        // A run grows only downwards by one: rows arriving as 4, then 3, are told separately.
        if (first >= 0 && r == last + 1) {
            last = r;
        } else {
            flush();
            first = last = r;
        }
    }
    flush();

    if (!fresh.isEmpty()) {
        // A limit of 0 or less means no limit. With 50 new pupils and a limit of 20, 20 are
        // inserted and 30 are pending.
        const qsizetype taken =
            maxInserted > 0 ? qMin(fresh.size(), qsizetype(maxInserted)) : fresh.size();
        const int start = int(m_rows.size());
        beginInsertRows({}, start, start + int(taken) - 1);
        for (const PupilRow *row : fresh.first(taken)) {
            // The size before the append is the number of the row being added; after it, every
            // entry would be one too high.
            m_index.insert(row->key, int(m_rows.size()));
            m_rows << *row;
        }
        endInsertRows();
        update.inserted = int(taken);
        update.pending = int(fresh.size() - taken);
    }
    return update;
}

void ClassTableModel::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed) return;
    m_dimmed = dimmed;
    // With no rows the last index would be row -1. Only the text colour depends on dimming, so
    // only that role is announced.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1),
                         {Qt::ForegroundRole});
}

// The pointer goes into m_rows and holds only until the next setRows; nullptr for a row out of
// range.
const PupilRow *ClassTableModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int ClassTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no row has children, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClassTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ClassTableModel::data(const QModelIndex &index, int role) const
{
    const PupilRow *row = rowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= ColumnCount) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(*row, index.column());
    case Qt::ToolTipRole:
        // Doubt is told in every column; the other tips belong to the state column, where several
        // runs go before the last wrong answer.
        if (!row->doubtText.isEmpty()) return row->doubtText;
        if (index.column() == State && row->runs.size() > 1)
            return QStringLiteral("%1. Уроков: %2; показан последний.")
                .arg(row->stateText)
                .arg(row->runs.size());
        if (index.column() == State && !row->lastAnswer.isEmpty())
            return QStringLiteral("Последний неверный ответ: «%1»").arg(row->lastAnswer);
        return {};
    case Qt::BackgroundRole:
        // A pattern of another variant's sizes: its variant's cell marked.
        if (index.column() == Variant && row->otherVariant) return QBrush(OtherVariantColour);
        // Under doubt blue, wrong answers red, only idle yellow.
        if (row->doubtful) return QBrush(DoubtColour);
        // Doubt and silence both go before the need for help, so such a row is never red or
        // yellow.
        if (row->silent) return QBrush(SilentColour);
        if (!row->needsHelp()) return {};
        // Red needs a wrong answer on the step and a first reason other than inactivity. The
        // prefix must match the wording of the reasons, and a row with wrong answers that needs
        // help must have at least one reason.
        return QBrush(row->wrongOnStep > 0 &&
                              !row->reasons.front().startsWith(QStringLiteral("нет действий"))
                          ? HelpColour
                          : IdleColour);
    case Qt::ForegroundRole:
        // A row coloured here gets its text colour here too: black reads on every one of
        // them, whatever the palette's text colour is (white on a dark palette).
        if (data(index, Qt::BackgroundRole).isValid())
            return QBrush(m_dimmed ? QColor(70, 70, 70) : QColor(Qt::black));
        if (m_dimmed) return QBrush(Qt::darkGray);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Step || index.column() == Pattern || index.column() == Time ||
            index.column() == Mark)
            return int(Qt::AlignCenter);
        return {};
    case SortRole:
        switch (index.column()) {
        case Step:
            return row->step;
        case Pattern:
            // A text that is not a number, such as "—", becomes 0 and sorts together with a score
            // of 0.
            return row->patternText.toInt();
        case Time:
            return row->seconds;
        case Mark:
            return row->mark;
        case State:
            // Who needs help, most first; then who is working; then who has finished.
            return row->needsHelp() ? row->urgency() + 1 : qint64(row->step != ResultsStep);
        default:
            return cellText(*row, index.column());
        }
    case NeedsHelpRole:
        return row->needsHelp();
    case UrgencyRole:
        return row->urgency();
    }
    return {};
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return headings().at(section);
}

ClassTableFilter::ClassTableFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Through this role step, time and mark compare as numbers: 9 comes before 10, which as text
    // would be the other way round.
    setSortRole(ClassTableModel::SortRole);
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

void ClassTableFilter::setNeedsHelpOnly(bool only)
{
    if (only == m_needsHelpOnly) return;
    m_needsHelpOnly = only;
    invalidateFilter();
}

bool ClassTableFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_needsHelpOnly) return true;
    // Column 0 will do, since the model answers this role from the row alone.
    return sourceModel()
        ->index(sourceRow, 0, sourceParent)
        .data(ClassTableModel::NeedsHelpRole)
        .toBool();
}

bool ClassTableFilter::inComingOrder(const QModelIndex &left, const QModelIndex &right) const
{
    // Equal: in the order the pupils came whichever way the column sorts, so that the order
    // is the same at every reading.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

bool ClassTableFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    // Two texts compare by the rules of the locale, and texts it holds equal fall back to the
    // source order. Everything else goes to QVariant's own comparison below.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const int order = a.toString().localeAwareCompare(b.toString());
        if (order != 0) return order < 0;
        return inComingOrder(left, right);
    }
    if (a != b) return QVariant::compare(a, b) == QPartialOrdering::Less;
    return inComingOrder(left, right);
}
