// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// What a pupil who cannot see well or cannot use a mouse meets: the names screen readers
// announce, the state they are told, the focus kept in sight, the click area of the
// choice buttons, the readable given letters and the board drawn by keyboard.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "board/ris_frame.h"
#include "controls/accessibility.h"
#include "controls/announce.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Drives the program's main window with simulated keys and mouse clicks, then compares what Qt's
// accessibility interfaces, the announcement area and the keyboard focus report with the expected
// words and states. A test goes to its step with reachStep() or by starting the lesson itself,
// finds controls by object name through current(), and acts through key(), tabTo() and
// typeLetters(), which follow the focus as a keyboard would. The inherited `form` is the state
// they share; it is opened anew before a test and closed after it. Table-driven tests take their
// rows from the slot of the same name ending in _data, and TSegment is declared a meta type so
// that lists of lines can travel in such a row.
Q_DECLARE_METATYPE(TSegment)

namespace
{
// The interface stays in Qt's own accessibility cache, so callers use it and never delete it.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Roles that everyPage() holds to a non-empty name, unique under its parent. Graphic is among them
// because a picture without a name is silent to a screen reader; groups, panes and static text
// fall to the default and are skipped.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Button:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

// The accessible objects below `iface` that a pupil meets, with their parent.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    // Depth first: a parent is stored before its children, so `found` follows the order of the
    // tree.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // An invisible object is dropped together with its whole subtree, which keeps the controls
        // of hidden pages out of the result.
        if (!child || child->state().invisible) continue;
        found << child;
        // A list's drop-down is not on the page until it opens.
        if (child->role() != QAccessible::ComboBox) collect(child, found);
    }
}

// Scans the area for its darkest or lightest pixel, judged by HSL lightness. The area must be
// non-empty and lie inside the image, because its top left pixel is read first as the starting
// value.
QColor luminanceExtreme(const QImage &image, const QRect &area, bool darkest)
{
    QColor best = image.pixelColor(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The bounds of both loops are inclusive, since QRect::right() and bottom() name the
            // last column and row inside the rectangle.
            const QColor c = image.pixelColor(x, y);
            // With `darkest` set only a strictly darker pixel replaces the best one. Without it a
            // pixel of equal lightness also replaces it, which leaves the lightness found the
            // same.
            if (darkest == (c.lightnessF() < best.lightnessF())) best = c;
        }
    return best;
}
} // namespace

class TestAccessibility : public MainWindowTest
{
    Q_OBJECT

private:
    // Finds a control by object name on a visible page. Visibility decides because names recur:
    // steps 1 and 2 both have a Question1Answer3RadioButton. Returns null when no shown page holds
    // the name, and a pointer from one step must not be reused for the next, so tests look a
    // control up again.
    QWidget *current(const char *name) const
    {
        for (QWidget *page : w()->pages())
            if (page->isVisible())
                if (auto *c = page->findChild<QWidget *>(QLatin1String(name))) return c;
        return nullptr;
    }

