// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/letterCells.h"

#include "controls/letterCell.h"
#include "controls/tabOrder.h"

#include <QAbstractButton>

#include <optional>

namespace
{
constexpr quint32 bit(quint8 n)
{
    return 1u << n;
}

template <std::size_t N> constexpr quint32 bits(const std::array<quint8, N> &cells)
{
    quint32 mask = 0;
    for (quint8 n : cells)
        mask |= bit(n);
    return mask;
}

template <std::size_t N> constexpr quint32 bits(const std::array<ExpectedLetter, N> &answer)
{
    quint32 mask = 0;
    for (const ExpectedLetter &e : answer)
        mask |= bit(e.cell);
    return mask;
}

// Step 3: УГОЛЬНИК, КАРАНДАШ, ЛИНЕЙКА.
//   row 1, cells 0-7:   [У] Г О Л [Ь] Н И [К]
//   row 2, cells 8-15:  [К] А [Р] А Н Д А [Ш]
//   row 3, cells 16-22: Л И [Н] Е Й [К] А
constexpr std::array<quint8, 8> Step3Given{0, 4, 7, 8, 10, 15, 18, 21};
constexpr std::array<quint8, 5> Step3Word1{1, 2, 3, 5, 6};
constexpr std::array<quint8, 5> Step3Word2{9, 11, 12, 13, 14};
constexpr std::array<quint8, 5> Step3Word3{16, 17, 19, 20, 22};
// clang-format off
constexpr std::array<ExpectedLetter, 15> Step3Answer{{
    {1, u'Г'}, {9, u'А'}, {2, u'О'}, {11, u'А'}, {3, u'Л'}, {12, u'Н'}, {5, u'Н'}, {13, u'Д'},
    {6, u'И'}, {14, u'А'}, {16, u'Л'}, {20, u'Й'}, {17, u'И'}, {22, u'А'}, {19, u'Е'},
}};
// clang-format on

// Step 6: ВИДИМОГО, РАЗМЕРНЫЕ, ВЫНОСНЫЕ.
//   row 1, cells 0-7:   В И [Д] И М О Г [О]
//   row 2, cells 8-16:  [Р] А З М Е [Р] Н Ы [Е]
//   row 3, cells 17-24: [В] Ы Н О С [Н] Ы Е
constexpr std::array<quint8, 7> Step6Given{2, 7, 8, 13, 16, 17, 22};
constexpr std::array<quint8, 6> Step6Word1{0, 1, 3, 4, 5, 6};
constexpr std::array<quint8, 6> Step6Word2{9, 10, 11, 12, 14, 15};
constexpr std::array<quint8, 6> Step6Word3{18, 19, 20, 21, 23, 24};
// clang-format off
constexpr std::array<ExpectedLetter, 18> Step6Answer{{
    {0, u'В'}, {9, u'А'}, {1, u'И'}, {10, u'З'}, {3, u'И'}, {11, u'М'},
    {4, u'М'}, {12, u'Е'}, {5, u'О'}, {14, u'Н'}, {6, u'Г'}, {15, u'Ы'},
    {18, u'Ы'}, {21, u'С'}, {19, u'Н'}, {23, u'Ы'}, {20, u'О'}, {24, u'Е'},
}};
// clang-format on

constexpr quint32 Step3Complete = 0x5B7A6E;
constexpr quint32 Step6Complete = 0x1BCDE7B;
static_assert((bits(Step3Word1) | bits(Step3Word2) | bits(Step3Word3)) == Step3Complete);
static_assert((bits(Step3Given) | Step3Complete) == bit(23) - 1 &&
              !(bits(Step3Given) & Step3Complete));
static_assert((bits(Step6Word1) | bits(Step6Word2) | bits(Step6Word3)) == Step6Complete);
static_assert((bits(Step6Given) | Step6Complete) == bit(25) - 1 &&
              !(bits(Step6Given) & Step6Complete));
static_assert(bits(Step3Answer) == Step3Complete && bits(Step6Answer) == Step6Complete);

// --- the key table ----------------------------------------------------------------------

enum class Move : quint8 { None, Back, Forward };

struct KeyRule {
    std::optional<GoCharStates> state; // the new navigation state, stored before the move
    Move move;
    bool emptyReached; // the cell reached by the move loses its letter
};

// The navigation state stays as it is.
constexpr std::nullopt_t Keep = std::nullopt;

enum KeyColumn { Backspace, Left, RightEmpty, RightFilled, Delete, NoColumn };

// Rows: the navigation state, in the order of GoCharStates. Columns: Backspace, Left,
// Right in an empty cell, Right in a cell holding a character, Delete.
static_assert(PlainState == 0 && MovingState == 1 && EndState == 2);
// clang-format off
constexpr KeyRule KeyTable[3][5] = {
    /* PlainState */  {{Keep, Move::Back, true},         {MovingState, Move::Back, false}, {MovingState, Move::Forward, false}, {EndState, Move::None, false},       {Keep, Move::None, false}},
    /* MovingState */ {{PlainState, Move::None, false},  {MovingState, Move::Back, false}, {MovingState, Move::Forward, false}, {MovingState, Move::Forward, false}, {PlainState, Move::None, false}},
    /* EndState */    {{PlainState, Move::None, false},  {PlainState, Move::None, false},  {MovingState, Move::Forward, false}, {MovingState, Move::Forward, false}, {Keep, Move::None, false}},
};
// clang-format on

KeyColumn column(quint16 key, bool filled)
{
    switch (key) {
    case VirtualKey::Backspace:
        return Backspace;
    case VirtualKey::Left:
        return Left;
    case VirtualKey::Right:
        return filled ? RightFilled : RightEmpty;
    case VirtualKey::Delete:
        return Delete;
    default:
        return NoColumn;
    }
}
} // namespace

