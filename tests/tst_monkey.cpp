// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// A seeded monkey: random input of a restless pupil on the real main window, with the
// lesson's invariants checked after every event.
//
//   TARVELO_MONKEY_SEED    replays a run (the seed is printed at the start of every run)
//   TARVELO_MONKEY_EVENTS  number of events (a short run by default)

#include "tests/testSupport.h"

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "board/ris_frame.h"
#include "controls/letterCell.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>
#include <QWindow>

#include <map>
#include <vector>

namespace
{
// Used when TARVELO_MONKEY_EVENTS is unset, is not a number or is not above zero.
constexpr qint64 ShortRunEvents = 2500;

// The page of each value of the step number, 1 to 13.
const char *const PageOfStep[] = {nullptr,       "Step1Frame",  "Step2Frame", "Step3Frame",
                                  "Step4Frame",  "Step5Frame",  "Step6Frame", "Step7Frame",
                                  "Step89Frame", "Step89Frame", "StepAFrame", "StepBFrame",
                                  "StepCFrame",  "StepDFrame"};
// Steps with a question, which count attempts.
constexpr bool Counted[] = {false, true, true, true, true,  true, true,
                            false, true, true, true, false, false};

// Both cases of the alphabet stand in one string, so a uniform pick gives capitals as often as
// small letters; typeLetter() then asks the character itself whether Shift is held.
const QString Cyrillic =
    QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
const QString Latin =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// Shared by the main window, popups and modal windows; actOnModal() skips Escape, Return and
// Enter, so that its first pokes are not the keys that usually close a dialog.
const Qt::Key SpecialKeys[] = {Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Tab,     Qt::Key_Backtab,
                               Qt::Key_Escape, Qt::Key_Left,      Qt::Key_Right,   Qt::Key_Up,
                               Qt::Key_Down,   Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Space,
                               Qt::Key_Home,   Qt::Key_End,       Qt::Key_PageDown};

// Drives one main window from a single seeded generator and compares it with what the previous
// check remembered. run() builds the window, then repeats act() and check() until the events are
// used up or a rule is broken. While an event is still being delivered, a modal window or menu may
// run its own loop; ModalWatcher then calls back into actOnModal() or actOnBlockingPopup(), which
// draw from the same generator. The remembered lines, filled cells and last step belong to one
// window, so newProgram() resets them along with it.
class Monkey
{
public:
    explicit Monkey(quint64 seed) : m_random(seed) {}
    ~Monkey() { delete m_form; }

    // Runs `events` events; the first broken invariant ends the run and is returned.
    QString run(qint64 events)
    {
        // The first window comes from the same path as every later fresh start, so the connections
        // and the remembered state are set up in one place.
        if (QString error = newProgram(); !error.isEmpty()) return error;
        QElapsedTimer clock;
        clock.start();
        // The counter is a member because note() stamps it on each entry. After a failure it still
        // holds the index of the failing event, so eventsDone() gives the number of events that
        // passed before it.
        for (m_event = 0; m_event < events; ++m_event) {
            if (m_event > 0 && m_event % 10000 == 0)
                qInfo("monkey: %lld events after %.1f s", m_event, clock.elapsed() / 1000.0);
            act();
            // Checking after every event ties a broken rule to the last entry in the log rather
            // than to some earlier one.
            if (QString error = check(); !error.isEmpty()) return error;
        }
        // A list or menu may legitimately stay open between events, so the last event can leave
        // one behind.
        closeLeftovers();
        return {};
    }

    qint64 eventsDone() const { return m_event; }
    // Keyed by the first word of an event's text. The map is sorted, so the kinds come out in
    // alphabetical order in the final report.
    std::map<QString, qint64> counts;
    QStringList recent; // the last events, for the report of a failure

private:
    QRandomGenerator m_random;
    TMainForm *m_form = nullptr;
    qint64 m_event = 0;
    // Tells a popup that blocks the delivery of an event from one merely left open between two
    // events; actOnBlockingPopup() acts on the first kind.
    bool m_sending = false; // an event of the monkey is being delivered
    // The board's lines as the last check saw them, and take-backs since.
    std::vector<TSegment> m_lines;
    // Counts clicks on the board's ToolButton4 since the last checkBoard(), including clicks made
    // when there was no line left to remove.
    int m_takeBacks = 0;
    // Letter cells filled at some moment since their page was entered, failed or had a
    // word cleared: the letter pages count a cell as answered once it was filled.
    QSet<LetterCell *> m_filled;
    // Set by the buttons whose names begin with "Clear" and consumed by the next checkButtons().
    bool m_wordCleared = false;
    // Step and attempt text as the last checkButtons() left them; a difference in either means the
    // letter page was entered anew or is on another attempt.
    quint8 m_lastStep = 0;
    QString m_lastAttempt;