    // Presses Tab until `target` has the focus; false after a round of the whole window.
    bool tabTo(QWidget *target)
    {
        // The limit of 120 presses makes a target that Tab cannot reach fail the test instead of
        // looping for ever. When nothing has the focus the key goes to the main window. `target`
        // must not be null, as it is asked for its focus before the first press.
        for (int k = 0; k < 120 && !target->hasFocus(); ++k) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : form, Qt::Key_Tab);
        }
        return target->hasFocus();
    }

    // Sends the key to whatever has the focus now, so a test notices when the focus is in the
    // wrong place. The code is a plain int so that helpers such as go() can pass it along.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form, Qt::Key(k), modifiers);
    }

    // The last thing the main window announced to screen readers.
    QString announced() const
    {
        // Without an announcement area the result is an empty string, so a comparison with the
        // expected words fails rather than crashes.
        auto *area = form->findChild<AnnouncementArea *>();
        return area ? area->message() : QString();
    }

    // "Далее >" by Enter, from wherever the focus is; waits for the press to land.
    bool enter(int stepAfter)
    {
        key(Qt::Key_Return);
        // Waiting processes events, so the check holds whether the step changes at once or later;
        // it gives up with false at qWaitFor()'s time limit. A value of 13 means that the lesson
        // has ended and the results are shown.
        return QTest::qWaitFor([&] { return form->CurrentStep == stepAfter; });
    }

    // The focus is asked for again before each letter, so when a cell hands the focus to the next
    // one, the next letter lands there. The key code comes from the capital letter while the text
    // keeps the case given, so lower-case input is tested as typed. Something must have the focus
    // when this is called.
    void typeLetters(const QString &letters)
    {
        for (const QChar c : letters)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

private slots:
    // Runs before each data row too, not only once per test function, so a row starts at the start
    // page with nothing answered or drawn by an earlier row.
    void init() { QVERIFY(openMainWindow()); }
    // Runs even when the test has failed, and fails it as well if a window is left open.
    void cleanup() { QVERIFY(closeMainWindow()); }

    // --- names ---------------------------------------------------------------------------

    void namedControls_data()
    {
        // The role is stored as an int, the same type the test fetches and compares, so the enum
        // needs no handling as a column type.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // Control names are plain Latin-1, while the expected names are Cyrillic and must be read
        // as UTF-8. The tag goes through "%s" so that it is never itself taken as a format string.
        const auto row = [](const char *tag, int step, const char *control, QAccessible::Role role,
                            const char *name) {
            QTest::addRow("%s", tag)
                << step << QString::fromLatin1(control) << int(role) << QString::fromUtf8(name);
        };
        row("step 1 group", 1, "Question2GroupBox", QAccessible::Grouping, "Вопрос №2");
        row("step 1 answer", 1, "Question1Answer3RadioButton", QAccessible::RadioButton,
            "Пунктирная");
        row("step 1 picture", 1, "Question3Image", QAccessible::Graphic, "Рисунок к вопросу №3");
        row("step 2 group", 2, "Question3GroupBox", QAccessible::Grouping, "Вопрос №3");
        row("step 3 open cell", 3, "Word2Char3Edit", QAccessible::EditableText,
            "Слово 2, буква 3, дана буква Р");
        row("step 3 given cell", 3, "Word3Char2Edit", QAccessible::EditableText,
            "Слово 3, буква 2");
        row("step 3 clear", 3, "Clear2Button", QAccessible::Button, "Сброс 2-го слова");
        row("step 4 box", 4, "Answer4CheckBox", QAccessible::CheckBox, "Удлиняется");
        row("step 5 list", 5, "Cube4ComboBox", QAccessible::ComboBox, "Кубик 4");
        row("step 5 fixed", 5, "Cube3Edit", QAccessible::EditableText, "Кубик 3");
        row("step 6 cell", 6, "Word2Char9Edit", QAccessible::EditableText,
            "Слово 2, буква 9, дана буква Е");
        row("step 6 panel", 6, "PicturePanel", QAccessible::Pane, "Обозначения видов");
        row("step 7 picture", 7, "RightImage", QAccessible::Graphic, "Проекции коробочки");
        row("step 8 list", 8, "Answer6ComboBox", QAccessible::ComboBox, "Вид 6");
        row("step 9 box", 9, "Answer5CheckBox", QAccessible::CheckBox, "Спереди");
        row("step 10 answer", 10, "Answer2RadioButton", QAccessible::RadioButton, "Чертеж");
        row("step 11 picture", 11, "AttentionImage", QAccessible::Graphic, "Внимание");
        row("board solid tool", 12, "ToolButton1", QAccessible::CheckBox, "Сплошная толстая линия");
        row("board dash tool", 12, "ToolButton2", QAccessible::CheckBox,
            "Штрихпунктирная линия с двумя точками");
        row("board take-back", 12, "ToolButton4", QAccessible::Button, "Отменить последнюю линию");
        row("memo", 1, "Memo", QAccessible::EditableText, "Задание");
        row("strip", 1, "ProgressBarPanel", QAccessible::Pane, "Ход урока: двенадцать шагов");
    }
    void namedControls()
    {
        QFETCH(int, step);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QVERIFY(reachStep(step));
        QWidget *widget = current(control.toLatin1());
        // A control that is not on a visible page is looked for in the whole workspace; only a
        // name missing there too fails the test.
        if (!widget) widget = w()->findChild<QWidget *>(control);
        QVERIFY(widget);
        QAccessibleInterface *iface = accessible(widget);
        QVERIFY(iface);
        // The role is checked along with the name, because a reader speaks both: the right words
        // on a control of the wrong kind would still mislead.
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    // Every page: each control has a name of its own among its neighbours, each picture says
    // what it shows, and no panel claims to be a window frame.
    void everyPage_data()
    {
        QTest::addColumn<int>("step");
        for (int step = 1; step <= 12; ++step)
            QTest::addRow("step %d", step) << step;
        QTest::addRow("results") << 13;
    }
    void everyPage()
    {
        QFETCH(int, step);
        QVERIFY(reachStep(qMin(step, 12)));
        if (step == 13) form->StepCCheckFrameExecute(nullptr);
        QList<QAccessibleInterface *> found;
        collect(accessible(w()), found);
        QVERIFY(found.size() > 30);
        QHash<QAccessibleInterface *, QStringList> namesUnder;
        const QObject *title = w()->findChild<QLabel *>(QStringLiteral("TaskImage"));
        QVERIFY(title);
        for (QAccessibleInterface *iface : std::as_const(found)) {
            const QString what = iface->object() ? iface->object()->objectName() : QString();
            QVERIFY2(iface->role() != QAccessible::Border, qPrintable(what));
            // A line of text that a panel already reads whole is not read again on its own
            // (a reader collects the loose labels of a page, across its columns).
            if (iface->role() == QAccessible::StaticText) {
                QString line = iface->text(QAccessible::Name).simplified();
                if (line.endsWith(QLatin1Char('-'))) line.chop(1);
                QAccessibleInterface *up = iface->parent();
                for (int depth = 0; line.size() > 3 && up && depth < 12; ++depth, up = up->parent())
                    QVERIFY2(!up->text(QAccessible::Name).contains(line),
                             qPrintable(what + QStringLiteral(": ") + line));
            }
            if (!isControl(iface->role())) continue;
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(what));
            QStringList &siblings = namesUnder[iface->parent()];
            QVERIFY2(!siblings.contains(name), qPrintable(what + QStringLiteral(": ") + name));
            siblings << name;
            if (iface->role() == QAccessible::Graphic && iface->object() != title &&
                !name.startsWith(QStringLiteral("Стрелка")) && name != QStringLiteral("Внимание"))
                QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(what));
        }
        // The focusable board is a control too.
        if (step == 12)
            QVERIFY(accessible(w()->page<TFrame2>()->PaintBox1)
                        ->text(QAccessible::Name)
                        .contains(QStringLiteral("линий: 0")));
    }

    // --- status cells ---------------------------------------------------------------------

    void statusCellsSpeakThroughALesson()
    {
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        const auto cell = [&](int step) {
            return accessible(w()->statusLabel(step))->text(QAccessible::Name);
        };
        QCOMPARE(cell(1), QStringLiteral("Шаг 1: текущий, попытка 1"));
        QCOMPARE(cell(9), QStringLiteral("Шаг 9: не начат"));
        auto *wrong = current("Question1Answer1RadioButton");
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const char *name : {"Question1Answer1RadioButton", "Question2Answer2RadioButton",
                                     "Question3Answer3RadioButton"})
                static_cast<QAbstractButton *>(current(name))->click();
            w()->nextButton()->click();
        }
        QVERIFY(wrong);
        QCOMPARE(cell(1), QStringLiteral("Шаг 1: текущий, попытка 3"));
        {
            ModalCloser closer;
            w()->helpButton()->click();
            QCOMPARE(closer.closed.size(), 1);
        }
        QCOMPARE(cell(1), QStringLiteral("Шаг 1: текущий, попытка 3, использована подсказка"));
        for (const char *name : {"Question1Answer3RadioButton", "Question2Answer1RadioButton",
                                 "Question3Answer2RadioButton"})
            static_cast<QAbstractButton *>(current(name))->click();
        w()->nextButton()->click();
        QCOMPARE(form->CurrentStep, quint8(2));
        QCOMPARE(cell(1), QStringLiteral("Шаг 1: пройден с 3-й попытки, использована подсказка"));
        QCOMPARE(cell(2), QStringLiteral("Шаг 2: текущий, попытка 1"));
        while (form->CurrentStep < 8)
            form->passStep();
        QCOMPARE(cell(7), QStringLiteral("Шаг 7: пройден"));
        QCOMPARE(cell(3), QStringLiteral("Шаг 3: пройден с 1-й попытки"));
        // A new start empties the strip, and the cells say so.
        form->StartExecute(nullptr);
        QCOMPARE(cell(7), QStringLiteral("Шаг 7: не начат"));
        QCOMPARE(cell(1), QStringLiteral("Шаг 1: текущий, попытка 1"));
    }

    // Every judged answer, the help offered and each step reached are announced through
    // one notification object of the window.
    void changesAreAnnounced()
    {
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        auto *area = form->findChild<AnnouncementArea *>();
        QVERIFY(area);
        QCOMPARE(accessible(area)->role(), QAccessible::Notification);
        QVERIFY(!area->isVisible());
        const QString task1 = w()->taskMemo()->toPlainText().simplified();
        QCOMPARE(announced(), QStringLiteral("Шаг 1 из 12. ") + task1);
        const auto answer = [&](const QStringList &names) {
            for (const QString &name : names)
                static_cast<QAbstractButton *>(current(name.toLatin1()))->click();
            w()->nextButton()->click();
        };
        const QStringList wrong{"Question1Answer1RadioButton", "Question2Answer2RadioButton",
                                "Question3Answer3RadioButton"};
        answer(wrong);
        QCOMPARE(announced(), QStringLiteral("Шаг 1: неверно, попытка 2"));
        answer(wrong);
        QCOMPARE(announced(), QStringLiteral("Шаг 1: неверно, попытка 3. Доступна подсказка: "
                                             "кнопка «Подсказка»"));
        // Help already offered is not offered again.
        answer(wrong);
        QCOMPARE(announced(), QStringLiteral("Шаг 1: неверно, попытка 4"));
        answer({"Question1Answer3RadioButton", "Question2Answer1RadioButton",
                "Question3Answer2RadioButton"});
        QCOMPARE(form->CurrentStep, quint8(2));
        const QString task2 = w()->taskMemo()->toPlainText().simplified();
        QVERIFY(!task2.contains(QLatin1Char('\n')));
        QCOMPARE(announced(), QStringLiteral("Шаг 1: верно. Шаг 2 из 12. ") + task2);
        while (form->CurrentStep < 7)
            form->passStep();
        form->passStep();
        QVERIFY(announced().startsWith(QStringLiteral("Шаг 7 пройден. Шаг 8 из 12. ")));
        QVERIFY(reachStep(12));
        QVERIFY(enter(13));
        QVERIFY(announced().startsWith(QStringLiteral("Шаг 12 пройден. Урок окончен. "
                                                      "Результаты: Вопрос 1 : 4; Вопрос 2 : 1;")));
    }

    // --- state after a clear ------------------------------------------------------------

    void stateTrueAfterClear_data()
    {
        QTest::addColumn<int>("step");
        for (int step : {1, 3, 4, 5, 6, 8, 9, 10})
            QTest::addRow("step %d", step) << step;
    }
    void stateTrueAfterClear()
    {
        QFETCH(int, step);
        QVERIFY(reachStep(step));
        QWidget *page = nullptr;
        for (QWidget *p : w()->pages())
            if (p->isVisible()) page = p;
        QVERIFY(page);
        // A wrong answer through the controls: the first choice everywhere, "Я" in the cells.
        QList<QWidget *> changed;
        for (auto *list : page->findChildren<QComboBox *>())
            if (list->isVisible()) {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down);
                changed << list;
            }
        for (auto *box : page->findChildren<QCheckBox *>())
            if (box->isVisible()) {
                box->click();
                changed << box;
            }
        for (auto *group : page->findChildren<QWidget *>())
            if (auto *radio =
                    group->findChild<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
                radio && radio->isVisible() && !changed.contains(radio)) {
                radio->click();
                changed << radio;
            }
        for (auto *cell : page->findChildren<QLineEdit *>())
            if (cell->isVisible() && cell->isEnabled() && cell->maxLength() == 1) {
                cell->setFocus(Qt::TabFocusReason);
                QTest::sendKeyEvent(QTest::Click, cell, Qt::Key(u'Я'), QStringLiteral("Я"),
                                    Qt::NoModifier);
                changed << cell;
            }
        QVERIFY(!changed.isEmpty());
        w()->nextButton()->setEnabled(true);
        w()->nextButton()->click();
        QCOMPARE(form->CurrentStep, quint8(step));
        for (QWidget *c : std::as_const(changed)) {
            QAccessibleInterface *iface = accessible(c);
            const QString what = c->objectName();
            if (auto *button = qobject_cast<QAbstractButton *>(c)) {
                QVERIFY2(!button->isChecked(), qPrintable(what));
                QVERIFY2(!iface->state().checked, qPrintable(what));
            } else if (auto *list = qobject_cast<QComboBox *>(c)) {
                QCOMPARE(list->currentIndex(), -1);
                QCOMPARE(iface->text(QAccessible::Value), QString());
                QVERIFY2(!iface->text(QAccessible::Name).contains(QLatin1Char(':')) || step != 5,
                         qPrintable(iface->text(QAccessible::Name)));
                QVERIFY2(list->view()->selectionModel()->selectedIndexes().isEmpty(),
                         qPrintable(what));
            } else if (auto *cell = qobject_cast<QLineEdit *>(c)) {
                QCOMPARE(cell->text(), QString());
                QCOMPARE(iface->text(QAccessible::Value), QString());
            }
        }
    }

    // --- whole-rectangle clicks ---------------------------------------------------------

    void wholeRectangleClicks_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("control");
        QTest::addRow("step 1 radio") << 1 << QStringLiteral("Question1Answer3RadioButton");
        QTest::addRow("step 2 radio") << 2 << QStringLiteral("Question2Answer2RadioButton");
        QTest::addRow("step 4 box") << 4 << QStringLiteral("Answer3CheckBox");
        QTest::addRow("step 9 box") << 9 << QStringLiteral("Answer6CheckBox");
        QTest::addRow("step 10 radio") << 10 << QStringLiteral("Answer3RadioButton");
    }
    void wholeRectangleClicks()
    {
        QFETCH(int, step);
        QFETCH(QString, control);
        QVERIFY(reachStep(step));
        auto *button = qobject_cast<QAbstractButton *>(current(control.toLatin1()));
        QVERIFY(button);
        // Screen readers are told of the same rectangle that takes the click.
        QCOMPARE(accessible(button)->rect(),
                 QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        // Counting both signals shows that one press gives exactly one click and one change of
        // state, not a doubled or swallowed one.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QSignalSpy toggled(button, &QAbstractButton::toggled);
        // Far right of the rectangle, beyond the caption's end.
        const QPoint farRight(button->width() - 2, button->height() - 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, farRight);
        QVERIFY(button->isChecked());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(toggled.size(), 1);
        QVERIFY(form->AnswerMask != 0); // the page's rule ran
        // A second click unticks a check box, so its upper right corner is tried as well and the
        // answer mask must return to 0. A radio button stays down when clicked again, so it gets
        // no second round.
        if (qobject_cast<QCheckBox *>(button)) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, 1));
            QVERIFY(!button->isChecked());
            QCOMPARE(clicked.size(), 2);
            QCOMPARE(form->AnswerMask, 0u);
        }
        // Outside the rectangle nothing happens.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() + 3, 2));
        // The counts are those from before this click: two for a check box, which was clicked
        // twice, and one for a radio button. Column width + 3 lies four pixels beyond the last
        // column of the button.
        QCOMPARE(clicked.size(), qobject_cast<QCheckBox *>(button) ? 2 : 1);
    }

    // --- readable given letters ---------------------------------------------------------

    void givenLettersReadable_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("open");
        QTest::addRow("step 3") << 3 << QStringLiteral("Word1Char1Edit")
                                << QStringLiteral("Word1Char2Edit");
        QTest::addRow("step 6") << 6 << QStringLiteral("Word2Char9Edit")
                                << QStringLiteral("Word2Char8Edit");
        // An empty third column means that there is no open cell to compare with, and the test
        // ends after the contrast check.
        QTest::addRow("step 5 scale") << 5 << QStringLiteral("Cube3Edit") << QString();
    }
    void givenLettersReadable()
    {
        QFETCH(int, step);
        QFETCH(QString, given);
        QFETCH(QString, open);
        QVERIFY(reachStep(step));
        QWidget *field = current(given.toLatin1());
        QVERIFY(field);
        // Styles usually draw disabled text paler, which is what puts the contrast of a given
        // letter at risk.
        QVERIFY(!field->isEnabled());
        const QImage image = field->grab().toImage();
        // Three pixels are cut off at each side to leave out the frame, which could otherwise be
        // taken for the darkest pixel of the letter.
        const QRect inside = field->rect().adjusted(3, 3, -3, -3);
        const QColor background = image.pixelColor(inside.topLeft());
        // Takes the darkest pixel as the letter's colour, which relies on dark text over a lighter
        // face. Pixels at the edge of a stroke are blended with the background and would give too
        // low a contrast.
        const QColor text = luminanceExtreme(image, inside, true);
        const double contrast = contrastRatio(text, background);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
        if (open.isEmpty()) return;
        auto *cell = qobject_cast<QLineEdit *>(current(open.toLatin1()));
        QVERIFY(cell);
        cell->setText(QStringLiteral("Ж"));
        const QImage openImage = cell->grab().toImage();
        // Samples the same inner corner as in the given field, so two plain faces are compared and
        // not a face with a letter.
        const QColor openBackground = openImage.pixelColor(inside.topLeft());
        // Still told apart at a glance: a face of its own.
        QVERIFY2(
            contrastRatio(openBackground, background) > 1.1,
            qPrintable(
                QStringLiteral("%1 against %2").arg(openBackground.name(), background.name())));
    }

    // --- focus kept in sight --------------------------------------------------------------

    void focusStaysVisible_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("target");
        QTest::addRow("step 6 typing")
            << 6 << QStringLiteral("ВИИМОГАЗМЕНЫЫНОСЫ") << QStringLiteral("Word3Char8Edit");
        QTest::addRow("step 6 tab") << 6 << QString() << QStringLiteral("ClearWord3Button");
        QTest::addRow("step 2 tab")
            << 2 << QString() << QStringLiteral("Question3Answer1RadioButton");
    }
    void focusStaysVisible()
    {
        QFETCH(int, step);
        QFETCH(QString, letters);
        QFETCH(QString, target);
        QVERIFY(reachStep(step));
        auto *area = w()->findChild<QScrollArea *>(QStringLiteral("PageScrollBox"));
        QVERIFY(area);
        QWidget *goal = current(target.toLatin1());
        QVERIFY(goal);
        if (letters.isEmpty()) {
            QVERIFY(tabTo(goal));
        } else {
            typeLetters(letters);
            QVERIFY(goal->hasFocus());
        }
        const auto shown = [&] {
            const QRect r(goal->mapTo(area->viewport(), QPoint(0, 0)), goal->size());
            return area->viewport()->rect().contains(r);
        };
        QTRY_VERIFY(shown());
    }

    // Entering a step that names a control to focus, the focus goes there straight from the
    // page left: it never passes "Далее >", which a screen reader would read, with the whole
    // progress strip, before the step.
    void focusGoesStraightToTheNextStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("control");
        QTest::addRow("step 3") << 3 << "Word1Char2Edit";
        QTest::addRow("step 6") << 6 << "Word1Char1Edit";
        QTest::addRow("step 8") << 8 << "Answer1ComboBox";
    }
    void focusGoesStraightToTheNextStep()
    {
        QFETCH(int, step);
        QFETCH(QString, control);
        QVERIFY(reachStep(step - 1));
        QWidget *left = w()->page(QLatin1String(stepRow(quint8(step - 1)).page));
        QWidget *answer = nullptr;
        for (QWidget *c : left->findChildren<QWidget *>())
            if (!answer && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                answer = c;
        QVERIFY(answer);
        answer->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(answer->hasFocus());
        QList<QWidget *> focused;
        connect(qApp, &QApplication::focusChanged, this,
                [&](QWidget *, QWidget *now) { focused << now; });
        QVERIFY(reachStep(step));
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
        QVERIFY(!focused.contains(w()->nextButton()));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
    }

    void pagesEnteredAtTopLeft()
    {
        QVERIFY(reachStep(6));
        auto *area = w()->findChild<QScrollArea *>(QStringLiteral("PageScrollBox"));
        QVERIFY(area);
        QScrollBar *across = area->horizontalScrollBar();
        QTRY_VERIFY(across->maximum() > 0); // the page is wider than its area
        across->setValue(across->maximum());
        form->passStep();
        QCOMPARE(form->CurrentStep, quint8(7));
        QTRY_COMPARE(across->value(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    // --- the board by keyboard ------------------------------------------------------------

    void boardByKeyboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<TSegment>>("lines");
        QTest::addColumn<QString>("said"); // what the last key announced
        // R L U D: arrows; S: space; E: Esc; 1, 2: tools; B: Backspace; Z: Ctrl+Z.
        QTest::addRow("solid line") << "RRDSRRRS" << QList<TSegment>{{2, 1, 5, 1, false}}
                                    << "Линия проведена: сплошная толстая, начало: столбец 2, "
                                       "строка 1, конец: столбец 5, строка 1. Линий: 1";
        QTest::addRow("dash line") << "2DDSRS" << QList<TSegment>{{0, 2, 1, 2, true}}
                                   << "Линия проведена: штрихпунктирная, начало: столбец 0, "
                                      "строка 2, конец: столбец 1, строка 2. Линий: 1";
        QTest::addRow("tool back to solid") << "21SDS" << QList<TSegment>{{0, 0, 0, 1, false}}
                                            << "Линия проведена: сплошная толстая, начало: "
                                               "столбец 0, строка 0, конец: столбец 0, строка "
                                               "1. Линий: 1";
        QTest::addRow("zero length") << "RSS" << QList<TSegment>{{1, 0, 1, 0, false}}
                                     << "Линия проведена: сплошная толстая, начало: столбец 1, "
                                        "строка 0, конец: столбец 1, строка 0. Линий: 1";
        QTest::addRow("abandoned") << "SRRE" << QList<TSegment>{} << "Начатая линия отменена";
        QTest::addRow("abandoned then drawn") << "SRESDS" << QList<TSegment>{{1, 0, 1, 1, false}}
                                              << "Линия проведена: сплошная толстая, начало: "
                                                 "столбец 1, строка 0, конец: столбец 1, строка "
                                                 "1. Линий: 1";
        QTest::addRow("cursor stops at the top left")
            << "LLUUSRS" << QList<TSegment>{{0, 0, 1, 0, false}}
            << "Линия проведена: сплошная толстая, начало: столбец 0, строка 0, конец: столбец "
               "1, строка 0. Линий: 1";
        QTest::addRow("taken back by Backspace")
            << "SRSSDSB" << QList<TSegment>{{0, 0, 1, 0, false}}
            << "Последняя линия убрана. Линий: 1";
        QTest::addRow("taken back by Ctrl+Z")
            << "SRSZ" << QList<TSegment>{} << "Последняя линия убрана. Линий: 0";
        QTest::addRow("nothing to take back")
            << "B" << QList<TSegment>{} << "Убирать нечего: на доске нет линий";
        QTest::addRow("kind fixed at the end")
            << "S2RS" << QList<TSegment>{{0, 0, 1, 0, true}}
            << "Линия проведена: штрихпунктирная, начало: столбец 0, строка 0, конец: столбец 1, "
               "строка 0. Линий: 1";
        QTest::addRow("cursor moved") << "RRD" << QList<TSegment>{} << "столбец 2, строка 1";
        QTest::addRow("band followed") << "SRDE" << QList<TSegment>{} << "Начатая линия отменена";
        QTest::addRow("dash tool chosen")
            << "2" << QList<TSegment>{} << "Инструмент: штрихпунктирная линия с двумя точками";
        QTest::addRow("solid tool chosen")
            << "21" << QList<TSegment>{} << "Инструмент: сплошная толстая линия";
    }
    void boardByKeyboard()
    {
        QFETCH(QString, keys);
        QFETCH(QList<TSegment>, lines);
        QFETCH(QString, said);
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QVERIFY(tabTo(board->PaintBox1));
        QTRY_VERIFY(board->CellSize > 0);
        for (const QChar k : keys) {
            switch (k.toLatin1()) {
            case 'R':
                key(Qt::Key_Right);
                break;
            case 'L':
                key(Qt::Key_Left);
                break;
            case 'U':
                key(Qt::Key_Up);
                break;
            case 'D':
                key(Qt::Key_Down);
                break;
            case 'S':
                key(Qt::Key_Space);
                break;
            case 'E':
                key(Qt::Key_Escape);
                break;
            case '1':
                key(Qt::Key_1);
                break;
            case '2':
                key(Qt::Key_2);
                break;
            case 'B':
                key(Qt::Key_Backspace);
                break;
            case 'Z':
                key(Qt::Key_Z, Qt::ControlModifier);
                break;
            }
            QVERIFY(board->PaintBox1->hasFocus());
        }
        QCOMPARE(board->SegmentCount, lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(board->Segments[i], lines[i]);
        QCOMPARE(board->Drawing, false);
        QVERIFY(accessible(board->PaintBox1)
                    ->text(QAccessible::Name)
                    .contains(QStringLiteral("линий: %1").arg(lines.size())));
        QCOMPARE(announced(), said);
    }

    // While a line is started, every move says where the cursor is and where the line began.
    void boardBandAnnounced()
    {
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QVERIFY(tabTo(board->PaintBox1));
        QTRY_VERIFY(board->CellSize > 0);
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        QCOMPARE(announced(), QStringLiteral("Линия начата: столбец 1, строка 0"));
        key(Qt::Key_Down);
        QCOMPARE(announced(),
                 QStringLiteral("столбец 1, строка 1; начало линии: столбец 1, строка 0"));
    }

    // A line by keys is the line a drag between the same nodes makes.
    void boardKeysEqualDrag()
    {
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QTRY_VERIFY(board->CellSize > 0);
        const int c = board->CellSize;
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(3 * c + 1, 2 * c + 1));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(7 * c + 1, 5 * c + 1));
        QVERIFY(tabTo(board->PaintBox1));
        for (int k = 0; k < 3; ++k)
            key(Qt::Key_Right);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        for (int k = 0; k < 4; ++k)
            key(Qt::Key_Right);
        for (int k = 0; k < 3; ++k)
            key(Qt::Key_Down);
        key(Qt::Key_Space);
        QCOMPARE(board->SegmentCount, 2);
        QCOMPARE(board->Segments[1], board->Segments[0]);
    }

    // The cursor shows only while the board has the focus, in yellow over the node.
    void boardCursorVisible()
    {
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QTRY_VERIFY(board->CellSize > 0);
        const auto cursorPixel = [&] {
            const QImage image = board->PaintBox1->grab().toImage();
            const QPoint at = board->cursorNode * board->CellSize + QPoint(1, 1);
            const int half = qMax(4, board->CellSize / 3);
            return image.pixelColor(at + QPoint(half, 0));
        };
        QVERIFY(cursorPixel() != QColor(255, 255, 0));
        QVERIFY(tabTo(board->PaintBox1));
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        QTRY_COMPARE(cursorPixel(), QColor(255, 255, 0));
        if (qEnvironmentVariableIsSet("TARVELO_SHOTS"))
            board->grab().save(qEnvironmentVariable("TARVELO_SHOTS") + "/board-cursor.png");
    }

    // --- the whole lesson by keyboard alone -------------------------------------------------

    void wholeLessonByKeyboard()
    {
        QVERIFY(tabTo(form->Step0Frame->startButton()));
        key(Qt::Key_Space);
        QTRY_COMPARE(form->CurrentStep, quint8(1));

        // Steps 1 and 2: Tab to the right answer of each question, Space selects it.
        const auto radios = [&](const QStringList &names) {
            for (const QString &name : names) {
                auto *answer = current(name.toLatin1());
                QVERIFY(answer);
                // Tab reaches a group; the arrows walk in it and select as they go.
                QWidget *group = answer->parentWidget();
                for (int k = 0; k < 120 && !group->isAncestorOf(QApplication::focusWidget()); ++k)
                    key(Qt::Key_Tab);
                for (int k = 0; k < 4 && !answer->hasFocus(); ++k)
                    key(Qt::Key_Down);
                QVERIFY2(answer->hasFocus(), qPrintable(name));
                key(Qt::Key_Space);
                QVERIFY(static_cast<QAbstractButton *>(answer)->isChecked());
            }
        };
        radios({"Question1Answer3RadioButton", "Question2Answer1RadioButton",
                "Question3Answer2RadioButton"});
        QVERIFY(enter(2));
        radios({"Question1Answer3RadioButton", "Question2Answer1RadioButton",
                "Question3Answer2RadioButton"});
        QVERIFY(enter(3));
        typeLetters(QStringLiteral("голниаандалиейа"));
        QVERIFY(enter(4));
        const auto tick = [&](const QStringList &names) {
            for (const QString &name : names) {
                QVERIFY(tabTo(current(name.toLatin1())));
                key(Qt::Key_Space);
            }
        };
        tick({"Answer2CheckBox", "Answer3CheckBox"});
        QVERIFY(enter(5));
        const auto pick = [&](const char *name, int item) {
            auto *list = qobject_cast<QComboBox *>(current(name));
            QVERIFY(tabTo(list));
            for (int k = 0; k <= item; ++k)
                key(Qt::Key_Down);
            QCOMPARE(list->currentIndex(), item);
        };
        pick("Cube1ComboBox", 1);
        pick("Cube2ComboBox", 0);
        pick("Cube4ComboBox", 2);
        pick("Cube5ComboBox", 3);
        QVERIFY(enter(6));
        typeLetters(QStringLiteral("ВИИМОГАЗМЕНЫЫНОСЫЕ"));
        QVERIFY(enter(7));
        QVERIFY(enter(8));
        const int views[] = {4, 0, 3, 5, 1, 2};
        for (int k = 0; k < 6; ++k)
            pick(QStringLiteral("Answer%1ComboBox").arg(k + 1).toLatin1(), views[k]);
        QVERIFY(enter(9));
        tick({"Answer1CheckBox", "Answer4CheckBox", "Answer5CheckBox"});
        QVERIFY(enter(10));
        radios({"Answer2RadioButton"});
        QVERIFY(enter(11));
        QVERIFY(enter(12));

        // The pattern's base, a square of thick lines, and one fold line by the other tool.
        TFrame2 *board = w()->page<TFrame2>();
        // The two line tools are one group, like radio buttons: Tab reaches the tool that is
        // down, an arrow walks to the other one and Space presses it.
        QVERIFY(tabTo(board->ToolButton1));
        key(Qt::Key_Right);
        QVERIFY(board->ToolButton2->hasFocus());
        key(Qt::Key_Space);
        QVERIFY(board->ToolButton2->isChecked());
        key(Qt::Key_Left);
        key(Qt::Key_Space);
        QVERIFY(board->ToolButton1->isChecked());
        // The take-back button by Tab and Space, with nothing to take back yet.
        QVERIFY(tabTo(board->ToolButton4));
        key(Qt::Key_Space);
        QCOMPARE(board->SegmentCount, 0);
        QVERIFY(tabTo(board->PaintBox1));
        const auto go = [&](int k, int times) {
            for (int n = 0; n < times; ++n)
                key(k);
        };
        go(Qt::Key_Right, 5);
        go(Qt::Key_Down, 5);
        key(Qt::Key_Space);
        go(Qt::Key_Right, 5);
        key(Qt::Key_Space);
        key(Qt::Key_Space);
        go(Qt::Key_Down, 5);
        key(Qt::Key_Space);
        key(Qt::Key_Space);
        go(Qt::Key_Left, 5);
        key(Qt::Key_Space);
        key(Qt::Key_Space);
        go(Qt::Key_Up, 5);
        key(Qt::Key_Space);
        key(Qt::Key_2);
        key(Qt::Key_Space);
        go(Qt::Key_Right, 5);
        key(Qt::Key_Space);
        QCOMPARE(board->SegmentCount, 5);
        QCOMPARE(board->Segments[0], (TSegment{5, 5, 10, 5, false}));
        QCOMPARE(board->Segments[3], (TSegment{5, 10, 5, 5, false}));
        QCOMPARE(board->Segments[4], (TSegment{5, 5, 10, 5, true}));
        QVERIFY(enter(13));
        QCOMPARE(w()->page<TStepDFrame>()->line(1)->text(), QStringLiteral("Вопрос 1 : 1"));
        QCOMPARE(w()->page<TStepDFrame>()->line(10)->text(), QStringLiteral("Вопрос 10: 1"));
    }
};

// Supplies main(). The .moc file included after it holds the meta-object code of a Q_OBJECT class
// declared in a .cpp file; without it the program would not link.
TARVELO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
