// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtGlobal>

#include <array>
#include <span>

class QAbstractButton;
class QObject;
class QWidget;
class LetterCell;

// The letter cells of steps 3 and 6: words written in rows of one-letter cells, some
// letters given, the others typed. One engine serves both pages; a page is described to
// it by one constant table.

// One open cell of the answer and the capital it must hold.
struct ExpectedLetter {
    quint8 cell;
    char16_t letter;
};

struct LetterPageTable {
    quint8 cellCount;     // cells numbered 0 … cellCount-1 along rows 1, 2, 3
    quint32 givenCells;   // bit n: cell n is given (disabled, preset letter)
    quint32 completeMask; // the answer mask once every open cell holds a character
    std::array<std::span<const quint8>, 3> words; // the open cells of words 1, 2, 3
    quint8 lastOpenCell;
    // Step 3 recomputes the navigation state after a typed letter (2 in the last open
    // cell, 0 elsewhere); step 6 keeps what the move left.
    bool stateFromTypedCell;
    // Step 3's check disables "Далее >" before it compares; step 6's leaves it alone.
    bool checkDisablesNext;
    // The comparison order of the check, with the expected capitals.
    std::span<const ExpectedLetter> answer;

    bool isGiven(quint8 n) const { return n < cellCount && n < 32 && (givenCells >> n & 1u); }
    bool isOpen(quint8 n) const { return n < cellCount && !isGiven(n); }
};

extern const LetterPageTable Step3Page;
extern const LetterPageTable Step6Page;

// The navigation state of the cells, shared by the two pages.
enum GoCharStates : quint8 { PlainState = 0, MovingState = 1, EndState = 2 };

// The mechanics of one page, working on the main window's lesson state. A light handle:
// the handlers make one when they need it.
class LetterCells
{
public:
    struct State {
        quint32 &answerMask;
        quint8 &goCharState;
        LetterCell *&goCharEdit;
    };

    LetterCells(const LetterPageTable &table, QWidget *groupBox, QAbstractButton *nextButton,
                State state);

    // The cell with tab order number n in the group box, or none.
    LetterCell *cell(int n) const;
    // Its number: the tab order number within the group box; -1 for anything else.
    int number(const QObject *sender) const;

    // The text of `sender` changed: record it in the answer mask, move on after a
    // character, enable or disable "Далее >".
    void change(QObject *sender);
    // Moves the focus from `sender` one open cell in the direction of its Tag, over the
    // given cells; returns the cell reached, or none past either end.
    LetterCell *move(QObject *sender);
    // A key went down in `sender` (virtual-key code), before the cell's own editing.
    void keyDown(QObject *sender, quint16 key);
    // Empties the open cells of word 1, 2 or 3.
    void clearWord(int word);
    // The page's clear routine.
    void clear();
    // Every open cell holds exactly its expected capital, compared in the table's order.
    bool answerIsRight() const;

private:
    const LetterPageTable &m_table;
    QWidget *m_groupBox;
    QAbstractButton *m_next;
    State m_state;
};