    // Gives 0 to n - 1, so n must be at least 1; clickControl() raises a zero width or height to 1
    // for this reason.
    int pick(int n) { return int(m_random.bounded(n)); }
    // chance(30) holds for draws 0 to 29 out of 0 to 99. Each call uses up one number, so adding
    // or reordering calls changes what an existing seed replays.
    bool chance(int percent) { return pick(100) < percent; }

    // The text up to the first space is the counter's key: "click Clear1Button 10,12" counts under
    // "click". A new kind of event therefore needs a first word of its own, without spaces.
    void note(const QString &what)
    {
        ++counts[what.section(QLatin1Char(' '), 0, 0)];
        recent << QStringLiteral("%1: %2").arg(m_event).arg(what);
        if (recent.size() > 25) recent.removeFirst();
    }

    TTheoryFrame *workspace() const { return m_form->TheoryFrame; }
    TFrame2 *board() const { return workspace()->page<TFrame2>(); }

    // A fresh start of the program: the main window as main() makes it.
    QString newProgram()
    {
        // On the first call the pointer is null and the delete does nothing. Later it takes the
        // old window's widgets and the connections below with it, so they must be made again for
        // each window.
        delete m_form;
        m_form = new TMainForm;
        if (!showActive(m_form)) return QStringLiteral("the main window did not show");
        // The click signal is counted rather than the event sent, so a take-back by mouse, by
        // keyboard or through any other route is noticed alike.
        QObject::connect(board()->ToolButton4, &QToolButton::clicked, m_form,
                         [this] { ++m_takeBacks; });
        // Found by name prefix, so another clearing button is picked up as long as its object name
        // begins with "Clear".
        for (QAbstractButton *button : workspace()->findChildren<QAbstractButton *>())
            if (button->objectName().startsWith(QLatin1String("Clear")))
                QObject::connect(button, &QAbstractButton::clicked, m_form,
                                 [this] { m_wordCleared = true; });
        // The set holds plain pointers to cells that have just been destroyed, and a new cell
        // could get an old address and pass for filled. Step 0 as the last step makes the first
        // page entered count as a new one.
        m_lines.clear();
        m_takeBacks = 0;
        m_filled.clear();
        m_lastStep = 0;
        return {};
    }

    // --- events ----------------------------------------------------------------------

    void act()
    {
        // Back in the main window once a modal window or menu has closed, as the window
        // system makes it; offscreen, nothing does it by itself.
        if (!QApplication::activePopupWidget() && QApplication::activeWindow() != m_form) {
            // Left alone while a popup is open, because activating the main window could disturb
            // it.
            m_form->activateWindow();
            QApplication::setActiveWindow(m_form);
        }
        {
            // The flag covers the delivery alone and falls back by itself at the end of the block.
            // A popup still open afterwards is no longer blocking anything and waits for the next
            // dispatch().
            const QScopedValueRollback sending(m_sending, true);
            dispatch();
        }
        // Done after dispatch() has returned, since deleting the window from inside one of its own
        // event handlers would pull it away under the running code.
        if (!m_form->isVisible()) {
            // The window was closed (Alt+X or "Выход"): the program starts again.
            note(QStringLiteral("start-again"));
            newProgram();
        }
        // Lets posted events such as layout and repaint take effect before check() looks at the
        // window.
        QCoreApplication::processEvents();
    }

    void dispatch()
    {
        // An open popup takes the whole turn, as it would hold the mouse and keyboard in a real
        // session.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            actOnPopup(popup);
        } else {
            // The bounds are running totals out of 1000, so the width of a band is its share: 905
            // to 996 gives answerRight() 92 in 1000, and 997 to 999 leaves 3 for closing the
            // program. Widening one band narrows the next unless the later bounds move too.
            const int roll = pick(1000);
            if (roll < 330)
                clickControl();
            else if (roll < 400)
                clickAnywhere();
            else if (roll < 600)
                typeLetter();
            else if (roll < 760)
                pressSpecialKey();
            else if (roll < 770)
                pressKey(Qt::Key_F1, Qt::NoModifier, QStringLiteral("F1"));
            else if (roll < 840)
                dragOnBoard();
            else if (roll < 855)
                restart();
            else if (roll < 895)
                resize();
            else if (roll < 905)
                openAbout();
            else if (roll < 997)
                answerRight();
            else
                exitProgram();
        }
    }