const LetterPageTable Step3Page{
    .cellCount = 23,
    .givenCells = bits(Step3Given),
    .completeMask = Step3Complete,
    .words = {Step3Word1, Step3Word2, Step3Word3},
    .lastOpenCell = 22,
    .stateFromTypedCell = true,
    .checkDisablesNext = true,
    .answer = Step3Answer,
};

const LetterPageTable Step6Page{
    .cellCount = 25,
    .givenCells = bits(Step6Given),
    .completeMask = Step6Complete,
    .words = {Step6Word1, Step6Word2, Step6Word3},
    .lastOpenCell = 24,
    .stateFromTypedCell = false,
    .checkDisablesNext = false,
    .answer = Step6Answer,
};

LetterCells::LetterCells(const LetterPageTable &table, QWidget *groupBox,
                         QAbstractButton *nextButton, State state)
    : m_table(table), m_groupBox(groupBox), m_next(nextButton), m_state(state)
{
}

LetterCell *LetterCells::cell(int n) const
{
    if (n < 0 || n >= m_table.cellCount) return nullptr;
    const auto cells = m_groupBox->findChildren<LetterCell *>(Qt::FindDirectChildrenOnly);
    for (LetterCell *c : cells)
        if (tabOrderNumber(c) == n) return c;
    return nullptr;
}

int LetterCells::number(const QObject *sender) const
{
    const auto *c = qobject_cast<const LetterCell *>(sender);
    if (!c || c->parentWidget() != m_groupBox) return -1;
    const int n = tabOrderNumber(c);
    return n < m_table.cellCount ? n : -1;
}

void LetterCells::change(QObject *sender)
{
    const int n = number(sender);
    if (n < 0) return;
    auto *c = static_cast<LetterCell *>(sender);
    if (c->text().size() == 1) {
        m_state.answerMask |= bit(quint8(n));
        c->Tag = 1;
        move(c);
        if (m_table.stateFromTypedCell)
            m_state.goCharState = n == m_table.lastOpenCell ? EndState : PlainState;
        if (m_state.answerMask == m_table.completeMask) m_next->setEnabled(true);
    } else {
        m_state.answerMask &= ~bit(quint8(n));
        m_next->setEnabled(false);
    }
}

LetterCell *LetterCells::move(QObject *sender)
{
    const int from = number(sender);
    if (from < 0) return nullptr;
    const bool forward = static_cast<LetterCell *>(sender)->Tag != 0;
    // An unsigned byte: one step below cell 0 is 255, which is no cell.
    quint8 n = quint8(forward ? from + 1 : from - 1);
    while (m_table.isGiven(n))
        n = quint8(forward ? n + 1 : n - 1);
    if (!m_table.isOpen(n)) return nullptr;
    LetterCell *reached = cell(n);
    if (!reached) return nullptr;
    // A cell focused so selects its letter: the next typed letter replaces it.
    reached->setFocus(Qt::TabFocusReason);
    m_state.goCharEdit = reached;
    if (n == m_table.lastOpenCell) m_state.goCharState = EndState;
    return reached;
}

void LetterCells::keyDown(QObject *sender, quint16 key)
{
    if (number(sender) < 0) return;
    auto *c = static_cast<LetterCell *>(sender);
    const KeyColumn col = column(key, !c->text().isEmpty());
    if (col == NoColumn) return;
    // A state outside the three known values reads as the plain one.
    const quint8 state = m_state.goCharState <= EndState ? m_state.goCharState : quint8(PlainState);
    const KeyRule &rule = KeyTable[state][col];
    if (rule.state) m_state.goCharState = *rule.state;
    if (rule.move == Move::None) return;
    c->Tag = rule.move == Move::Forward ? 1 : 0;
    if (move(c) && rule.emptyReached) m_state.goCharEdit->setText(QString());
}

void LetterCells::clearWord(int word)
{
    if (word < 1 || word > 3) return;
    for (quint8 n : m_table.words[word - 1])
        if (LetterCell *c = cell(n))
            c->setText(QString()); // a cell that held a letter runs its change handling
}

void LetterCells::clear()
{
    m_state.answerMask = 0;
    m_state.goCharState = PlainState;
    for (int word = 1; word <= 3; ++word)
        clearWord(word);
}

bool LetterCells::answerIsRight() const
{
    for (const ExpectedLetter &expected : m_table.answer) {
        const LetterCell *c = cell(expected.cell);
        if (!c || c->text() != QString(QChar(expected.letter))) return false;
    }
    return true;
}
