// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "controls/letterCell.h"

#include "controls/accessibility.h"

#include <QKeyEvent>

QValidator::State CapitalsValidator::validate(QString &input, int &) const
{
    for (QChar &c : input) {
        if (c.isSurrogate()) return Invalid;
        // Some capitals are two characters (ß becomes SS): such a letter stays as typed.
        const QString capital = QString(c).toUpper();
        if (capital.size() == 1) c = capital.front();
    }
    return Acceptable;
}

LetterCell::LetterCell(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(1);
    setValidator(new CapitalsValidator(this));
    QFont letter(QStringLiteral("MS Sans Serif"));
    letter.setPixelSize(13);
    letter.setBold(true);
    setFont(letter);
    setFixedSize(21, 22);
    setLayoutDirection(Qt::LeftToRight);
    // The letter keeps to the middle of the narrow box instead of being pushed to its
    // right border by the line edit's inner margins.
    setAlignment(Qt::AlignCenter);
    setTextMargins(-1, 0, -1, 0);
    // A given letter is part of the answer: readable, though its cell is disabled.
    setReadableDisabledText(this);
}

quint16 LetterCell::virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return quint16(qtKey); // the classic codes of letters and digits are their ASCII capitals
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(VirtualKey::F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VirtualKey::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VirtualKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Return;
    case Qt::Key_Shift:
        return VirtualKey::Shift;
    case Qt::Key_Control:
        return VirtualKey::Control;
    case Qt::Key_Alt:
        return VirtualKey::Alt;
    case Qt::Key_Escape:
        return VirtualKey::Escape;
    case Qt::Key_Space:
        return VirtualKey::Space;
    case Qt::Key_PageUp:
        return VirtualKey::PageUp;
    case Qt::Key_PageDown:
        return VirtualKey::PageDown;
    case Qt::Key_End:
        return VirtualKey::End;
    case Qt::Key_Home:
        return VirtualKey::Home;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_Insert:
        return VirtualKey::Insert;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    default:
        return 0;
    }
}

void LetterCell::keyPressEvent(QKeyEvent *event)
{
    // The page's handler first; it may move the focus, yet the key still edits this cell.
    emit keyDown(virtualKey(event->key()), event->modifiers());
    QLineEdit::keyPressEvent(event);
}