    // A control of the shown pages, menu or board, or nothing.
    QWidget *randomControl()
    {
        QList<QWidget *> controls;
        // The search goes through all levels of children, so hidden pages are filtered out by
        // visibility. The board's paint box is matched by identity, because the casts before it do
        // not cover it.
        for (QWidget *w : m_form->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                qobject_cast<QLineEdit *>(w) || qobject_cast<QMenuBar *>(w) ||
                qobject_cast<QPlainTextEdit *>(w) || w == board()->PaintBox1)
                controls << w;
        }
        return controls.isEmpty() ? nullptr : controls[pick(int(controls.size()))];
    }

    // Sends a mouse event to the main window's window, as the window system would: Qt
    // routes it to the widget under the pointer, the one holding the grab or a popup.
    void sendMouse(QEvent::Type type, QPoint windowPos, Qt::MouseButton button,
                   Qt::MouseButtons held)
    {
        // The main window is top-level, so its widget coordinates serve as the window's local
        // ones. `held` is the state after the event: it includes the button on a press and leaves
        // it out on a release.
        QWindow *window = m_form->windowHandle();
        const QPointF local(windowPos);
        const QPointF global = m_form->mapToGlobal(windowPos);
        QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    void clickAt(QPoint windowPos, const QString &what)
    {
        const Qt::MouseButton button = chance(90) ? Qt::LeftButton : Qt::RightButton;
        const bool twice = chance(4);
        // Noted before sending, so that entries made by a modal window or menu opened by this
        // click follow it in the log.
        note(QStringLiteral("%1 %2,%3%4%5")
                 .arg(what)
                 .arg(windowPos.x())
                 .arg(windowPos.y())
                 .arg(button == Qt::RightButton ? QStringLiteral(" right") : QString())
                 .arg(twice ? QStringLiteral(" double") : QString()));
        sendMouse(QEvent::MouseButtonPress, windowPos, button, button);
        sendMouse(QEvent::MouseButtonRelease, windowPos, button, Qt::NoButton);
        // A double click reaches a program as press, release, double-click, release; the second
        // press is replaced, not added.
        if (twice) {
            sendMouse(QEvent::MouseButtonDblClick, windowPos, button, button);
            sendMouse(QEvent::MouseButtonRelease, windowPos, button, Qt::NoButton);
        }
    }

    void clickControl()
    {
        QWidget *control = randomControl();
        // With no usable control shown, the event is still spent on the window instead of being
        // lost.
        if (!control) return clickAnywhere();
        // Mostly where a pupil aims: the mark of a radio button or check box, the middle
        // of anything else; sometimes anywhere on it.
        QPoint p(control->width() / 2, control->height() / 2);
        // Seven pixels from the left edge falls on the mark; the middle of a wide button could lie
        // beyond its text.
        if (qobject_cast<QRadioButton *>(control) || qobject_cast<QCheckBox *>(control)) p.setX(7);
        if (chance(30))
            p = QPoint(pick(qMax(1, control->width())), pick(qMax(1, control->height())));
        // The point is turned from the control's coordinates into the main window's, which
        // sendMouse() expects. A control without a name is logged by its class.
        clickAt(control->mapTo(m_form, p),
                QStringLiteral("click %1")
                    .arg(control->objectName().isEmpty()
                             ? QLatin1String(control->metaObject()->className())
                             : control->objectName()));
    }

    void clickAnywhere()
    {
        clickAt(QPoint(pick(m_form->width()), pick(m_form->height())),
                QStringLiteral("click-anywhere"));
    }

    QWidget *keyTarget() const
    {
        // A popup comes before the focus widget, because the focus may still be on the widget that
        // opened it.
        if (QWidget *popup = QApplication::activePopupWidget()) return popup;
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : m_form;
    }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &what,
                  const QString &text = QString())
    {
        note(QStringLiteral("key %1").arg(what));
        // Click means a press followed by a release, both to the target found before the press.
        QTest::sendKeyEvent(QTest::Click, keyTarget(), key, text, modifiers);
    }

    void typeLetter()
    {
        const QString &alphabet = chance(60) ? Cyrillic : Latin;
        // For "q" the key is that of "Q" with no Shift and the text "q"; for "Q" it is the same
        // key with Shift. A digit has no capital and goes through unchanged.
        const QChar c = alphabet[pick(int(alphabet.size()))];
        // As an X server gives them: the key of the capital, the text as typed.
        const Qt::Key key = Qt::Key(c.toUpper().unicode());
        pressKey(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c), QString(c));
    }

    void pressSpecialKey()
    {
        const Qt::Key key = SpecialKeys[pick(int(std::size(SpecialKeys)))];
        const Qt::KeyboardModifiers modifiers = chance(10) ? Qt::ShiftModifier : Qt::NoModifier;
        // The key sequence is built just for the log, where it reads like "Shift+Tab".
        pressKey(key, modifiers, QKeySequence(key | modifiers).toString());
    }

    void actOnPopup(QWidget *popup)
    {
        // The second roll is made on the remaining 60%, so the shares are 40% click, 30% special
        // key and 30% Escape. Clicks here are in the popup's own coordinates, unlike those of
        // sendMouse().
        if (chance(40)) {
            const QPoint p(pick(popup->width()), pick(popup->height()));
            note(QStringLiteral("popup-click %1,%2").arg(p.x()).arg(p.y()));
            QTest::mouseClick(popup, Qt::LeftButton, {}, p);
        } else if (chance(50)) {
            pressSpecialKey();
        } else {
            pressKey(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("Esc"));
        }
    }

    void dragOnBoard()
    {
        // The board belongs to one page; elsewhere the turn becomes an ordinary click.
        if (!board()->PaintBox1->isVisible()) return clickControl();
        QWidget *box = board()->PaintBox1;
        // Mostly on the board; a drag may start a little outside and wander off it.
        const auto point = [&] {
            // For a box 300 wide this gives -20 to 319, a margin of about 20 pixels on each side.
            const int w = box->width(), h = box->height();
            return box->mapTo(m_form, QPoint(pick(w + 40) - 20, pick(h + 40) - 20));
        };
        const QPoint from = point();
        // Zero to five moves; with none, the release falls on the point of the press, which makes
        // it a plain click.
        const int moves = pick(6);
        note(QStringLiteral("drag %1,%2 moves %3").arg(from.x()).arg(from.y()).arg(moves));
        sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QPoint to = from;
        for (int k = 0; k < moves; ++k) {
            // One move in ten may leave the window altogether: with a width of 800 it ranges from
            // -400 to 1199. The board has to cope with such points while the button is down.
            to = chance(10) ? QPoint(pick(m_form->width() * 2) - m_form->width() / 2,
                                     pick(m_form->height() * 2) - m_form->height() / 2)
                            : point();
            // A move is caused by no button, so the left one appears just in the held state.
            sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        }
        sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    void restart()
    {
        note(QStringLiteral("restart"));
        // Triggers the action directly, without opening the menu.
        m_form->StartMenuItem->trigger();
    }

    void resize()
    {
        // From below the minimum to well over a desktop; the minimum holds.
        const QSize size =
            chance(20) ? QSize(pick(640), pick(480)) : QSize(400 + pick(1800), 300 + pick(1300));
        note(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        m_form->resize(size);
    }

    void openAbout()
    {
        note(QStringLiteral("about"));
        m_form->AboutMenuItem->trigger();
    }

    // Goes through the keyboard like any other key; if the window closes, act() finds it hidden
    // and starts the program again.
    void exitProgram() { pressKey(Qt::Key_X, Qt::AltModifier, QStringLiteral("Alt+X")); }

    // --- a pupil who knows the answer of the step shown ------------------------------

    template <typename T = QWidget> T *on(const char *name) const
    {
        // Searches the page of the current step, so equal names on different pages do not collide.
        // Step 0 has no page name, so answerRight() must leave before coming here. The result is
        // null if the page has no such child.
        return workspace()
            ->page(QLatin1String(PageOfStep[m_form->CurrentStep]))
            ->findChild<T *>(QLatin1String(name));
    }

    void setTicked(const char *name, bool ticked)
    {
        auto *box = on<QAbstractButton>(name);
        // A click on a ticked check box would untick it, so a box already in the wanted state is
        // left alone. Real clicks are used so that the page's own reactions run.
        if (box && box->isChecked() != ticked)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
    }

    void choose(const char *name, int item)
    {
        auto *list = on<QComboBox>(name);
        if (!list) return;
        list->setFocus(Qt::TabFocusReason);
        // An unchosen list starts at -1, so reaching item 2 takes three presses if each moves by
        // one. The guard stops after ten presses if the list refuses to move.
        for (int guard = 0; list->currentIndex() < item && guard < 10; ++guard)
            QTest::keyClick(list, Qt::Key_Down);
        for (int guard = 0; list->currentIndex() > item && guard < 10; ++guard)
            QTest::keyClick(list, Qt::Key_Up);
    }

    void typeWord(const char *firstCell, const QString &letters)
    {
        // Two families of names are tried and those not on the page are skipped. Old letters have
        // to go first, or they would mix with the typed answer.
        for (const char *clear : {"Clear1Button", "Clear2Button", "Clear3Button",
                                  "ClearWord1Button", "ClearWord2Button", "ClearWord3Button"})
            if (auto *button = on<QAbstractButton>(clear))
                QTest::mouseClick(button, Qt::LeftButton);
        auto *cell = on<QWidget>(firstCell);
        if (!cell) return;
        cell->setFocus(Qt::TabFocusReason);
        // The target is looked up again for every letter: the answer is spread over the cells by
        // the page moving the focus on, and nothing here does it.
        for (const QChar c : letters)
            QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
    }

    void answerRight()
    {
        const quint8 step = m_form->CurrentStep;
        // The introduction and the results have nothing to answer, and the helpers need a page
        // that is shown.
        if (step == 0 || step == 13 || !workspace()->isVisible()) return clickControl();
        // On the board the pupil mostly draws before leaving it.
        if (step == 12 && chance(90)) return dragOnBoard();
        note(QStringLiteral("answer-right step %1").arg(step));
        // Steps without a case of their own (7, 11 and 12) need no answer and go straight to the
        // button below.
        switch (step) {
        case 1:
        case 2:
            setTicked("Question1Answer3RadioButton", true);
            setTicked("Question2Answer1RadioButton", true);
            setTicked("Question3Answer2RadioButton", true);
            break;
        case 3:
            typeWord("Word1Char2Edit", QStringLiteral("голниаандалиейа"));
            break;
        case 4:
            // Wrong boxes are unticked as well as right ones ticked, so any earlier state ends at
            // exactly 2 and 3. The temporary Latin-1 name lives until the call returns, which is
            // long enough for the pointer passed.
            for (int k = 1; k <= 4; ++k)
                setTicked(QStringLiteral("Answer%1CheckBox").arg(k).toLatin1(), k == 2 || k == 3);
            break;
        case 5:
            choose("Cube1ComboBox", 1);
            choose("Cube2ComboBox", 0);
            choose("Cube4ComboBox", 2);
            choose("Cube5ComboBox", 3);
            break;
        case 6:
            typeWord("Word1Char1Edit", QStringLiteral("ВИИМОГАЗМЕНЫЫНОСЫЕ"));
            break;
        case 8: {
            // Item indexes in the order of the lists: Answer1ComboBox gets item 4, Answer2ComboBox
            // item 0.
            const int views[] = {4, 0, 3, 5, 1, 2};
            for (int k = 0; k < 6; ++k)
                choose(QStringLiteral("Answer%1ComboBox").arg(k + 1).toLatin1(), views[k]);
            break;
        }
        case 9:
            for (int k = 1; k <= 6; ++k)
                setTicked(QStringLiteral("Answer%1CheckBox").arg(k).toLatin1(),
                          k == 1 || k == 4 || k == 5);
            break;
        case 10:
            setTicked("Answer2RadioButton", true);
            break;
        default:
            break;
        }
        // Whether the answer lets the pupil on is left to the page; a disabled button ends the
        // event here.
        if (workspace()->nextButton()->isEnabled())
            QTest::mouseClick(workspace()->nextButton(), Qt::LeftButton);
    }

    // Modal windows close themselves in a real session only by the pupil's hand: this
    // pupil pokes at the window a little and then closes it.
    void closeLeftovers()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
    }

public:
    // A popup that runs its own event loop (a context menu) while an event of the monkey
    // is still being delivered: the pupil picks from it or closes it.
    void actOnBlockingPopup(QWidget *popup)
    {
        // A popup that blocks nothing is left to the next dispatch(), so it gets one turn from
        // actOnPopup() and is not closed at once by the timer.
        if (!m_sending) return;
        if (chance(30)) {
            const QPoint p(pick(popup->width()), pick(popup->height()));
            note(QStringLiteral("menu-click %1,%2").arg(p.x()).arg(p.y()));
            QTest::mouseClick(popup, Qt::LeftButton, {}, p);
        }
        // The click may have closed it already. If it is still open it must go now, because the
        // event being delivered cannot return before the popup's loop ends; close() covers the
        // case where Escape was not enough.
        if (popup->isVisible()) {
            note(QStringLiteral("menu-close"));
            QTest::keyClick(popup, Qt::Key_Escape);
        }
        if (popup->isVisible()) popup->close();
    }

    // Called for every modal window while it is shown.
    void actOnModal(QWidget *modal)
    {
        QString kind = QLatin1String(modal->metaObject()->className());
        // isMade() is asked first, so the comparison is made just for a form that already exists.
        if (m_form->HelpForm.isMade() && modal == m_form->HelpForm)
            kind = QStringLiteral("help");
        else if (m_form->AboutForm.isMade() && modal == m_form->AboutForm)
            kind = QStringLiteral("about-window");
        note(QStringLiteral("modal %1").arg(kind));
        // Zero to two pokes; a skipped closing key still uses one up. The focus is read afresh
        // each time, since Tab may have moved it.
        for (int k = pick(3); k > 0; --k) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            const Qt::Key key = SpecialKeys[pick(int(std::size(SpecialKeys)))];
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) continue;
            QTest::keyClick(target, key);
        }
        // A poke such as Space on a focused button may have closed the window already.
        if (!modal->isVisible()) return;
        QTest::keyClick(modal, Qt::Key_Escape);
        if (modal->isVisible()) {
            // Escape may be ignored, and a modal window left open would hold up the whole run.
            // reject() ends a dialog as cancelled; any other window is simply closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

private:
    // --- invariants ------------------------------------------------------------------

    QString check()
    {
        const quint8 step = m_form->CurrentStep;
        // Has to come before checkButtons(), which overwrites the last step. The two-digit number
        // keeps step 02 ahead of step 10 in the sorted report.
        if (step != m_lastStep && step <= 13)
            ++counts[QStringLiteral("entered-step-%1").arg(step, 2, 10, QLatin1Char('0'))];
        // Everything below indexes tables by step, so the range is settled first.
        if (step > 13) return QStringLiteral("CurrentStep is %1").arg(step);

        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == m_form) continue;
            const Qt::WindowType type = top->windowType();
            // The list of a combo box or a tooltip may outlast an event; a modal window should
            // have been closed by actOnModal() before the event returned.
            if (type == Qt::Popup || type == Qt::ToolTip) continue;
            return QStringLiteral("window %1 (%2) left open")
                .arg(top->objectName(), QLatin1String(top->metaObject()->className()));
        }
        if (m_form->width() < m_form->minimumWidth() || m_form->height() < m_form->minimumHeight())
            return QStringLiteral("window smaller than its minimum");
        // Equal visibility means both or neither; exactly one of the two must be shown.
        if (m_form->Step0Frame->isVisible() == workspace()->isVisible())
            return QStringLiteral("introduction and workspace both shown or both hidden");
        if (QString error = checkCells(step); !error.isEmpty()) return error;
        if (QString error = checkButtons(step); !error.isEmpty()) return error;
        return checkBoard();
    }

    QString checkCells(quint8 step)
    {
        // Attempt numbers start at 1 and have no leading zero: "3" and "12" pass, "0" and "03"
        // fail. An empty text is judged separately.
        static const QRegularExpression number(QStringLiteral("^[1-9][0-9]*$"));
        if (step == 0) {
            if (!m_form->Step0Frame->isVisible())
                return QStringLiteral("step 0 off the introduction");
        } else {
            const QString page = QLatin1String(PageOfStep[step]);
            // Shown must equal wanted for every page, which catches a second page left visible as
            // well as the right one hidden. Steps 8 and 9 share a page, so moving between them
            // changes nothing here.
            for (QWidget *shown : workspace()->pages())
                if (shown->isVisible() != (shown->objectName() == page))
                    return QStringLiteral("step %1 but page %2 %3")
                        .arg(step)
                        .arg(shown->objectName(), shown->isVisible() ? QStringLiteral("shown")
                                                                     : QStringLiteral("hidden"));
        }
        for (int k = 1; k <= 12; ++k) {
            const QString text = workspace()->statusLabel(k)->text();
            const bool sunken = workspace()->statusPanel(k)->frameShadow() == QFrame::Sunken;
            const auto fail = [&](const char *why) {
                return QStringLiteral("step %1, cell %2 \"%3\": %4")
                    .arg(step)
                    .arg(k)
                    .arg(text)
                    .arg(QLatin1String(why));
            };
            if (!text.isEmpty() && !number.match(text).hasMatch()) return fail("not a number");
            if (!Counted[k] && !text.isEmpty()) return fail("a study or board step with a number");
            // At step 5, cells 1 to 4 are sunken with numbers, cell 5 is raised with a number, and
            // 6 to 12 are raised and empty. At step 8, cell 7 is sunken but empty, since it counts
            // no attempts.
            if (step == 0 || k > step) {
                if (!text.isEmpty() || sunken) return fail("not yet entered, yet marked");
            } else if (k < step || step == 13) {
                if (!sunken) return fail("passed but raised");
                if (Counted[k] && text.isEmpty()) return fail("passed without an attempt number");
            } else {
                if (sunken) return fail("current but sunken");
                if (Counted[k] && text.isEmpty()) return fail("current without an attempt number");
            }
            if (step == 13) {
                const QString line = workspace()->page<TStepDFrame>()->line(k)->text();
                const QString wanted = Counted[k] ? text : QStringLiteral("Пройден");
                // The separator is part of the comparison; without it a line ending in "12" would
                // agree with a cell showing "2".
                if (!line.endsWith(QStringLiteral(": ") + wanted))
                    return fail("results page disagrees");
            }
        }
        return {};
    }

    template <typename T> int countOn(const char *page, bool (*test)(T *)) const
    {
        int n = 0;
        // Hidden widgets are left out, which matters where one page serves two steps.
        for (T *w : workspace()->page(QLatin1String(page))->findChildren<T *>())
            if (w->isVisible() && test(w)) ++n;
        return n;
    }

    QString checkButtons(quint8 step)
    {
        // Runs at every return below, after the comparisons have used the old values, and at step
        // 0 too, so that coming back to a page counts as entering it.
        const auto remember = qScopeGuard([&] {
            m_lastStep = step;
            m_lastAttempt =
                step >= 1 && step <= 12 ? workspace()->statusLabel(step)->text() : QString();
            m_wordCleared = false;
        });
        if (step == 0) return {};
        const bool next = workspace()->nextButton()->isEnabled();
        const bool help = workspace()->helpButton()->isEnabled();
        const auto fail = [&](const QString &why) {
            return QStringLiteral("step %1: %2").arg(step).arg(why);
        };
        if (step <= 12 && Counted[step]) {
            const int attempt = workspace()->statusLabel(step)->text().toInt();
            // Help must be off at attempts 1 and 2 and on from attempt 3; both directions are
            // checked.
            if (help != (attempt > 2))
                return fail(QStringLiteral("\"Подсказка\" %1 at attempt %2")
                                .arg(help ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                                .arg(attempt));
        } else if (help) {
            return fail(QStringLiteral("\"Подсказка\" enabled without a question"));
        }
        const char *page = PageOfStep[step];
        const auto unchosen = [](QComboBox *c) { return c->currentIndex() < 0; };
        switch (step) {
        case 1:
        case 2:
            // Checked one way: an enabled button needs three chosen answers, while three answers
            // with a disabled button would go unreported.
            if (next && countOn<QRadioButton>(
                            page, +[](QRadioButton *b) { return b->isChecked(); }) < 3)
                return fail(QStringLiteral("\"Далее >\" enabled before all three are answered"));
            break;
        case 3:
        case 6: {
            const QString attempt = workspace()->statusLabel(step)->text();
            // Filled cells are forgotten on entry, on a new attempt and after a clearing button.
            // Cells that still hold a letter are put back in the loop below.
            if (step != m_lastStep || attempt != m_lastAttempt || m_wordCleared) m_filled.clear();
            int unanswered = 0;
            for (LetterCell *cell :
                 workspace()->page(QLatin1String(page))->findChildren<LetterCell *>()) {
                // A cell stays in the set after its letter is deleted, so the button may remain
                // enabled with cells that are empty now.
                if (!cell->text().isEmpty()) m_filled.insert(cell);
                if (!m_filled.contains(cell)) ++unanswered;
            }
            if (next && unanswered > 0)
                return fail(QStringLiteral("\"Далее >\" enabled with %1 letter cells never filled")
                                .arg(unanswered));
            break;
        }
        case 4:
            if (next && countOn<QCheckBox>(
                            page, +[](QCheckBox *b) { return b->isChecked(); }) != 2)
                return fail(QStringLiteral("\"Далее >\" enabled without exactly two ticks"));
            break;
        case 9:
            if (next && countOn<QCheckBox>(
                            page, +[](QCheckBox *b) { return b->isChecked(); }) != 3)
                return fail(QStringLiteral("\"Далее >\" enabled without exactly three ticks"));
            break;
        case 5:
        case 8:
            // An index below zero means nothing is chosen yet; one such visible list is enough to
            // forbid the button.
            if (next && countOn<QComboBox>(page, +unchosen) > 0)
                return fail(QStringLiteral("\"Далее >\" enabled with a list not chosen"));
            break;
        case 10:
            // The opposite direction from the steps above: a chosen answer must enable the button,
            // and an enabled button without one is not reported.
            if (!next && countOn<QRadioButton>(
                             page, +[](QRadioButton *b) { return b->isChecked(); }) > 0)
                return fail(QStringLiteral("\"Далее >\" disabled with an answer chosen"));
            break;
        default: // study pages, board and results
            if (!next) return fail(QStringLiteral("\"Далее >\" disabled"));
        }
        return {};
    }

    QString checkBoard()
    {
        TFrame2 *b = board();
        const int count = b->SegmentCount;
        const int before = int(m_lines.size());
        // With 3 lines before and one take-back, 2 must remain and the count may be 2 or 3. On an
        // empty board a take-back gives -1, hence the qMax(0, kept) below.
        const int kept = before - m_takeBacks;
        const auto fail = [&](const QString &why) {
            return QStringLiteral("board: %1 lines, %2 before, %3 taken back: %4")
                .arg(count)
                .arg(before)
                .arg(m_takeBacks)
                .arg(why);
        };
        // Comes first because the count is used to index and copy the segments.
        if (count < 0 || count > TFrame2::MaxSegments)
            return fail(QStringLiteral("count out of range"));
        // Apart from take-backs and a new window, nothing may remove a line, so changing steps or
        // restarting the lesson has to keep the board.
        if (count < qMax(0, kept)) return fail(QStringLiteral("a line lost"));
        if (count > qMax(0, kept) + 1)
            return fail(QStringLiteral("more than one line from one event"));
        // The lines that remain must be the oldest ones, in the same order; a line added by this
        // event lies beyond the loop.
        for (int k = 0; k < qMin(count, qMax(0, kept)); ++k)
            if (!(b->Segments[k] == m_lines[k]))
                return fail(QStringLiteral("line %1 changed").arg(k + 1));
        // This copy is the baseline for the next event, so it is taken only after all comparisons
        // have passed.
        m_lines.assign(b->Segments.begin(), b->Segments.begin() + count);
        m_takeBacks = 0;
        return {};
    }
};

