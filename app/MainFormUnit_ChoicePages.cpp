// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the handlers of the choice pages: radio buttons on steps 1, 2 and 10, check boxes on
// steps 4 and 9, drop-down lists on steps 5 and 8. Each handler is thin: it finds the page's
// controls, applies one of the rules of answerRules and, on "Далее >", compares the page
// with its answer key before the pass or fail pattern takes over.

#include "app/MainFormUnit.h"
#include "controls/tabOrder.h"
#include "lesson/TheoryFrameUnit.h"
#include "pages/Step1FrameUnit.h"
#include "pages/Step2FrameUnit.h"
#include "pages/Step4FrameUnit.h"
#include "pages/Step5FrameUnit.h"
#include "pages/Step89FrameUnit.h"
#include "pages/StepAFrameUnit.h"
#include "pages/answerRules.h"
#include "pages/answerText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <limits>

using namespace answerRules;

namespace
{
constexpr int Step4Wanted = 2; // boxes to tick on step 4
constexpr int Step9Wanted = 3; // boxes to tick on step 9

// A value no control holds: a key line naming a missing control never holds.
constexpr int NoValue = std::numeric_limits<int>::min();

// The controls of kind T directly inside `scope`, in their numbering (keyboard) order.
template <class T> QList<T *> answerControls(const QWidget *scope)
{
    QList<T *> controls = scope->findChildren<T *>(Qt::FindDirectChildrenOnly);
    std::ranges::stable_sort(controls, {}, [](const T *c) { return tabOrderNumber(c); });
    return controls;
}

// `sender` as an answer control of kind T of `scope`, or nothing: a handler run from the
// catalogue or by a stray sender leaves the page as it is.
template <class T> T *answerSender(QObject *sender, const QWidget *scope)
{
    auto *control = qobject_cast<T *>(sender);
    return control && control->parentWidget() == scope ? control : nullptr;
}

void apply(TMainForm &form, const Outcome &outcome)
{
    form.AnswerMask = outcome.mask;
    QPushButton *next = form.TheoryFrame->nextButton();
    if (outcome.next == NextButton::Enable)
        next->setEnabled(true);
    else if (outcome.next == NextButton::Disable)
        next->setEnabled(false);
}

// What a key line compares on a page judged by its controls: the item number of a list,
// 1 or 0 for a selected or cleared button.
int controlValue(const QWidget *scope, const char *name)
{
    QWidget *control = scope->findChild<QWidget *>(QLatin1String(name));
    if (auto *list = qobject_cast<QComboBox *>(control)) return list->currentIndex();
    if (auto *button = qobject_cast<QAbstractButton *>(control)) return button->isChecked() ? 1 : 0;
    return NoValue;
}

bool controlsMatch(const QWidget *scope, std::span<const KeyEntry> key)
{
    return keyHolds(key, [scope](const char *name) { return controlValue(scope, name); });
}

// A page judged by its mask: the mask must equal the bits of the controls the key wants.
bool maskMatches(quint32 mask, const QWidget *scope, std::span<const KeyEntry> key)
{
    const std::optional<quint32> wanted = keyMask(key, [scope](const char *name) {
        return tabOrderNumber(scope->findChild<QWidget *>(QLatin1String(name)));
    });
    return wanted && *wanted == mask;
}

// --- the answer as given, for the class record -------------------------------------------

// The number (from 1) of the selected button of kind T in `scope`; 0 for none.
template <class T> int chosenNumber(const QWidget *scope)
{
    const QList<T *> buttons = answerControls<T>(scope);
    for (qsizetype b = 0; b < buttons.size(); ++b)
        if (buttons[b]->isChecked()) return int(b + 1);
    return 0;
}

template <class Page> QString questionsGiven(const Page *page)
{
    QList<int> chosen;
    for (const QGroupBox *box : page->questionBoxes())
        chosen << chosenNumber<QRadioButton>(box);
    return answerText::questions(chosen);
}

QString tickedGiven(const QWidget *scope)
{
    QList<int> ticked;
    const QList<QCheckBox *> boxes = answerControls<QCheckBox>(scope);
    for (qsizetype b = 0; b < boxes.size(); ++b)
        if (boxes[b]->isChecked()) ticked << int(b + 1);
    return answerText::ticked(ticked);
}

QString listsGiven(const QWidget *scope)
{
    QStringList picked;
    for (const QComboBox *list : answerControls<QComboBox>(scope))
        picked << (list->currentIndex() < 0 ? QString() : list->currentText());
    return answerText::lists(picked);
}

// Clears a radio button without running its rule: a button of an auto-exclusive group
// refuses to be cleared from code, so the group lets go of it for a moment.
void deselect(QAbstractButton *button)
{
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

// Steps 1 and 2: question `question` (1 to 3) has an answer.
template <class Page> void questionAnswered(TMainForm &form, Page *page, int question)
{
    const std::array boxes = page->questionBoxes();
    apply(form, markAnswered(form.AnswerMask, tabOrderNumber(boxes[question - 1]),
                             fullMask(int(boxes.size()))));
}

template <class Page> void clearQuestions(TMainForm &form, Page *page)
{
    form.AnswerMask = 0;
    for (QGroupBox *box : page->questionBoxes())
        for (QRadioButton *answer : answerControls<QRadioButton>(box))
            deselect(answer);
}

// Steps 5 and 8: the list `sender` of `scope` has had a pick.
void listPicked(TMainForm &form, QObject *sender, const QWidget *scope)
{
    if (QComboBox *list = answerSender<QComboBox>(sender, scope))
        apply(form, markAnswered(form.AnswerMask, tabOrderNumber(list),
                                 fullMask(int(answerControls<QComboBox>(scope).size()))));
}

void clearLists(TMainForm &form, const QWidget *scope)
{
    form.AnswerMask = 0;
    for (QComboBox *list : answerControls<QComboBox>(scope))
        list->setCurrentIndex(-1);
}

// Steps 4 and 9: the box `sender` of `scope` has changed its state.
void boxToggled(TMainForm &form, QObject *sender, const QWidget *scope, int wanted)
{
    if (QCheckBox *box = answerSender<QCheckBox>(sender, scope))
        apply(form, trackTicked(form.AnswerMask, tabOrderNumber(box), box->isChecked(),
                                int(answerControls<QCheckBox>(scope).size()), wanted));
}

// Each box that was ticked runs its rule as it is unticked.
void clearBoxes(TMainForm &form, const QWidget *scope)
{
    form.AnswerMask = 0;
    for (QCheckBox *box : answerControls<QCheckBox>(scope))
        box->setChecked(false);
}
} // namespace

// --- binding ----------------------------------------------------------------------------

void TMainForm::bindChoicePages()
{
    const TTheoryFrame &w = *TheoryFrame;

    // A radio button's rule runs when the pupil selects it, by mouse or keyboard.
    const auto bindRadios = [this](const QWidget *scope, Handler handler) {
        for (QRadioButton *answer : answerControls<QRadioButton>(scope))
            connect(answer, &QAbstractButton::clicked, this,
                    [this, answer, handler] { (this->*handler)(answer); });
    };
    const auto bindQuestions = [&](const auto *page, const std::array<Handler, 3> &handlers) {
        const std::array boxes = page->questionBoxes();
        for (std::size_t k = 0; k < boxes.size(); ++k)
            bindRadios(boxes[k], handlers[k]);
    };
    bindQuestions(w.page<TStep1Frame>(),
                  {&TMainForm::Step1Click1Execute, &TMainForm::Step1Click2Execute,
                   &TMainForm::Step1Click3Execute});
    bindQuestions(w.page<TStep2Frame>(),
                  {&TMainForm::Step2Click1Execute, &TMainForm::Step2Click2Execute,
                   &TMainForm::Step2Click3Execute});
    bindRadios(w.page<TStepAFrame>()->answerPanel(), &TMainForm::StepAClickExecute);

    // A check box's rule runs on every change of its state, also from code.
    const auto bindBoxes = [this](const QWidget *scope, Handler handler) {
        for (QCheckBox *box : answerControls<QCheckBox>(scope))
            connect(box, &QAbstractButton::toggled, this,
                    [this, box, handler] { (this->*handler)(box); });
    };
    bindBoxes(w.page<TStep4Frame>()->answerBox(), &TMainForm::Step4ClickExecute);
    bindBoxes(w.page<TStep89Frame>()->step9Panel(), &TMainForm::Step9ClickExecute);

    // A list's rule runs only on the pupil's pick, never when code sets the selection.
    const auto bindLists = [this](const QWidget *scope, Handler handler) {
        for (QComboBox *list : answerControls<QComboBox>(scope))
            connect(list, &QComboBox::activated, this,
                    [this, list, handler] { (this->*handler)(list); });
    };
    bindLists(w.page<TStep5Frame>()->answerBox(), &TMainForm::Step5ClickExecute);
    bindLists(w.page<TStep89Frame>()->step8Panel(), &TMainForm::Step8ClickExecute);
}

// --- step 1 -----------------------------------------------------------------------------

void TMainForm::Step1Click1Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep1Frame>(), 1);
}
void TMainForm::Step1Click2Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep1Frame>(), 2);
}
void TMainForm::Step1Click3Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep1Frame>(), 3);
}

