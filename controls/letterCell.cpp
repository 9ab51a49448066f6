#include "controls/letterCell.h"

#include "controls/accessibility.h"

#include <QKeyEvent>

QValidator::State TCapitalsValidator::validate(QString &input, int &) const
{
    for (QChar &c : input) {
        if (c.isSurrogate()) return Invalid;
        // Some capitals are two characters (ß becomes SS): such a letter stays as typed.
        const QString capital = QString(c).toUpper();
        if (capital.size() == 1) c = capital.front();
    }
    return Acceptable;
}

TLetterCell::TLetterCell(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(1);
    setValidator(new TCapitalsValidator(this));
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

quint16 TLetterCell::virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return quint16(qtKey); // the classic codes of letters and digits are their ASCII capitals
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return quint16(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

void TLetterCell::keyPressEvent(QKeyEvent *event)
{
    // The page's handler first; it may move the focus, yet the key still edits this cell.
    emit keyDown(virtualKey(event->key()), event->modifiers());
    QLineEdit::keyPressEvent(event);
}
