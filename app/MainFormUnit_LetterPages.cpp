// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the handlers of the letter-cell pages (steps 3 and 6): thin calls into the one
// letter-cell engine, each with its page's table.

#include "app/MainFormUnit.h"
#include "controls/letterCell.h"
#include "lesson/TheoryFrameUnit.h"
#include "pages/Step3FrameUnit.h"
#include "pages/Step6FrameUnit.h"
#include "pages/answerText.h"
#include "pages/letterCells.h"

#include <QGroupBox>
#include <QPushButton>

#include <array>

namespace
{
// Built anew for each event and gone once the handler's call ends, so what must last from one
// keystroke to the next has to live in the form. AnswerMask, GoCharState and GoCharEdit are the
// same three members for both letter pages, and the choice pages use AnswerMask too.
LetterCells step3Cells(TMainForm &form)
{
    return {Step3Page,
            form.TheoryFrame->page<TStep3Frame>()->cellBox(),
            form.TheoryFrame->nextButton(),
            {form.AnswerMask, form.GoCharState, form.GoCharEdit}};
}

// Pairs step 6's table with step 6's own cell box; table and box must come from the same page, as
// cells are looked up by the table's numbers.
LetterCells step6Cells(TMainForm &form)
{
    return {Step6Page,
            form.TheoryFrame->page<TStep6Frame>()->cellBox(),
            form.TheoryFrame->nextButton(),
            {form.AnswerMask, form.GoCharState, form.GoCharEdit}};
}

// The check routine of either page: buttons as the page says, the comparison, then the
// pass or fail pattern.
void checkPage(TMainForm &form, const LetterPageTable &table, const LetterCells &cells)
{
    // Done ahead of passOrFail, so that a state the pass or fail pattern gives the button is not
    // overwritten here.
    if (table.checkDisablesNext) form.TheoryFrame->nextButton()->setEnabled(false);
    // The comparison is made before the call, while the answer's text is built only if passOrFail
    // asks for it. The lambda holds references to the table and the cells, so it must not be kept
    // after checkPage returns.
    form.passOrFail(cells.answerIsRight(), [&table, &cells] {
        QStringList words;
        for (const std::span<const quint8> word : table.words) {
            QString letters;
            for (const quint8 n : word) {
                const LetterCell *cell = cells.cell(n);
                // An absent or empty cell still takes its place: cells holding "А", nothing and
                // "Б" give "А_Б", so later letters don't shift.
                letters += cell && !cell->text().isEmpty() ? cell->text() : QStringLiteral("_");
            }
            // An empty table entry adds no word, but a word the pupil left blank is still listed,
            // as underscores.
            if (!word.empty()) words << letters;
        }
        return answerText::letters(words);
    });
}
} // namespace

// To be run once, after the pages exist: a second run would connect every cell and button again,
// and each event would then be handled twice.
void TMainForm::bindLetterPages()
{
    const auto bindPage = [this](const auto *page, Handler change, KeyHandler keyDown,
                                 const std::array<Handler, 3> &clears) {
        // Given cells too: nothing changes them, yet they carry the same bindings.
        const QGroupBox *box = page->cellBox();
        for (LetterCell *cell : box->findChildren<LetterCell *>(Qt::FindDirectChildrenOnly)) {
            // textChanged also fires when code changes the text, so the rule isn't limited to
            // typing.
            connect(cell, &QLineEdit::textChanged, this,
                    [this, cell, change] { (this->*change)(cell); });
            connect(cell, &LetterCell::keyDown, this,
                    [this, cell, keyDown](quint16 key, Qt::KeyboardModifiers shift) {
                        (this->*keyDown)(cell, key, shift);
                    });
        }
        const std::array<QPushButton *, 3> buttons = page->clearButtons();
        // Button k runs handler k, which clears word k + 1: index 0 goes with word 1.
        for (std::size_t k = 0; k < buttons.size(); ++k)
            connect(buttons[k], &QPushButton::clicked, this,
                    [this, button = buttons[k], clear = clears[k]] { (this->*clear)(button); });
    };

    bindPage(TheoryFrame->page<TStep3Frame>(), &TMainForm::Step3ClickExecute,
             &TMainForm::Step3KeyDownExecute,
             {&TMainForm::Step3ClearWord1Execute, &TMainForm::Step3ClearWord2Execute,
              &TMainForm::Step3ClearWord3Execute});
    bindPage(TheoryFrame->page<TStep6Frame>(), &TMainForm::Step6ClickExecute,
             &TMainForm::Step6KeyDownExecute,
             {&TMainForm::Step6ClearWord1Execute, &TMainForm::Step6ClearWord2Execute,
              &TMainForm::Step6ClearWord3Execute});
}

// --- step 3 -----------------------------------------------------------------------------

void TMainForm::Step3ClickExecute(QObject *Sender)
{
    step3Cells(*this).change(Sender);
}
void TMainForm::Step3GoCharExecute(QObject *Sender)
{
    step3Cells(*this).move(Sender);
}
// The modifiers are dropped here: a key pressed with Shift reaches the engine as the key alone.
void TMainForm::Step3KeyDownExecute(QObject *Sender, quint16 Key, Qt::KeyboardModifiers)
{
    step3Cells(*this).keyDown(Sender, Key);
}
void TMainForm::Step3ClearWord1Execute(QObject *)
{
    step3Cells(*this).clearWord(1);
}
void TMainForm::Step3ClearWord2Execute(QObject *)
{
    step3Cells(*this).clearWord(2);
}
void TMainForm::Step3ClearWord3Execute(QObject *)
{
    step3Cells(*this).clearWord(3);
}
void TMainForm::Step3ClearFrameExecute(QObject *)
{
    step3Cells(*this).clear();
}
void TMainForm::Step3CheckFrameExecute(QObject *)
{
    // The temporary cells live until checkPage returns, which covers the references its lambda
    // takes.
    checkPage(*this, Step3Page, step3Cells(*this));
}

// --- step 6 -----------------------------------------------------------------------------

void TMainForm::Step6ClickExecute(QObject *Sender)
{
    step6Cells(*this).change(Sender);
}
void TMainForm::Step6GoCharExecute(QObject *Sender)
{
    step6Cells(*this).move(Sender);
}
void TMainForm::Step6KeyDownExecute(QObject *Sender, quint16 Key, Qt::KeyboardModifiers)
{
    step6Cells(*this).keyDown(Sender, Key);
}
void TMainForm::Step6ClearWord1Execute(QObject *)
{
    step6Cells(*this).clearWord(1);
}
void TMainForm::Step6ClearWord2Execute(QObject *)
{
    step6Cells(*this).clearWord(2);
}
void TMainForm::Step6ClearWord3Execute(QObject *)
{
    step6Cells(*this).clearWord(3);
}
void TMainForm::Step6ClearFrameExecute(QObject *)
{
    step6Cells(*this).clear();
}
void TMainForm::Step6CheckFrameExecute(QObject *)
{
    // The table is named here and again inside step6Cells; both must be the same page's, or the
    // answer would be judged by one table and spelt out by another.
    checkPage(*this, Step6Page, step6Cells(*this));
}
