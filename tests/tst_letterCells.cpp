// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The letter-cell pages of steps 3 and 6, driven through real key and mouse events on
// the real main window: the cell itself, the moves and the key table, word-clear, the
// clear routine, the checks and the layouts of both pages.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "controls/letterCell.h"
#include "controls/tabOrder.h"
#include "pages/letterCells.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace
{
// The empty pages: every cell in numbering order, rows separated by '|', '_' for an
// empty cell.
const QString Step3Empty = QStringLiteral("У___Ь__К|К_Р____Ш|__Н__К_");
// Same notation, 25 cells: seven given letters at 2, 7, 8, 13, 16, 17 and 22, and 18 open cells.
// The second word has nine letters, so the third row starts at 17 and not at 16 as on the page of
// step 3.
const QString Step6Empty = QStringLiteral("__Д____О|Р____Р__Е|В____Н__");
// The full pages use the same order and bars as the empty ones, so cellTexts can be compared with
// either.
const QString Step3Full = QStringLiteral("УГОЛЬНИК|КАРАНДАШ|ЛИНЕЙКА");
const QString Step6Full = QStringLiteral("ВИДИМОГО|РАЗМЕРНЫЕ|ВЫНОСНЫЕ");
// The open letters in typing order.
const QString Step3Answer = QStringLiteral("ГОЛНИААНДАЛИЕЙА");
// The open cells alone, so 18 letters; the given ones are skipped by the focus and are not typed.
const QString Step6Answer = QStringLiteral("ВИИМОГАЗМЕНЫЫНОСЫЕ");

// Builds input for type(): lefts(2) is "{L}{L}", two presses of the Left key.
QString lefts(int n)
{
    return QStringLiteral("{L}").repeated(n);
}
} // namespace

// Each test opens the real window, goes to step 3 or 6 and plays a short key script through
// type(), which sends every key to whatever control has the focus. The outcome is read back
// through focusName, cellTexts, AnswerMask and GoCharState, and checkInvariants adds the rules
// that hold after any input. Cells are addressed by their tab order number, counted from 0 through
// all rows, and bit n of a mask stands for cell n.
class TestLetterCells : public MainWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellShape();
    void capitals_data();
    void capitals();
    void virtualKeys_data();
    void virtualKeys();
    void keyHandlerRunsBeforeTheEdit();
    void changeEventOnlyOnRealChange();
    void focusByMouseSelectsNothing();

    void keys_data();
    void keys();
    void fastTyping_data();
    void fastTyping();
    void staleGoCharEditEmptiesNothing();

    void check_data();
    void check();
    void nextButtonOrder_data();
    void nextButtonOrder();

    void cells_data();
    void cells();
    void clearButtons_data();
    void clearButtons();
    void step3Frame();
    void step6Frame();

private:
    QWidget *page(int step) const;
    QGroupBox *box(int step) const;
    QPushButton *nextButton() const;
    QLabel *statusLabel(int step) const;
    const LetterPageTable &table(int step) const;
    LetterCell *cell(int step, int n) const;
    QString cellTexts(int step) const;
    QString focusName(int step) const;
    void type(int step, const QString &keys);
    void checkInvariants(int step) const;

    // Spans a whole test: init makes it before the window opens, and cleanup deletes it once the
    // window is closed. Being a pointer, it can be renewed for every test.
    ModalCloser *closer = nullptr;
};

// Runs before each test and data row and leaves the form at step 1 with an active window.
void TestLetterCells::init()
{
    // A task text that cannot be read shows a message box: closed, and reported below.
    closer = new ModalCloser;
    QVERIFY(openMainWindow());
    // Activation comes from the window system and may arrive late. Until then there is no focus
    // widget, and typed keys would go to the form instead of a cell.
    QTRY_VERIFY(form->isActiveWindow());
    form->StartExecute(nullptr);
    QCOMPARE(form->CurrentStep, quint8(1));
}

// Takes everything down before checking anything: a failing QVERIFY returns at once, and the
// closer would then stay alive into the next test.
void TestLetterCells::cleanup()
{
    const bool noneLeft = closeMainWindow();
    // Copied before the closer is deleted, and after the window is closed so that a box shown
    // during closing is reported too.
    const QStringList boxes = closer->closed;
    delete closer;
    closer = nullptr;
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1String("; "))));
    QVERIFY(noneLeft);
}

// Controls are found by their names, as the layouts give them.
QWidget *TestLetterCells::page(int step) const
{
    // Searches the form at any depth, so hidden pages are found as well as the one shown.
    return form->findChild<QWidget *>(QStringLiteral("Step%1Frame").arg(step));
}

QGroupBox *TestLetterCells::box(int step) const
{
    return page(step)->findChild<QGroupBox *>(QStringLiteral("QuestionGroupBox"));
}

QPushButton *TestLetterCells::nextButton() const
{
    return form->findChild<QPushButton *>(QStringLiteral("NextButton"));
}

QLabel *TestLetterCells::statusLabel(int step) const
{
    return form->findChild<QLabel *>(QStringLiteral("Step%1StatusLabel").arg(step));
}

const LetterPageTable &TestLetterCells::table(int step) const
{
    // Two tables exist for this test, so any step other than 3 yields the one of step 6.
    return step == 3 ? Step3Page : Step6Page;
}

LetterCell *TestLetterCells::cell(int step, int n) const
{
    // Only direct children of the group box are searched, by number and not by name. The result is
    // null when no cell has that number, and the callers use it without asking, so n has to stay
    // below the cellCount of the page.
    for (LetterCell *c : box(step)->findChildren<LetterCell *>(Qt::FindDirectChildrenOnly))
        if (tabOrderNumber(c) == n) return c;
    return nullptr;
}

QString TestLetterCells::cellTexts(int step) const
{
    const int rowEnds[2][2] = {{7, 15}, {7, 16}}; // last cell of rows 1 and 2
    // Row 2 ends at 15 on step 3 and at 16 on step 6, because the second word of step 6 is one
    // letter longer. The last row ends the string without a bar.
    const int *ends = rowEnds[step == 3 ? 0 : 1];
    QString texts;
    for (int n = 0; n < table(step).cellCount; ++n) {
        const QString t = cell(step, n)->text();
        // An underscore keeps an empty cell visible, so each character's place still tells which
        // cell it belongs to.
        texts += t.isEmpty() ? QStringLiteral("_") : t;
        if (n == ends[0] || n == ends[1]) texts += QLatin1Char('|');
    }
    return texts;
}

// The number of the focused cell of the page, or the name of another focused control.
QString TestLetterCells::focusName(int step) const
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused) return QStringLiteral("(none)");
    // A cell on another page may bear the same number, so the parent is compared too. A foreign
    // cell is reported by its object name and cannot pass for one of this page.
    if (qobject_cast<LetterCell *>(focused) && focused->parentWidget() == box(step))
        return QString::number(tabOrderNumber(focused));
    return focused->objectName();
}