void TMainForm::Step1ClearFrameExecute(QObject *)
{
    clearQuestions(*this, TheoryFrame->page<TStep1Frame>());
}

void TMainForm::Step1CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const TStep1Frame *page = TheoryFrame->page<TStep1Frame>();
    passOrFail(controlsMatch(page, Step1Key), [page] { return questionsGiven(page); });
}

// --- step 2 -----------------------------------------------------------------------------

void TMainForm::Step2Click1Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep2Frame>(), 1);
}
void TMainForm::Step2Click2Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep2Frame>(), 2);
}
void TMainForm::Step2Click3Execute(QObject *)
{
    questionAnswered(*this, TheoryFrame->page<TStep2Frame>(), 3);
}

void TMainForm::Step2ClearFrameExecute(QObject *)
{
    clearQuestions(*this, TheoryFrame->page<TStep2Frame>());
}

void TMainForm::Step2CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const TStep2Frame *page = TheoryFrame->page<TStep2Frame>();
    passOrFail(controlsMatch(page, Step2Key), [page] { return questionsGiven(page); });
}

// --- step 4 -----------------------------------------------------------------------------

void TMainForm::Step4ClickExecute(QObject *Sender)
{
    boxToggled(*this, Sender, TheoryFrame->page<TStep4Frame>()->answerBox(), Step4Wanted);
}

