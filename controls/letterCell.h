// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QLineEdit>
#include <QValidator>

class QKeyEvent;

// The virtual-key codes of the classic desktop that the letter cells report and the
// letter-cell engine reads. Letters and digits have their ASCII capitals as codes, F1 to
// F24 follow F1 one by one.
namespace VirtualKey
{
inline constexpr quint16 Backspace = 0x08;
inline constexpr quint16 Tab = 0x09;
inline constexpr quint16 Return = 0x0D;
inline constexpr quint16 Shift = 0x10;
inline constexpr quint16 Control = 0x11;
inline constexpr quint16 Alt = 0x12;
inline constexpr quint16 Escape = 0x1B;
inline constexpr quint16 Space = 0x20;
inline constexpr quint16 PageUp = 0x21;
inline constexpr quint16 PageDown = 0x22;
inline constexpr quint16 End = 0x23;
inline constexpr quint16 Home = 0x24;
inline constexpr quint16 Left = 0x25;
inline constexpr quint16 Up = 0x26;
inline constexpr quint16 Right = 0x27;
inline constexpr quint16 Down = 0x28;
inline constexpr quint16 Insert = 0x2D;
inline constexpr quint16 Delete = 0x2E;
inline constexpr quint16 F1 = 0x70;
} // namespace VirtualKey

// Turns every letter that enters a letter cell into its capital, Cyrillic and Latin
// alike. A character without a one-character capital keeps its case, and half a
// surrogate pair is refused, so a cell never holds more than one character.
class CapitalsValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// One cell of a letter-cell word: at most one character, typed letters shown as
// capitals, a fixed 21 x 22 box in bold 13-pixel "MS Sans Serif".
//
// The page's key handler (signal keyDown) runs before the cell's own editing, and the
// cell edits its own text afterwards even when the handler has moved the focus to
// another cell. A cell that gains the focus by Tab or from the program
// (Qt::TabFocusReason) selects its letter, so a typed letter replaces it; a mouse click
// selects nothing, and a filled cell without a selection takes no further character.
class LetterCell : public QLineEdit
{
    Q_OBJECT

public:
    explicit LetterCell(QWidget *parent = nullptr);

    // The direction of the move next requested from this cell: 1 forward, 0 backward.
    int Tag = 0;

    // The virtual-key code (VirtualKey) of a Qt key; 0 for a key it has no code for.
    static quint16 virtualKey(int qtKey);

signals:
    // A key went down in this cell; `key` is its virtual-key code (virtualKey), `shift`
    // the modifiers held.
    void keyDown(quint16 key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