// Types `keys` as a pupil, each key to the control that has the focus at that moment.
// Plain characters are typed as they stand; in braces: {BS} {L} {R} {DEL} {TAB} {ENTER}
// {HOME} {END}, with modifiers {S-…} {C-…}, a letter key with a modifier {C-V}; mouse
// clicks on word-clear button k {Wk}, on "Далее >" {NEXT}, on cell n {Mn}; {CLIP:text}
// puts text on the clipboard; {CLEAR} runs the page's clear routine from the catalogue.
void TestLetterCells::type(int step, const QString &keys)
{
    // Asked anew for each key, because a key usually moves the focus. Without a focused widget the
    // form itself gets the key.
    const auto target = [this] {
        QWidget *w = QApplication::focusWidget();
        return w ? w : static_cast<QWidget *>(form);
    };
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c != QLatin1Char('{')) {
            // Qt numbers letter keys by their capitals, while the text of the event stays as
            // typed: "q" is sent as Qt::Key_Q with the text "q", so the cell has to make the
            // capital itself.
            const int code = c.isLetter() ? c.toUpper().unicode() : c.unicode();
            // sendKeyEvent takes the text separately from the key code, which Cyrillic letters
            // need.
            QTest::sendKeyEvent(QTest::Click, target(), Qt::Key(code), QString(c), Qt::NoModifier);
            continue;
        }
        // The token ends at the first closing brace, so a clipboard text must not contain one. In
        // "Г{L}" the brace stands at 1 and its partner at 3, which gives the token "L".
        const int close = keys.indexOf(QLatin1Char('}'), i);
        QString token = keys.mid(i + 1, close - i - 1);
        // Moves to the closing brace, and the ++i of the loop then steps past it. It has to happen
        // before the branches below, since most of them leave by continue.
        i = close;
        if (token.startsWith(QLatin1String("CLIP:"))) {
            // mid(5) drops the five characters of "CLIP:". Nothing is pasted yet; that takes a
            // {C-V} afterwards.
            QGuiApplication::clipboard()->setText(token.mid(5));
            continue;
        }
        if (token == QLatin1String("CLEAR")) {
            // Triggers the action itself, so the focus stays where it was, unlike a click on a
            // word-clear button.
            form->command(QStringLiteral("Step%1ClearFrame").arg(step))->trigger();
            continue;
        }
        if (token == QLatin1String("NEXT")) {
            QTest::mouseClick(nextButton(), Qt::LeftButton);
            continue;
        }
        if (token.size() == 2 && token[0] == QLatin1Char('W')) {
            // The two pages name these buttons differently: W2 is Clear2Button on step 3 and
            // ClearWord2Button on step 6.
            const QString name = step == 3 ? QStringLiteral("Clear%1Button").arg(token[1])
                                           : QStringLiteral("ClearWord%1Button").arg(token[1]);
            QTest::mouseClick(box(step)->findChild<QPushButton *>(name), Qt::LeftButton);
            continue;
        }
        // A digit must follow the M; the number may have two digits, as the last cells need.
        if (token[0] == QLatin1Char('M') && token.size() > 1 && token[1].isDigit()) {
            QTest::mouseClick(cell(step, token.mid(1).toInt()), Qt::LeftButton);
            continue;
        }
        Qt::KeyboardModifiers mods;
        // Strips one prefix per round, so prefixes can be combined. "S-HOME" becomes Shift and
        // "HOME". Any prefix letter other than S counts as Ctrl.
        while (token.size() > 2 && token[1] == QLatin1Char('-')) {
            mods |= token[0] == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
            token = token.mid(2);
        }
        static const QHash<QString, Qt::Key> named{
            {QStringLiteral("BS"), Qt::Key_Backspace}, {QStringLiteral("L"), Qt::Key_Left},
            {QStringLiteral("R"), Qt::Key_Right},      {QStringLiteral("DEL"), Qt::Key_Delete},
            {QStringLiteral("TAB"), Qt::Key_Tab},      {QStringLiteral("ENTER"), Qt::Key_Return},
            {QStringLiteral("HOME"), Qt::Key_Home},    {QStringLiteral("END"), Qt::Key_End},
        };
        Qt::Key key = named.value(token, Qt::Key_unknown);
        // A single character that is not in the table stands for the key of the same code: "V" is
        // 0x56, which is Qt::Key_V. It has to be written as a capital.
        if (key == Qt::Key_unknown && token.size() == 1) key = Qt::Key(token[0].unicode());
        // Catches a misspelt token in a data row. The return leaves type() only, and the caller
        // goes on with the keys typed so far.
        QVERIFY2(key != Qt::Key_unknown, qPrintable(token));
        QTest::keyClick(target(), key, mods);
    }
}

// What must hold whatever was typed: one character at most per cell, the given letters
// untouched, the mask equal to the filled open cells, "Далее >" on only when all are.
void TestLetterCells::checkInvariants(int step) const
{
    // Rebuilds the expected mask from the texts on screen and compares it with the one the form
    // keeps. The two are maintained separately, so a change that fails to set or clear a bit shows
    // up here.
    const LetterPageTable &t = table(step);
    quint32 filled = 0;
    const QString empty = step == 3 ? Step3Empty : Step6Empty;
    // Without the bars the index in the string is the cell number, so givenLetters[n] is the
    // letter of cell n, or an underscore for an open one.
    const QString givenLetters = QString(empty).remove(QLatin1Char('|'));
    for (quint8 n = 0; n < t.cellCount; ++n) {
        LetterCell *c = cell(step, n);
        QVERIFY2(c->text().size() <= 1, qPrintable(QStringLiteral("cell %1").arg(n)));
        if (t.isGiven(n)) {
            QVERIFY(!c->isEnabled());
            QCOMPARE(c->text(), QString(givenLetters[n]));
        } else if (!c->text().isEmpty()) {
            // Reached for open cells only; the given letters do not count as answers and have no
            // bit in the mask.
            filled |= 1u << n;
        }
    }
    QCOMPARE(form->AnswerMask, filled);
    // The button must be on exactly when every open cell is filled. Whether the letters are right
    // does not matter here; that is left to the check.
    QCOMPARE(nextButton()->isEnabled(), filled == t.completeMask);
}

// --- the cell ---------------------------------------------------------------------------