void TMainForm::Step4ClearFrameExecute(QObject *)
{
    clearBoxes(*this, TheoryFrame->page<TStep4Frame>()->answerBox());
}

void TMainForm::Step4CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const QWidget *scope = TheoryFrame->page<TStep4Frame>()->answerBox();
    passOrFail(maskMatches(AnswerMask, scope, Step4Key), [scope] { return tickedGiven(scope); });
}

// --- step 5 -----------------------------------------------------------------------------

void TMainForm::Step5ClickExecute(QObject *Sender)
{
    listPicked(*this, Sender, TheoryFrame->page<TStep5Frame>()->answerBox());
}

void TMainForm::Step5ClearFrameExecute(QObject *)
{
    clearLists(*this, TheoryFrame->page<TStep5Frame>()->answerBox());
}

void TMainForm::Step5CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const QWidget *scope = TheoryFrame->page<TStep5Frame>()->answerBox();
    passOrFail(controlsMatch(scope, Step5Key), [scope] { return listsGiven(scope); });
}

// --- step 8 -----------------------------------------------------------------------------

void TMainForm::Step8ClickExecute(QObject *Sender)
{
    listPicked(*this, Sender, TheoryFrame->page<TStep89Frame>()->step8Panel());
}

void TMainForm::Step8ClearFrameExecute(QObject *)
{
    clearLists(*this, TheoryFrame->page<TStep89Frame>()->step8Panel());
}

void TMainForm::Step8CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const QWidget *scope = TheoryFrame->page<TStep89Frame>()->step8Panel();
    passOrFail(controlsMatch(scope, Step8Key), [scope] { return listsGiven(scope); });
}

// --- step 9 -----------------------------------------------------------------------------

void TMainForm::Step9ClickExecute(QObject *Sender)
{
    boxToggled(*this, Sender, TheoryFrame->page<TStep89Frame>()->step9Panel(), Step9Wanted);
}

void TMainForm::Step9ClearFrameExecute(QObject *)
{
    clearBoxes(*this, TheoryFrame->page<TStep89Frame>()->step9Panel());
}

void TMainForm::Step9CheckFrameExecute(QObject *)
{
    TheoryFrame->nextButton()->setEnabled(false);
    const QWidget *scope = TheoryFrame->page<TStep89Frame>()->step9Panel();
    passOrFail(maskMatches(AnswerMask, scope, Step9Key), [scope] { return tickedGiven(scope); });
}

// --- step 10 ----------------------------------------------------------------------------

void TMainForm::StepAClickExecute(QObject *Sender)
{
    if (auto *answer =
            answerSender<QRadioButton>(Sender, TheoryFrame->page<TStepAFrame>()->answerPanel()))
        apply(*this, chooseOne(AnswerMask, tabOrderNumber(answer)));
}

void TMainForm::StepAClearFrameExecute(QObject *)
{
    AnswerMask = 0;
    for (QRadioButton *answer :
         answerControls<QRadioButton>(TheoryFrame->page<TStepAFrame>()->answerPanel()))
        deselect(answer);
}

void TMainForm::StepACheckFrameExecute(QObject *)
{
    // "Далее >" stays available: pressing it again with nothing chosen is one more wrong answer.
    TheoryFrame->helpButton()->setEnabled(false);
    TheoryFrame->nextButton()->setEnabled(true);
    const QWidget *scope = TheoryFrame->page<TStepAFrame>()->answerPanel();
    passOrFail(maskMatches(AnswerMask, scope, StepAKey),
               [scope] { return answerText::chosen(chosenNumber<QRadioButton>(scope)); });
}
