#pragma once

#include <QLineEdit>
#include <QValidator>

class QKeyEvent;

// Turns every letter that enters a letter cell into its capital, Cyrillic and Latin
// alike. A character without a one-character capital keeps its case, and half a
// surrogate pair is refused, so a cell never holds more than one character.
class TCapitalsValidator : public QValidator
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
class TLetterCell : public QLineEdit
{
    Q_OBJECT

public:
    explicit TLetterCell(QWidget *parent = nullptr);

    // The direction of the move next requested from this cell: 1 forward, 0 backward.
    int Tag = 0;

    // The virtual-key code of the classic desktop for a key (Backspace 8, Left 0x25,
    // Right 0x27, Delete 0x2E, letters and digits their ASCII capitals …); 0 for a key
    // it has no code for.
    static quint16 virtualKey(int qtKey);

signals:
    // A key went down in this cell; `key` is its virtual-key code (virtualKey), `shift`
    // the modifiers held.
    void keyDown(quint16 key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