void TestLetterCells::cellShape()
{
    // The window is at step 6 for both rounds, so the cells of step 3 are measured on a hidden
    // page.
    QVERIFY(reachStep(6));
    for (int step : {3, 6}) {
        const auto cells = box(step)->findChildren<LetterCell *>();
        // The search goes to any depth, so a stray cell nested elsewhere in the box would spoil
        // the count.
        QCOMPARE(cells.size(), int(table(step).cellCount));
        for (LetterCell *c : cells) {
            QCOMPARE(c->maxLength(), 1);
            QCOMPARE(c->size(), QSize(21, 22));
            // Minimum and maximum equal the size, so no layout can stretch or squeeze a cell.
            QCOMPARE(c->minimumSize(), QSize(21, 22));
            QCOMPARE(c->maximumSize(), QSize(21, 22));
            QCOMPARE(c->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(c->font().pixelSize(), 13);
            QVERIFY(c->font().bold());
            QCOMPARE(c->layoutDirection(), Qt::LeftToRight);
            QCOMPARE(c->Tag, 0);
        }
    }
}

void TestLetterCells::capitals_data()
{
    // The second column is what the cell shows afterwards. An empty string means that the key was
    // refused and the cell stayed empty.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addRow("Cyrillic small letter") << QStringLiteral("г") << QStringLiteral("Г");
    QTest::addRow("Cyrillic small short i") << QStringLiteral("й") << QStringLiteral("Й");
    QTest::addRow("Cyrillic small yo") << QStringLiteral("ё") << QStringLiteral("Ё");
    QTest::addRow("Cyrillic capital") << QStringLiteral("Ы") << QStringLiteral("Ы");
    QTest::addRow("Latin small letter") << QStringLiteral("q") << QStringLiteral("Q");
    QTest::addRow("Latin small with umlaut") << QStringLiteral("ä") << QStringLiteral("Ä");
    // The capital of ß is "SS", two letters where a cell has room for one, so the letter is kept
    // as it is.
    QTest::addRow("sharp s has no one-letter capital")
        << QStringLiteral("ß") << QStringLiteral("ß");
    QTest::addRow("digit") << QStringLiteral("7") << QStringLiteral("7");
    QTest::addRow("space") << QStringLiteral(" ") << QStringLiteral(" ");
    // Such a character takes two UTF-16 units. With a maximum length of 1 it does not fit, and
    // half of it must not get in.
    QTest::addRow("character outside the basic plane")
        << QString::fromUcs4(U"\U0001F600") << QString();
}

void TestLetterCells::capitals()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(reachStep(3));
    // Cell 0 holds the given "У", so the first open cell of step 3 is number 1.
    LetterCell *first = cell(3, 1);
    QCOMPARE(QApplication::focusWidget(), first);
    // The key code comes from the first UTF-16 unit alone; the text is passed whole, which matters
    // for the character of two units.
    QTest::sendKeyEvent(QTest::Click, first, Qt::Key(typed.front().toUpper().unicode()), typed,
                        Qt::NoModifier);
    QCOMPARE(first->text(), shown);
    // Whatever was accepted counts as a letter and moves on; a refused key stays.
    QCOMPARE(focusName(3), shown.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    checkInvariants(3);
}

void TestLetterCells::virtualKeys_data()
{
    // The last column is the code that the cell hands to its key handler: the Windows virtual-key
    // code and not the Qt one, such as 0x25 for Left. Letters and digits have the same value in
    // both. Shift, Ctrl and the keypad flag travel in the modifiers and leave the code alone.
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("virtualKey");
    const Qt::KeyboardModifiers none;
    QTest::addRow("Backspace") << int(Qt::Key_Backspace) << none << 0x08;
    QTest::addRow("Left") << int(Qt::Key_Left) << none << 0x25;
    QTest::addRow("Right") << int(Qt::Key_Right) << none << 0x27;
    QTest::addRow("Delete") << int(Qt::Key_Delete) << none << 0x2E;
    QTest::addRow("Return") << int(Qt::Key_Return) << none << 0x0D;
    QTest::addRow("Home") << int(Qt::Key_Home) << none << 0x24;
    QTest::addRow("letter key A") << int(Qt::Key_A) << none << 0x41;
    QTest::addRow("digit key 5") << int(Qt::Key_5) << none << 0x35;
    QTest::addRow("F5") << int(Qt::Key_F5) << none << 0x74;
    QTest::addRow("Shift+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << 0x25;
    QTest::addRow("Ctrl+Backspace")
        << int(Qt::Key_Backspace) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0x08;
    QTest::addRow("keypad Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                 << 0x25;
}

void TestLetterCells::virtualKeys()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, virtualKey);
    QVERIFY(reachStep(3));
    LetterCell *first = cell(3, 1);
    // Collects each key that reaches the handler, in order, together with its modifiers.
    QList<QPair<int, Qt::KeyboardModifiers>> seen;
    connect(first, &LetterCell::keyDown, form, [&seen](quint16 key, Qt::KeyboardModifiers shift) {
        seen.append({key, shift});
    });
    QTest::keyClick(first, Qt::Key(qtKey), modifiers);
    QVERIFY(!seen.isEmpty());
    // Modifier keys go down first and arrive with their own codes.
    QCOMPARE(seen.last().first, virtualKey);
    QCOMPARE(seen.last().second, modifiers);
}

void TestLetterCells::keyHandlerRunsBeforeTheEdit()
{
    QVERIFY(reachStep(3));
    LetterCell *first = cell(3, 1);
    QStringList textsSeen;
    connect(first, &LetterCell::keyDown, form, [&] { textsSeen.append(first->text()); });
    // Г fills cell 1 and moves on to cell 2. Left is pressed there, so the first cell does not see
    // it, and brings the focus back with Г selected. Х then replaces it. The handler of the first
    // cell thus runs twice.
    type(3, QStringLiteral("Г{L}Х"));
    // The handler saw each cell before the key edited it: empty before Г, Г before Х.
    QCOMPARE(textsSeen, (QStringList{QString(), QStringLiteral("Г")}));
    QCOMPARE(first->text(), QStringLiteral("Х"));
}

void TestLetterCells::changeEventOnlyOnRealChange()
{
    QVERIFY(reachStep(3));
    LetterCell *first = cell(3, 1);
    // Counts textChanged, the signal that a QLineEdit sends when its text really becomes
    // different.
    QSignalSpy changes(first, &QLineEdit::textChanged);
    first->setText(QString());
    QCOMPARE(changes.count(), 0);
    // A small letter becomes a capital in one change, so it moves on once only.
    type(3, QStringLiteral("г"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("Г"));
    QCOMPARE(focusName(3), QStringLiteral("2"));
    // Setting the same text again must be silent. An extra signal would count as another typed
    // letter and send the focus on to cell 3.
    first->setText(QStringLiteral("Г"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(focusName(3), QStringLiteral("2"));
    // The clear routine empties the filled cell once and leaves the empty ones silent.
    QSignalSpy second(cell(3, 2), &QLineEdit::textChanged);
    // The count rises from 1 to 2 because the clear routine empties cell 1 once; the spy on the
    // empty cell 2 stays at 0.
    type(3, QStringLiteral("{CLEAR}"));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(second.count(), 0);
}

void TestLetterCells::focusByMouseSelectsNothing()
{
    QVERIFY(reachStep(3));
    // Fills cells 1, 2 and 3; the focus then stands in cell 5, because cell 4 is given.
    type(3, QStringLiteral("ГОЛ"));
    // A click in a filled cell places the caret: the letter is not selected, and a
    // further key adds nothing.
    type(3, QStringLiteral("{M2}"));
    QCOMPARE(focusName(3), QStringLiteral("2"));
    QVERIFY(!cell(3, 2)->hasSelectedText());
    // The cell is full and nothing is selected, so the maximum length of 1 refuses the letter and
    // the focus has no reason to move.
    type(3, QStringLiteral("Х"));
    QCOMPARE(cell(3, 2)->text(), QStringLiteral("О"));
    QCOMPARE(focusName(3), QStringLiteral("2"));
    // Tab selects the letter of the next cell, and a typed letter replaces it.
    type(3, QStringLiteral("{TAB}"));
    QCOMPARE(focusName(3), QStringLiteral("3"));
    QCOMPARE(cell(3, 3)->selectedText(), QStringLiteral("Л"));
    type(3, QStringLiteral("Х"));
    QCOMPARE(cell(3, 3)->text(), QStringLiteral("Х"));
    // From cell 3 the move goes to 5 and passes over the given cell 4.
    QCOMPARE(focusName(3), QStringLiteral("5"));
    // A cell reached by a move selects its letter too.
    type(3, QStringLiteral("{L}"));
    QCOMPARE(focusName(3), QStringLiteral("3"));
    QCOMPARE(cell(3, 3)->selectedText(), QStringLiteral("Х"));
    checkInvariants(3);
}

// --- keys and moves ---------------------------------------------------------------------

void TestLetterCells::keys_data()
{
    // Each row is one key script with the full state expected after it: focus, GoCharState, all
    // cells, mask and "Далее >".
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<bool>("next");

    // Puts step 3 and the prefix "3: " in front of a row, so a row lists its name, keys, focus,
    // state, cells, mask and button. s6 does the same for step 6.
    const auto s3 = [](const char *name, const QString &keys, const char *focus, int state,
                       const QString &cells, quint32 mask, bool next) {
        QTest::addRow("3: %s", name)
            << 3 << keys << QString::fromLatin1(focus) << state << cells << mask << next;
    };
    const auto s6 = [](const char *name, const QString &keys, const char *focus, int state,
                       const QString &cells, quint32 mask, bool next) {
        QTest::addRow("6: %s", name)
            << 6 << keys << QString::fromLatin1(focus) << state << cells << mask << next;
    };
    // Reads a literal as UTF-8, which the Cyrillic scripts and grids need; the focus names are
    // plain ASCII and go through fromLatin1.
    const auto S = [](const char *s) { return QString::fromUtf8(s); };

    // Entering and typing: moves over the given cells.
    s3("entry", S(""), "1", 0, Step3Empty, 0, false);
    s3("a letter moves on", S("Г"), "2", 0, S("УГ__Ь__К|К_Р____Ш|__Н__К_"), 0x2, false);
    // Г, О and Л go into cells 1, 2 and 3, so the mask is 0x2 + 0x4 + 0x8 = 0xE. Cell 4 is given
    // and gets neither the focus nor a bit.
    s3("over given 4", S("ГОЛ"), "5", 0, S("УГОЛЬ__К|К_Р____Ш|__Н__К_"), 0xE, false);
    s3("over given 7 and 8", S("ГОЛНИ"), "9", 0, S("УГОЛЬНИК|К_Р____Ш|__Н__К_"), 0x6E, false);
    s3("over given 10", S("ГОЛНИА"), "11", 0, S("УГОЛЬНИК|КАР____Ш|__Н__К_"), 0x26E, false);
    // The letters А, Н, Д, А fill cells 11 to 14 and add 0x7800 to 0x26E, which makes 0x7A6E.
    s3("over given 15 into row 3", S("ГОЛНИААНДА"), "16", 0, S("УГОЛЬНИК|КАРАНДАШ|__Н__К_"), 0x7A6E,
       false);
    // Fourteen of the fifteen letters are in. The move to the last cell leaves state 0, while the
    // matching row of step 6 ends in state 2; this decides what the first Backspace does there.
    s3("20 reaches 22 in state 0", S("ГОЛНИААНДАЛИЕЙ"), "22", 0, S("УГОЛЬНИК|КАРАНДАШ|ЛИНЕЙК_"),
       0x1B7A6E, false);
    // There is no cell to move on to, so the focus stays in 22 with the state at 2, and the
    // complete mask turns "Далее >" on.
    s3("fifteenth letter in order", Step3Answer, "22", 2, Step3Full, 0x5B7A6E, true);
    // Fifteen Lefts are one more than the 14 moves from cell 22 back to cell 1: the first goes
    // before the letter just typed and stays in the cell. The page then becomes complete in row 1,
    // so the button does not depend on the last cell.
    s3("fifteenth letter last, in row 1", S("{R}{R}ЛНИААНДАЛИЕЙА") + lefts(15) + S("ГО"), "3", 0,
       Step3Full, 0x5B7A6E, true);
    // The text ends as it was, yet the key still has to move the focus on; otherwise a pupil
    // correcting a word would get stuck at each right letter.
    s3("the same letter typed over itself moves on", S("Г{L}Г"), "2", 0,
       S("УГ__Ь__К|К_Р____Ш|__Н__К_"), 0x2, false);
    s3("filled last cell takes no second letter", Step3Answer + S("Ж"), "22", 2, Step3Full,
       0x5B7A6E, true);
    s6("entry", S(""), "0", 0, Step6Empty, 0, false);
    s6("over given 2", S("ВИ"), "3", 0, S("ВИД____О|Р____Р__Е|В____Н__"), 0x3, false);
    // Cells 0, 1, 3, 4, 5 and 6 are filled: 0x3 + 0x78 = 0x7B. Two given cells in a row, 7 and 8,
    // are passed in one move.
    s6("over given 7 and 8", S("ВИИМОГ"), "9", 0, S("ВИДИМОГО|Р____Р__Е|В____Н__"), 0x7B, false);
    s6("over given 13", S("ВИИМОГАЗМЕ"), "14", 0, S("ВИДИМОГО|РАЗМЕР__Е|В____Н__"), 0x1E7B, false);
    s6("over given 16 and 17", S("ВИИМОГАЗМЕНЫ"), "18", 0, S("ВИДИМОГО|РАЗМЕРНЫЕ|В____Н__"), 0xDE7B,
       false);
    // All but the last letter are typed. Step 6 arrives in its last cell with state 2, where step
    // 3 arrives with 0.
    s6("23 reaches 24 in state 2", S("ВИИМОГАЗМЕНЫЫНОСЫ"), "24", 2,
       S("ВИДИМОГО|РАЗМЕРНЫЕ|ВЫНОСНЫ_"), 0xBCDE7B, false);
    s6("eighteenth letter in order", Step6Answer, "24", 2, Step6Full, 0x1BCDE7B, true);
    // Right leaves cell 0 empty and 17 letters fill the rest. The first of the 18 Lefts stays in
    // cell 24 and the other 17 lead back to cell 0, where В completes the page. The state stays 1,
    // as the Lefts left it.
    s6("eighteenth letter last, in cell 0", S("{R}ИИМОГАЗМЕНЫЫНОСЫЕ") + lefts(18) + S("В"), "1", 1,
       Step6Full, 0x1BCDE7B, true);

    // The one difference: after a typed letter step 3 recomputes the state, step 6 keeps it.
    s3("typed letter resets state 1", S("{R}{R}Л"), "5", 0, S("У__ЛЬ__К|К_Р____Ш|__Н__К_"), 0x8,
       false);
    // The same idea as in the row before: two Rights lead to cell 3 and a letter goes in there,
    // giving mask 0x8 both times. Only the state differs, 0 on step 3 and 1 on step 6.
    s6("typed letter keeps state 1", S("{R}{R}И"), "4", 1, S("__ДИ___О|Р____Р__Е|В____Н__"), 0x8,
       false);

    // Backspace.
    s3("Backspace moves back over given 4 and empties", S("ГОЛ{BS}"), "3", 0,
       S("УГО_Ь__К|К_Р____Ш|__Н__К_"), 0x6, false);
    s3("Backspace twice", S("ГОЛ{BS}{BS}"), "2", 0, S("УГ__Ь__К|К_Р____Ш|__Н__К_"), 0x2, false);
    // From cell 9 the way back leads over the given cells 8 and 7 to cell 6, the last open one of
    // row 1. Its bit 0x40 goes, and 0x6E becomes 0x2E.
    s3("Backspace from row 2 into row 1", S("ГОЛНИ{BS}"), "6", 0, S("УГОЛЬН_К|К_Р____Ш|__Н__К_"),
       0x2E, false);
    // There is no open cell before this one, so nothing moves and nothing is emptied.
    s3("Backspace in the first open cell", S("{BS}"), "1", 0, Step3Empty, 0, false);
    // Left puts the caret before the last letter, so Backspace has nothing to delete in cell 22.
    // It moves back to 20 and empties that one instead; the mask loses 0x100000.
    s3("Left, Backspace on a full page empty the cell before", Step3Answer + S("{L}{BS}"), "20", 0,
       S("УГОЛЬНИК|КАРАНДАШ|ЛИНЕ_КА"), 0x4B7A6E, false);
    // After Х the focus is in cell 2 with its О selected. Backspace deletes the selected letter as
    // an ordinary edit and also moves back and empties cell 1, so one key clears two cells.
    s3("Backspace in a filled cell empties it and the one before", S("ГО{L}{L}Х{BS}"), "1", 0,
       Step3Empty, 0, false);
    s3("22 empty: first Backspace moves back to 20", S("ГОЛНИААНДАЛИЕЙ{BS}"), "20", 0,
       S("УГОЛЬНИК|КАРАНДАШ|ЛИНЕ_К_"), 0xB7A6E, false);
    // Counterpart of the row above. Step 6 arrives in its last cell in state 2, so the first
    // Backspace is spent on bringing the state to 0, and no letter is lost until the second.
    s6("24 empty: first Backspace only resets", S("ВИИМОГАЗМЕНЫЫНОСЫ{BS}"), "24", 0,
       S("ВИДИМОГО|РАЗМЕРНЫЕ|ВЫНОСНЫ_"), 0xBCDE7B, false);
    s6("24 empty: second Backspace moves back to 23", S("ВИИМОГАЗМЕНЫЫНОСЫ{BS}{BS}"), "23", 0,
       S("ВИДИМОГО|РАЗМЕРНЫЕ|ВЫНОСН__"), 0x3CDE7B, false);
    // The move from 18 back to 15 passes the given cells 17 and 16. Cell 15 loses its bit 0x8000,
    // so 0xDE7B becomes 0x5E7B.
    s6("Backspace over given 16 and 17", S("ВИИМОГАЗМЕНЫ{BS}"), "15", 0,
       S("ВИДИМОГО|РАЗМЕРН_Е|В____Н__"), 0x5E7B, false);
    s6("Backspace in the first open cell", S("{BS}"), "0", 0, Step6Empty, 0, false);
    // Right has left state 1. Backspace sets it to 0 and does not move, so the focus stays in cell
    // 2.
    s3("Backspace in state 1 only resets", S("{R}{BS}"), "2", 0, Step3Empty, 0, false);

    // Left, Right, Delete.
    s3("Right in an empty cell moves on", S("{R}"), "2", 1, Step3Empty, 0, false);
    // Three presses lead from 1 to 2, 3 and 5. The focus may run over empty cells without filling
    // them.
    s3("Right over given 4", S("{R}{R}{R}"), "5", 1, Step3Empty, 0, false);
    // О in cell 2 is selected after the move. The first Right only goes behind the letter, which
    // gives state 2; it takes the second one, in the next row, to reach cell 3.
    s3("Right in a filled cell stays", S("ГО{L}{L}Х{R}"), "2", 2, S("УХО_Ь__К|К_Р____Ш|__Н__К_"),
       0x6, false);
    s3("Right then Right moves on", S("ГО{L}{L}Х{R}{R}"), "3", 1, S("УХО_Ь__К|К_Р____Ш|__Н__К_"),
       0x6, false);
    // After the last letter the state is 2 and the caret stands behind it, so the first Left stays
    // in the cell and sets state 0. The next row adds the second Left, which moves to 20.
    s3("Left after the last letter stays", Step3Answer + S("{L}"), "22", 0, Step3Full, 0x5B7A6E,
       true);
    s3("Left after the last letter twice moves back", Step3Answer + S("{L}{L}"), "20", 1, Step3Full,
       0x5B7A6E, true);
    // Left finds no open cell before this one and keeps the focus, but still sets state 1.
    s3("Left in the first open cell", S("{L}"), "1", 1, Step3Empty, 0, false);
    s6("Left in the first open cell", S("{L}"), "0", 1, Step6Empty, 0, false);
    s3("Right in the last open cell", Step3Answer + S("{R}"), "22", 1, Step3Full, 0x5B7A6E, true);
    s6("Right in the last open cell", Step6Answer + S("{R}"), "24", 1, Step6Full, 0x1BCDE7B, true);
    s3("Delete in state 1 resets", S("{R}{DEL}"), "2", 0, Step3Empty, 0, false);
    // The second Left stays in cell 1 and leaves state 1. Delete resets it and, since the letter
    // is selected, removes it as well.
    s3("Delete in state 1 resets and deletes in the cell", S("Г{L}{L}{DEL}"), "1", 0, Step3Empty, 0,
       false);
    s3("Delete in state 0 deletes only in the cell", S("ГО{L}{L}Х{DEL}"), "2", 0,
       S("УХ__Ь__К|К_Р____Ш|__Н__К_"), 0x2, false);

    // Word-clear and the clear routine.
    s3("word-clear 2 only", S("ГОЛНИААНДАЛИ{W2}"), "Clear2Button", 0,
       S("УГОЛЬНИК|К_Р____Ш|ЛИН__К_"), 0x3006E, false);
    // The click puts the focus on the button but leaves state 2 as it was. The bits of cells 16,
    // 17, 19, 20 and 22 go, and 0x7A6E is left from rows 1 and 2.
    s3("word-clear 3 on a full page", Step3Answer + S("{W3}"), "Clear3Button", 2,
       S("УГОЛЬНИК|КАРАНДАШ|__Н__К_"), 0x7A6E, false);
    // Clearing a word that is already empty must change neither the mask nor the other words.
    s3("word-clear of an empty word", S("ГОЛ{W2}"), "Clear2Button", 0,
       S("УГОЛЬ__К|К_Р____Ш|__Н__К_"), 0xE, false);
    // Taking the bits 0x7B of row 1 from the complete mask 0x1BCDE7B leaves 0x1BCDE00, and with a
    // word missing "Далее >" goes off.
    s6("word-clear 1 only", Step6Answer + S("{W1}"), "ClearWord1Button", 2,
       S("__Д____О|РАЗМЕРНЫЕ|ВЫНОСНЫЕ"), 0x1BCDE00, false);
    s6("word-clear 2 only", S("ВИИМОГАЗМЕНЫЫН{W2}"), "ClearWord2Button", 0,
       S("ВИДИМОГО|Р____Р__Е|ВЫН__Н__"), 0xC007B, false);
    // The clear routine empties the cells and sets state 0, yet leaves the focus in cell 13, where
    // Right had put it. The step's fail pattern, tested in check(), brings the focus back to the
    // first cell.
    s3("clear routine on a half-filled page", S("ГОЛНИАА{R}{CLEAR}"), "13", 0, Step3Empty, 0,
       false);
    s6("clear routine in state 2", S("ВИИМОГАЗМЕНЫЫНОСЫ{CLEAR}"), "24", 0, Step6Empty, 0, false);
    // The button keeps the focus after a word-clear, so a click on cell 1 is needed before typing
    // goes on. The five letters then fill row 1 again and end in cell 9, which is already filled.
    s3("typing after a word-clear", S("ГОЛНИААНДАЛИ{W1}{M1}ГОЛНИ"), "9", 0,
       S("УГОЛЬНИК|КАРАНДАШ|ЛИН__К_"), 0x37A6E, false);

    // Focus by Tab and by mouse leaves the state alone; given cells take no focus.
    s3("Tab keeps state 1", S("{R}{TAB}"), "3", 1, Step3Empty, 0, false);
    // Given cells are disabled, and Qt leaves disabled widgets out of the tab chain, so Tab goes
    // from 3 to 5.
    s3("Tab skips a given cell", S("ГО{TAB}"), "5", 0, S("УГО_Ь__К|К_Р____Ш|__Н__К_"), 0x6, false);
    // The click does not take the focus from cell 5, so the Н that follows lands there.
    s3("click on a given cell changes nothing", S("ГОЛ{M4}Н"), "6", 0,
       S("УГОЛЬН_К|К_Р____Ш|__Н__К_"), 0x2E, false);
    s6("click on an open cell keeps state 2", Step6Answer + S("{M9}"), "9", 2, Step6Full, 0x1BCDE7B,
       true);

    // Bad input: several characters at once, keys with modifiers, Enter too early.
    s3("paste of several characters", S("{CLIP:ГОЛ}{C-V}"), "2", 0, S("УГ__Ь__К|К_Р____Ш|__Н__К_"),
       0x2, false);
    // The move back has selected Г, so the paste replaces it. Of the two characters one fits, and
    // it becomes a capital on the way in.
    s3("paste in small letters over a selected letter", S("Г{L}{CLIP:ой}{C-V}"), "2", 0,
       S("УО__Ь__К|К_Р____Ш|__Н__К_"), 0x2, false);
    // The click leaves nothing selected and the cell is full, so the paste is refused and the
    // state stays as it was.
    s3("paste into a filled cell without selection", S("ГО{M1}{CLIP:Ж}{C-V}"), "1", 0,
       S("УГО_Ь__К|К_Р____Ш|__Н__К_"), 0x6, false);
    // Ctrl+A selects the last letter and the paste replaces it with a single Ж. The mask counts
    // filled cells and not right ones, so "Далее >" stays on.
    s6("paste over the last letter", Step6Answer + S("{C-A}{CLIP:ЖЖЖ}{C-V}"), "24", 2,
       S("ВИДИМОГО|РАЗМЕРНЫЕ|ВЫНОСНЫЖ"), 0x1BCDE7B, true);
    // The key handler looks at the key alone, so modifiers do not turn a move into a text
    // selection.
    s3("Shift+Left acts as Left", S("ГО{S-L}"), "2", 1, S("УГО_Ь__К|К_Р____Ш|__Н__К_"), 0x6, false);
    s3("Ctrl+Backspace acts as Backspace", S("ГО{C-BS}"), "2", 0, S("УГ__Ь__К|К_Р____Ш|__Н__К_"),
       0x2, false);
    s3("Ctrl+A then a letter replaces", S("Г{L}{C-A}Х"), "2", 0, S("УХ__Ь__К|К_Р____Ш|__Н__К_"),
       0x2, false);
    s3("Ctrl+Z undoes a letter", S("Г{L}{C-Z}{C-Z}"), "1", 1, Step3Empty, 0, false);
    s3("Shift+Home, Delete in a filled cell", S("Г{M1}{S-HOME}{DEL}"), "1", 0, Step3Empty, 0,
       false);
    // The default button is disabled while cells are empty, so Enter neither passes nor fails the
    // step.
    s3("Enter while Далее is off", S("ГО{ENTER}"), "3", 0, S("УГО_Ь__К|К_Р____Ш|__Н__К_"), 0x6,
       false);
}

// Plays one row. The step number is compared first, because a script that left the page by mistake
// would make all later comparisons misleading.
void TestLetterCells::keys()
{
    QFETCH(int, step);
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(int, state);
    QFETCH(QString, cells);
    QFETCH(quint32, mask);
    QFETCH(bool, next);

    QVERIFY(reachStep(step));
    type(step, keys);
    QCOMPARE(int(form->CurrentStep), step);
    QCOMPARE(focusName(step), focus);
    QCOMPARE(int(form->GoCharState), state);
    QCOMPARE(cellTexts(step), cells);
    // Compared as hexadecimal text, so that a failure prints the masks in the notation of the
    // table.
    QCOMPARE(QString::number(form->AnswerMask, 16), QString::number(mask, 16));
    QCOMPARE(nextButton()->isEnabled(), next);
    checkInvariants(step);
}

void TestLetterCells::fastTyping_data()
{
    // toFirstCell chooses between the two ways in which waiting keys can be delivered; cells and
    // focus are the state after the whole queue has been worked off.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("toFirstCell");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("focus");

    QTest::addRow("3: queued keys reach cell after cell")
        << 3 << Step3Answer << false << Step3Full << QStringLiteral("22");
    QTest::addRow("6: queued keys reach cell after cell")
        << 6 << Step6Answer << false << Step6Full << QStringLiteral("24");
    QTest::addRow("3: queued keys in small letters")
        << 3 << Step3Answer.toLower() << false << Step3Full << QStringLiteral("22");
    // Г fills cell 1 and the focus moves on, but the other keys still arrive at cell 1. It is
    // full, so they are refused, and they must not push the focus further than cell 2.
    QTest::addRow("3: keys all sent to the first cell")
        << 3 << Step3Answer << true << QStringLiteral("УГ__Ь__К|К_Р____Ш|__Н__К_")
        << QStringLiteral("2");
    QTest::addRow("6: keys all sent to the first cell")
        << 6 << Step6Answer << true << QStringLiteral("В_Д____О|Р____Р__Е|В____Н__")
        << QStringLiteral("1");
}

void TestLetterCells::fastTyping()
{
    QFETCH(int, step);
    QFETCH(QString, typed);
    QFETCH(bool, toFirstCell);
    QFETCH(QString, cells);
    QFETCH(QString, focus);

    QVERIFY(reachStep(step));
    // Remembered before any key is queued, since the focus moves away as soon as the first one is
    // handled.
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    // Every key is queued before the first is handled, as when a pupil types faster than
    // the program runs: to the window, which hands each to the cell focused by then, or
    // straight to the cell that had the focus when typing began.
    QObject *receiver = toFirstCell ? static_cast<QObject *>(first) : form->windowHandle();
    // Key code and text are made the same way as in type(), with a press and a release for each
    // letter.
    for (QChar c : typed) {
        const int code = c.toUpper().unicode();
        // The event queue takes over a posted event and deletes it after delivery, so each one has
        // to be created with new.
        QCoreApplication::postEvent(
            receiver, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(
            receiver, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString(c)));
    }
    // The whole queue is worked off here; up to this line no cell has seen a key.
    QCoreApplication::processEvents();
    QCOMPARE(cellTexts(step), cells);
    QCOMPARE(focusName(step), focus);
    checkInvariants(step);
}

void TestLetterCells::staleGoCharEditEmptiesNothing()
{
    QVERIFY(reachStep(3));
    // Completes step 3 and passes it with Enter, which leaves the page with its letters and
    // GoCharEdit pointing at its last cell.
    type(3, Step3Answer + QStringLiteral("{ENTER}"));
    QCOMPARE(int(form->CurrentStep), 4);
    // The precondition of the test: the pointer still refers to a cell on a page that is now
    // hidden. Without it the Backspace below would prove nothing.
    QCOMPARE(form->GoCharEdit, cell(3, 22));
    QVERIFY(reachStep(6));
    // The last cell moved to lies on the hidden page of step 3; Backspace in the first
    // cell of step 6 reaches no cell and must leave that one alone.
    type(6, QStringLiteral("{BS}"));
    QCOMPARE(cell(3, 22)->text(), QStringLiteral("А"));
    QCOMPARE(form->GoCharEdit, cell(3, 22));
    QCOMPARE(focusName(6), QStringLiteral("0"));
}

// --- checks -----------------------------------------------------------------------------

void TestLetterCells::check_data()
{
    // stepAfter tells right from wrong: the next step for a right answer, the same one for a wrong
    // one. attempt is read from the cell of the step under test, and next is "Далее >" after the
    // check.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("stepAfter");
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<bool>("next");

    const auto S = [](const char *s) { return QString::fromUtf8(s); };
    QTest::addRow("3: right, Enter") << 3 << Step3Answer + S("{ENTER}") << 4 << S("1") << false;
    QTest::addRow("3: right in small letters, click")
        << 3 << Step3Answer.toLower() + S("{NEXT}") << 4 << S("1") << false;
    // Й and И are different letters to the check, although only the mark above tells them apart.
    QTest::addRow("3: И for Й") << 3 << S("ГОЛНИААНДАЛИЕИА{ENTER}") << 3 << S("2") << false;
    // The sixth letter is a Latin A, U+0041, which looks like the Cyrillic А, U+0410. The check
    // compares codes, so it is wrong.
    QTest::addRow("3: Latin A for А") << 3 << S("ГОЛНИAАНДАЛИЕЙА{ENTER}") << 3 << S("2") << false;
    // A cell takes any single character and counts it as filled, so the page is complete and the
    // check is what refuses the digit.
    QTest::addRow("3: digit in the last cell")
        << 3 << S("ГОЛНИААНДАЛИЕЙ1{ENTER}") << 3 << S("2") << false;
    QTest::addRow("3: space for Л") << 3 << S("ГОЛНИААНДА ИЕЙА{ENTER}") << 3 << S("2") << false;
    // The second answer can be typed without touching the mouse because the failed check has
    // cleared the page and put the focus in its first open cell. The counter keeps the "2" after
    // the pass.
    QTest::addRow("3: wrong, then right")
        << 3 << S("ГОЛНИААНДАЛИЕИА{ENTER}") + Step3Answer + S("{ENTER}") << 4 << S("2") << false;
    // "Далее >" is on afterwards because step 7 is a study page; after step 3 it is off because
    // step 4 is a question.
    QTest::addRow("6: right, Enter") << 6 << Step6Answer + S("{ENTER}") << 7 << S("1") << true;
    QTest::addRow("6: right in small letters, click")
        << 6 << Step6Answer.toLower() + S("{NEXT}") << 7 << S("1") << true;
    QTest::addRow("6: Й for И") << 6 << S("ВЙИМОГАЗМЕНЫЫНОСЫЕ{ENTER}") << 6 << S("2") << false;
    QTest::addRow("6: Latin E in the last cell")
        << 6 << S("ВИИМОГАЗМЕНЫЫНОСЫE{ENTER}") << 6 << S("2") << false;
    QTest::addRow("6: digit 0 for О")
        << 6 << S("ВИИМ0ГАЗМЕНЫЫНОСЫЕ{ENTER}") << 6 << S("2") << false;
    // The same wrong answer twice: each failure adds one, so the counter goes from 1 over 2 to 3.
    QTest::addRow("6: two wrong answers")
        << 6 << S("ВИИМОГАЗМЕНЫЫНОСЫE{ENTER}ВИИМОГАЗМЕНЫЫНОСЫE{ENTER}") << 6 << S("3") << false;
}

void TestLetterCells::check()
{
    QFETCH(int, step);
    QFETCH(QString, keys);
    QFETCH(int, stepAfter);
    QFETCH(QString, attempt);
    QFETCH(bool, next);

    QVERIFY(reachStep(step));
    type(step, keys);
    QCOMPARE(int(form->CurrentStep), stepAfter);
    QCOMPARE(statusLabel(step)->text(), attempt);
    QCOMPARE(nextButton()->isEnabled(), next);
    // The two branches show what becomes of the letters: a wrong answer wipes all of them, while a
    // right one keeps them on the page that is left behind.
    if (stepAfter == step) {
        // Wrong: the page is cleared and its first open cell has the focus again.
        QVERIFY(page(step)->isVisible());
        QCOMPARE(cellTexts(step), step == 3 ? Step3Empty : Step6Empty);
        QCOMPARE(focusName(step), step == 3 ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(int(form->GoCharState), 0);
        checkInvariants(step);
    } else {
        // Right: the page is left with its letters in place.
        QVERIFY(!page(step)->isVisible());
        QCOMPARE(cellTexts(step), step == 3 ? Step3Full : Step6Full);
    }
}

void TestLetterCells::nextButtonOrder_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("changes");

    // Each change of "Далее >" during the check, with the step and its attempt number at
    // that moment.
    QTest::addRow("3: right") << 3 << Step3Answer << QStringList{QStringLiteral("off 3/1")};
    // Step 3 turns the button off before the attempt is counted, so the entry shows attempt 1. The
    // wrong answer on step 6 is counted first and shows 2.
    QTest::addRow("3: wrong") << 3 << QStringLiteral("ГОЛНИААНДАЛИЕИА")
                              << QStringList{QStringLiteral("off 3/1")};
    // No change at all: the button is on when step 6 is passed and has to be on for the study page
    // that follows, so it must not flicker.
    QTest::addRow("6: right") << 6 << Step6Answer << QStringList{};
    QTest::addRow("6: wrong") << 6 << QStringLiteral("ВЙИМОГАЗМЕНЫЫНОСЫЕ")
                              << QStringList{QStringLiteral("off 6/2")};
}

namespace
{
// Writes down every change of a button's enabled state at the moment it happens. The end state
// alone could not show the order of events or a button turned off and on again. It needs no
// Q_OBJECT, because it only overrides a virtual function and adds no signals or slots.
class EnabledWatcher : public QObject
{
public:
    // describe is called at each change and not stored as a text, so it reports the step and the
    // attempt of that very moment.
    EnabledWatcher(QWidget *button, std::function<QString()> describe)
        : m_button(button), m_describe(std::move(describe))
    {
        // Qt drops the filter by itself when either object is destroyed, so there is nothing to
        // undo.
        button->installEventFilter(this);
    }
    QStringList changes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event arrives after the state has changed, so isEnabled() already gives the new
        // value.
        if (watched == m_button && event->type() == QEvent::EnabledChange)
            changes.append(
                (m_button->isEnabled() ? QStringLiteral("on ") : QStringLiteral("off ")) +
                m_describe());
        // False lets the event go on to the button, which still has to react to it and repaint.
        return false;
    }

private:
    // Not owned; the button belongs to the window and has to outlive the watcher.
    QWidget *m_button;
    std::function<QString()> m_describe;
};
} // namespace

void TestLetterCells::nextButtonOrder()
{
    QFETCH(int, step);
    QFETCH(QString, answer);
    QFETCH(QStringList, changes);

    QVERIFY(reachStep(step));
    type(step, answer);
    QPushButton *next = nextButton();
    // A click on a disabled button does nothing, and the list of changes would then be empty for
    // the wrong reason.
    QVERIFY(next->isEnabled());
    // Made after the typing, so that the change to enabled caused by the last letter is not in the
    // list.
    EnabledWatcher watcher(next, [this, step] {
        return QStringLiteral("%1/%2").arg(form->CurrentStep).arg(statusLabel(step)->text());
    });
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(watcher.changes, changes);
}

// --- layouts ----------------------------------------------------------------------------

void TestLetterCells::cells_data()
{
    // firstNumber is the tab order number of the row's first cell, and x0, dx and y give its
    // place: the cell at position p stands at x0 + dx * (p - 1).
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("firstNumber");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("y");

    // A letter in brackets is given; any other is open and the letter the check expects.
    QTest::addRow("3, row 1") << 3 << 1 << 0 << QStringLiteral("[У] Г О Л [Ь] Н И [К]") << 32 << 22
                              << 33;
    QTest::addRow("3, row 2") << 3 << 2 << 8 << QStringLiteral("[К] А [Р] А Н Д А [Ш]") << 32 << 22
                              << 66;
    QTest::addRow("3, row 3") << 3 << 3 << 16 << QStringLiteral("Л И [Н] Е Й [К] А") << 32 << 22
                              << 98;
    QTest::addRow("6, row 1") << 6 << 1 << 0 << QStringLiteral("В И [Д] И М О Г [О]") << 80 << 23
                              << 48;
    QTest::addRow("6, row 2") << 6 << 2 << 8 << QStringLiteral("[Р] А З М Е [Р] Н Ы [Е]") << 80
                              << 23 << 72;
    // The row starts at 17 because the second word has nine letters, numbered 8 to 16.
    QTest::addRow("6, row 3") << 6 << 3 << 17 << QStringLiteral("[В] Ы Н О С [Н] Ы Е") << 80 << 23
                              << 96;
}

// Each cell of the row sits where the layout puts it, with its number, its kind and its
// letter; the page's table agrees: given cells, the completeness mask, the cells of the
// row's word and the letters of the check.
void TestLetterCells::cells()
{
    QFETCH(int, step);
    QFETCH(int, row);
    QFETCH(int, firstNumber);
    QFETCH(QString, grid);
    QFETCH(int, x0);
    QFETCH(int, dx);
    QFETCH(int, y);

    const LetterPageTable &t = table(step);
    const QStringList letters = grid.split(QLatin1Char(' '));
    // Positions count from 1, as in the cell names, while the tab order numbers count from 0.
    // Position 4 of row 3 on step 3 is Word3Char4Edit, number 16 + 3 = 19, at x = 32 + 3 * 22 =
    // 98.
    for (int position = 1; position <= letters.size(); ++position) {
        const QString entry = letters[position - 1];
        const bool given = entry.startsWith(QLatin1Char('['));
        // A given letter stands between brackets, so it is the second character of its entry.
        const QString letter = given ? entry.mid(1, 1) : entry;
        const QString name = QStringLiteral("Word%1Char%2Edit").arg(row).arg(position);
        auto *c = box(step)->findChild<LetterCell *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(c, qPrintable(name));
        const quint8 n = quint8(firstNumber + position - 1);
        QCOMPARE(tabOrderNumber(c), int(n));
        QCOMPARE(c->geometry(), QRect(x0 + dx * (position - 1), y, 21, 22));
        QCOMPARE(c->isEnabled(), !given);
        QCOMPARE(c->text(), given ? letter : QString());
        QCOMPARE(t.isGiven(n), given);
        // The shift binds tighter than the &, so this picks bit n of the mask; the bit is set for
        // open cells and clear for given ones.
        QCOMPARE(bool(t.completeMask >> n & 1u), !given);
        const auto &word = t.words[row - 1];
        // The word lists hold open cells only, so a word-clear that goes by them leaves the given
        // letters alone.
        QCOMPARE(std::find(word.begin(), word.end(), n) != word.end(), !given);
        // Searches the expected letters by cell number, so their order in the table does not
        // matter.
        const auto expected = std::find_if(t.answer.begin(), t.answer.end(),
                                           [n](const ExpectedLetter &e) { return e.cell == n; });
        QCOMPARE(expected != t.answer.end(), !given);
        // The iterator may be used here because the line above has shown that an open cell has an
        // entry.
        if (!given) QCOMPARE(QString(QChar(expected->letter)), letter);
    }
    // The row ends where the grid does.
    QVERIFY(!box(step)->findChild<LetterCell *>(
        QStringLiteral("Word%1Char%2Edit").arg(row).arg(letters.size() + 1)));
}

void TestLetterCells::clearButtons_data()
{
    // number is the place in the tab order. The buttons follow the cells: step 3 has cells 0 to 22
    // and goes on at 23, step 6 has cells 0 to 24 and goes on at 25.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("number");

    const QString reset = QStringLiteral("Сброс");
    QTest::addRow("3, word 1") << 3 << "Clear1Button" << reset << QRect(232, 32, 75, 25) << 23;
    QTest::addRow("3, word 2") << 3 << "Clear2Button" << reset << QRect(232, 64, 75, 25) << 24;
    QTest::addRow("3, word 3") << 3 << "Clear3Button" << reset << QRect(232, 96, 75, 25) << 25;
    QTest::addRow("6, word 1") << 6 << "ClearWord1Button" << QStringLiteral("Сброс 1-го слова")
                               << QRect(8, 240, 97, 25) << 25;
    QTest::addRow("6, word 2") << 6 << "ClearWord2Button" << QStringLiteral("Сброс 2-го слова")
                               << QRect(112, 240, 97, 25) << 26;
    QTest::addRow("6, word 3") << 6 << "ClearWord3Button" << QStringLiteral("Сброс 3-го слова")
                               << QRect(216, 240, 97, 25) << 27;
}

void TestLetterCells::clearButtons()
{
    QFETCH(int, step);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(int, number);

    // Direct children only, so the geometry is known to be relative to the group box.
    auto *button = box(step)->findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(tabOrderNumber(button), number);
}

void TestLetterCells::step3Frame()
{
    // The window stands at step 1 here; the page is found and measured although it is hidden.
    QGroupBox *group = box(3);
    QCOMPARE(group->title(), QStringLiteral("Вопрос:"));
    QCOMPARE(group->size(), QSize(329, 153));
    QCOMPARE(group->parentWidget(), page(3));
}

void TestLetterCells::step6Frame()
{
    QWidget *frame = page(6);
    // Stops the program when a name is missing. QVERIFY cannot be used in a lambda that returns a
    // value, because it leaves by a plain return.
    const auto child = [frame](const char *name) {
        auto *w = frame->findChild<QWidget *>(QLatin1String(name));
        if (!w) qFatal("no control %s", name);
        return w;
    };
    // The cast gives null if the control has another class than the layout should give it.
    auto *panel = qobject_cast<QFrame *>(child("QuestionPanel"));
    auto *image = qobject_cast<QLabel *>(child("QuestionImage"));
    auto *legend = qobject_cast<QFrame *>(child("PicturePanel"));
    QGroupBox *group = box(6);
    QCOMPARE(panel->size(), QSize(625, 281));
    QCOMPARE(panel->frameShape(), QFrame::NoFrame);
    QCOMPARE(image->parentWidget(), panel);
    QCOMPARE(image->geometry(), QRect(0, 0, 301, 224));
    QVERIFY(!image->hasScaledContents());
    // The size of the picture is compared only when the picture is built into the resources; the
    // place of its label is checked in either case.
    if (QFile::exists(QStringLiteral(":/images/step6_plate.jpg")))
        QCOMPARE(image->pixmap().size(), QSize(301, 224));
    QCOMPARE(legend->parentWidget(), panel);
    QCOMPARE(legend->geometry(), QRect(0, 224, 301, 57));
    QCOMPARE(legend->frameShape(), QFrame::Panel);
    QCOMPARE(legend->frameShadow(), QFrame::Raised);
    QCOMPARE(group->parentWidget(), panel);
    // The box starts where the picture ends, at 301, and 301 + 324 gives the 625 of the panel.
    QCOMPARE(group->geometry(), QRect(301, 1, 324, 281));
    QCOMPARE(group->title(), QStringLiteral("Впиши названия линий, соответствующих чертежу:"));

    // The names, parents, captions and places of all labels. The three in the legend are plain,
    // the five beside the cells are bold.
    const struct {
        const char *name;
        QWidget *parent;
        const char *text;
        QPoint at;
        bool bold;
    } labels[] = {
        {"ALabel", legend, "А - главный вид", {56, 8}, false},
        {"BLabel", legend, "Б - вид сбоку", {176, 8}, false},
        {"CLabel", legend, "В - вид сверху", {56, 32}, false},
        {"Label1", group, "1 - линии", {19, 52}, true},
        {"Label5", group, "контура", {266, 52}, true},
        {"Label2", group, "2-3 - линии", {8, 75}, true},
        {"Label3", group, "4 - \"ОСЕВЫЕ\" линии", {19, 136}, true},
        {"Label4", group, "5 - линии \"НЕВИДИМОГО КОНТУРА\"", {19, 160}, true},
    };
    for (const auto &l : labels) {
        auto *label = qobject_cast<QLabel *>(child(l.name));
        QCOMPARE(label->parentWidget(), l.parent);
        QCOMPARE(label->text(), QString::fromUtf8(l.text));
        QCOMPARE(label->pos(), l.at);
        QCOMPARE(label->font().bold(), l.bold);
        // Size and family are fixed for the bold labels only, so these are the ones compared.
        if (l.bold) {
            QCOMPARE(label->font().pixelSize(), 11);
            QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        }
        // The whole caption shows.
        QVERIFY(label->width() >= label->sizeHint().width());
    }
    // The row labels stand clear of the rows they name.
    QVERIFY(child("Label1")->geometry().right() < child("Word1Char1Edit")->x());
    // The second word starts at x = 80 in the box, so its label has to end before that.
    QVERIFY(child("Label2")->geometry().right() < child("Word2Char1Edit")->x());
    // This label follows its word: the eighth cell starts at 80 + 7 * 23 = 241 and its last pixel
    // column is 261, so the label at 266 is clear of it.
    QVERIFY(child("Label5")->x() > child("Word1Char8Edit")->geometry().right());
}

TARVELO_TEST_MAIN(TestLetterCells)
#include "tst_letterCells.moc"