// Hands every modal window to the monkey while it is shown.
class ModalWatcher : public QObject
{
public:
    // While a modal window or menu runs its own loop, the monkey's call is stuck inside it. A
    // timer still fires in that nested loop and is the way back in to poke at the window and close
    // it.
    explicit ModalWatcher(Monkey &monkey) : m_monkey(monkey)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Keys sent by the monkey may open another loop in which the timer fires again; that
            // tick is dropped, so the calls do not nest.
            if (m_busy) return;
            m_busy = true;
            // A modal window goes before a popup; a popup opened on top of it is reached once no
            // modal window is active.
            if (QWidget *modal = QApplication::activeModalWidget())
                m_monkey.actOnModal(modal);
            else if (QWidget *popup = QApplication::activePopupWidget())
                m_monkey.actOnBlockingPopup(popup);
            m_busy = false;
        });
        m_timer.start(5);
    }

private:
    Monkey &m_monkey;
    QTimer m_timer;
    bool m_busy = false;
};
} // namespace

// Reads seed and length from the environment, runs one monkey and reports its counts, speed and,
// on failure, the last events with the seed to replay. The monkey is local to the test function,
// so its window is gone before cleanup() looks for leftovers.
class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    // The monkey's windows go with it; nothing it opened may be left.
    void cleanup() { QVERIFY(noWindowLeft()); }

    void restlessPupilBreaksNothing()
    {
        bool ok = false;
        quint64 seed = qEnvironmentVariable("TARVELO_MONKEY_SEED").toULongLong(&ok);
        // An unset or unreadable variable leaves `ok` false, so zero remains usable as an explicit
        // seed.
        if (!ok) seed = QRandomGenerator::system()->generate64();
        qint64 events = qEnvironmentVariable("TARVELO_MONKEY_EVENTS").toLongLong(&ok);
        if (!ok || events <= 0) events = ShortRunEvents;
        qInfo("monkey: seed %llu, %lld events (replay: TARVELO_MONKEY_SEED=%llu)", seed, events,
              seed);

        // The run closes the main window now and then and carries on with a new one; the last
        // window closing must not ask the application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        Monkey monkey(seed);
        // Declared after the monkey, so it is destroyed first and its timer cannot call a monkey
        // that is gone.
        ModalWatcher watcher(monkey);
        QElapsedTimer clock;
        clock.start();
        const QString error = monkey.run(events);
        const double seconds = clock.elapsed() / 1000.0;

        QStringList kinds;
        for (const auto &[kind, n] : monkey.counts)
            kinds << QStringLiteral("%1 %2").arg(kind).arg(n);
        // The lower bound of a millisecond avoids dividing by zero when a run ends at once.
        qInfo("monkey: %lld events in %.1f s, %.0f events/s; %s", monkey.eventsDone(), seconds,
              monkey.eventsDone() / qMax(seconds, 0.001),
              qPrintable(kinds.join(QStringLiteral(", "))));
        if (!error.isEmpty()) {
            // Printed before QFAIL, which returns from the test function.
            qWarning("monkey: last events:\n  %s",
                     qPrintable(monkey.recent.join(QStringLiteral("\n  "))));
            QFAIL(qPrintable(
                QStringLiteral("%1 (replay: TARVELO_MONKEY_SEED=%2)").arg(error).arg(seed)));
        }
    }
};

TARVELO_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
