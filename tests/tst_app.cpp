// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The main window: its size and menu, the catalogue of commands, the introduction page,
// the page-centring rule and the tab order number.

#include "tests/testSupport.h"

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "app/appSetup.h"
#include "controls/look.h"
#include "controls/pageGeometry.h"
#include "controls/tabOrder.h"
#include "controls/windowFrame.h"
#include "lesson/TheoryFrameUnit.h"
#include "pages/Step1FrameUnit.h"
#include "pages/Step6FrameUnit.h"
#include "pages/StepBFrameUnit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

// Drives the main window as a user would and checks the sizes, names, texts and positions it
// shows. Qt Test opens a fresh window before each test and each data row and closes it afterwards,
// so tests share no window state and start from the introduction. Slots ending in _data fill a
// table, and the slot of the same name without that ending runs once per row. Tests that need a
// later page call StartExecute or click the start button, then pass steps one by one. The offset,
// screen-fitting, picture and tab order tests call free functions and leave the window alone.
class TestApp : public MainWindowTest
{
    Q_OBJECT

private:
    // A control of the introduction, by its fixed name.
    QWidget *introductionControl(const char *name) const
    {
        // Searches all descendants of the introduction, and gives null when the name is not found,
        // so callers verify the result before using it.
        return form->Step0Frame->findChild<QWidget *>(QLatin1String(name));
    }

private slots:
    // A failed check here keeps the test body from running, so tests may use form without testing
    // it for null.
    void init() { QVERIFY(openMainWindow()); }
    // Qt Test calls this after a failed test too, so a test that stops half-way does not leave its
    // window to the next one.
    void cleanup() { QVERIFY(closeMainWindow()); }

    void windowStartsAtItsSizeAndCannotShrink()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("MainForm"));
        // The central widget is measured rather than the window, whose height also includes the
        // menu bar.
        QCOMPARE(form->centralWidget()->size(), QSize(632, 434));
        // The minimum size equals the opening size, so Qt holds the request for 200 x 150 below at
        // that size.
        QCOMPARE(form->minimumSize(), form->size());
        const QSize start = form->size();
        form->resize(200, 150);
        QCOMPARE(form->size(), start);
        QVERIFY(form->Step0Frame->isVisible());
        QVERIFY(!form->windowIcon().isNull());
    }

    // Together the sixteen rows name 4 + 1 + 6 + 6 + 8 + 4 + 4 + 8 + 2 + 1 + 3 + 3 + 4 + 2 + 2 + 1
    // = 59 commands, the total checked against the whole list in the next test. Adding or removing
    // a command means changing both its row here and that total.
    void catalogueHoldsTheCommandsByStep_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("names");
        // An action without a category property yields an empty string as well, so it is counted
        // in this row.
        QTest::addRow("no category")
            << "" << QStringList{"ClickAbout", "ClickNext", "Exit", "Start"};
        QTest::addRow("Step0") << "Step0" << QStringList{"Step0Resize"};
        QTest::addRow("Step1") << "Step1"
                               << QStringList{"Step1CheckFrame", "Step1ClearFrame", "Step1Click1",
                                              "Step1Click2",     "Step1Click3",     "Step1Resize"};
        QTest::addRow("Step2") << "Step2"
                               << QStringList{"Step2CheckFrame", "Step2ClearFrame", "Step2Click1",
                                              "Step2Click2",     "Step2Click3",     "Step2Resize"};
        QTest::addRow("Step3") << "Step3" << QStringList{"Step3CheckFrame", "Step3ClearFrame",
                                                         "Step3ClearWord1", "Step3ClearWord2",
                                                         "Step3ClearWord3", "Step3Click",
                                                         "Step3GoChar",     "Step3Resize"};
        QTest::addRow("Step4") << "Step4"
                               << QStringList{"Step4CheckFrame", "Step4ClearFrame", "Step4Click",
                                              "Step4Resize"};
        QTest::addRow("Step5") << "Step5"
                               << QStringList{"Step5CheckFrame", "Step5ClearFrame", "Step5Click",
                                              "Step5Resize"};
        QTest::addRow("Step6") << "Step6" << QStringList{"Step6CheckFrame", "Step6ClearFrame",
                                                         "Step6ClearWord1", "Step6ClearWord2",
                                                         "Step6ClearWord3", "Step6Click",
                                                         "Step6GoChar",     "Step6Resize"};
        QTest::addRow("Step7") << "Step7" << QStringList{"Step7CheckFrame", "Step7Resize"};
        // Step89 is a category in its own right: categories are compared as whole strings, so its
        // command does not show up under Step8 or Step9.
        QTest::addRow("Step89") << "Step89" << QStringList{"Step89Resize"};
        QTest::addRow("Step8") << "Step8"
                               << QStringList{"Step8CheckFrame", "Step8ClearFrame", "Step8Click"};
        QTest::addRow("Step9") << "Step9"
                               << QStringList{"Step9CheckFrame", "Step9ClearFrame", "Step9Click"};
        QTest::addRow("StepA") << "StepA"
                               << QStringList{"StepACheckFrame", "StepAClearFrame", "StepAClick",
                                              "StepAResize"};
        QTest::addRow("StepB") << "StepB" << QStringList{"StepBResize", "StepBCheckFrame"};
        QTest::addRow("StepC") << "StepC" << QStringList{"StepCCheckFrame", "StepCCheckPattern"};
        QTest::addRow("StepD") << "StepD" << QStringList{"StepDReport"};
    }
    void catalogueHoldsTheCommandsByStep()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, names);
        QStringList found;
        for (QAction *action : form->MainActionList)
            if (action->property("category").toString() == category) found << action->objectName();
        // Both lists are sorted, so neither the order of the catalogue nor that of a row matters.
        // Repeated names are kept, so a command registered twice makes the lists differ.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
        // This is reached only when the lists match, so each name asked for belongs to an action
        // in the catalogue. A command's text is its own name, except for Start, whose text is
        // empty.
        for (const QString &name : names)
            QCOMPARE(form->command(name)->text(), name == "Start" ? QString() : name);
    }

    void catalogueHasFiftyEightCommandsAndRunsTheirHandlers()
    {
        // The row test looks only at the categories it lists; a command filed under some other
        // category would slip past it and is caught by this total.
        QCOMPARE(form->MainActionList.size(), 59);
        {
            // The report command runs, and before the results page it asks nothing.
            ModalCloser closer;
            QVERIFY(form->runCommand("StepDReport"));
            QCOMPARE(closer.closed, QStringList());
        }
        // An unknown name is reported by a false result, where the known command above returned
        // true.
        QVERIFY(!form->runCommand("NoSuchCommand"));
        // Triggering the action takes the signal route to the handler, while runCommand goes by
        // name; both routes are used in this test.
        form->command("Start")->trigger();
        QCOMPARE(form->CurrentStep, quint8(1));
        // A study page's check passes at once, whatever the step: its handler ran.
        form->command("StepBCheckFrame")->trigger();
        // The step goes from 1 to 2 and not to 11: the StepB command acted on the current step.
        QCOMPARE(form->CurrentStep, quint8(2));
        QVERIFY(form->runCommand("Step0Resize"));
    }

    void menuItemsAndShortcuts_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        // An empty key sequence is an expectation too: the row fails if the item has gained a
        // shortcut.
        QTest::addRow("start") << "FileMainMenuItem"
                               << "StartMenuItem"
                               << "Начать обучение" << QKeySequence();
        QTest::addRow("exit") << "FileMainMenuItem"
                              << "ExitMenuItem"
                              << "Выход" << QKeySequence(Qt::ALT | Qt::Key_X);
        QTest::addRow("help") << "HelpMainMenuItem"
                              << "HelpMenuItem"
                              << "Вызов справки" << QKeySequence(Qt::Key_F1);
        QTest::addRow("about") << "HelpMainMenuItem"
                               << "AboutMenuItem"
                               << "О программе..." << QKeySequence();
    }
    void menuItemsAndShortcuts()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        auto *m = form->menuBar()->findChild<QMenu *>(menu);
        QVERIFY(m);
        // Stays null if the menu has no item of that name, and the check after the loop then stops
        // the test before the pointer is used.
        QAction *action = nullptr;
        // actions() gives the menu's direct entries only, so an item moved into a submenu would
        // not be found.
        for (QAction *a : m->actions())
            if (a->objectName() == item) action = a;
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QVERIFY(action->isEnabled());
        // These last checks do not depend on the row and are simply repeated for each one.
        QCOMPARE(form->menuBar()->objectName(), QStringLiteral("TopMainMenu"));
        // The ampersand marks the mnemonic letter, and title() returns it along with the text.
        QCOMPARE(form->FileMainMenuItem->title(), QStringLiteral("&Файл"));
        QCOMPARE(form->HelpMainMenuItem->title(), QStringLiteral("&Справка"));
    }

    void altXEndsTheProgramFromAnyStep()
    {
        form->StartExecute(nullptr);
        // Moves on to step 2, so the shortcut is tried away from the introduction.
        form->passStep();
        form->activateWindow();
        // Shortcuts are matched only in the active window, and activation may arrive later through
        // the event loop. Without the wait that follows, the key press could be lost.
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
        // Polls until the window is hidden instead of expecting it at once. The cleanup that
        // follows therefore meets a window that is already closed.
        QTRY_VERIFY(!form->isVisible());
    }

    void enterOnTheIntroductionStartsTheLesson()
    {
        auto *note = form->Step0Frame->findChild<QTextEdit *>(QStringLiteral("InformationMemo"));
        QVERIFY(note);
        // The key is sent to the text field itself, the widget most likely to keep Return for its
        // own editing.
        note->setFocus();
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(form->CurrentStep, quint8(1));
        QVERIFY(form->TheoryFrame->isVisible());
        // Three line breaks mean four lines, the note unchanged; had Return also been typed into
        // the text there would be four breaks.
        QCOMPARE(note->toPlainText().count('\n'), 3);
    }

    void workspaceMadeEarlyForAScreenReader()
    {
        // With a screen reader listening, the workspace is made while the introduction is
        // read, hidden, rather than at "Начать обучение" (where its flood of events would
        // drown the announcement of step 1).
        QVERIFY(!form->TheoryFrame.isMade());
        QAccessible::setActive(true);
        // Nothing here asks for the workspace, so the change of accessibility state alone must
        // bring it about; the polling lets the event loop run meanwhile.
        QTRY_VERIFY(form->TheoryFrame.isMade());
        // The setting belongs to the whole process. Left on, it would let the workspace appear
        // early in later tests, such as the next one, which expects none before the start button
        // is clicked.
        QAccessible::setActive(false);
        QVERIFY(!form->TheoryFrame->isVisible());
        QVERIFY(form->Step0Frame->isVisible());
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        QVERIFY(form->TheoryFrame->page(QStringLiteral("Step1Frame"))->isVisible());
    }

    void workspaceAndWindowsMadeOnFirstUse()
    {
        // The first window shows only the introduction; the rest is made when it is needed,
        // and is then whole: the workspace with every page, bound to the window's handlers.
        QVERIFY(!form->TheoryFrame.isMade());
        QVERIFY(!form->HelpForm.isMade());
        QVERIFY(!form->AboutForm.isMade());
        // Looks in the object tree as well, so the claim that nothing is made yet does not rest on
        // isMade() alone.
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("NextButton")));
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        QVERIFY(form->TheoryFrame.isMade());
        QVERIFY(form->TheoryFrame->isVisible());
        QCOMPARE(form->TheoryFrame->pages().size(), 12); // the twelve steps and the results
        // Finding the same pointer by name shows that the workspace is a descendant of the window
        // and carries its fixed object name.
        QCOMPARE(form->findChild<QWidget *>(QStringLiteral("TheoryFrame")), form->TheoryFrame);
        QVERIFY(form->TheoryFrame->page(QStringLiteral("Step1Frame"))->isVisible());
        QVERIFY(!form->HelpForm.isMade());
        // Asked for before it is opened, a window is made hidden, once.
        THelpForm *help = form->HelpForm;
        QVERIFY(!help->isVisible());
        // Asking a second time returns the same object, not a second window.
        QCOMPARE(form->HelpForm.get(), help);
        QCOMPARE(form->findChild<QDialog *>(QStringLiteral("HelpForm")), help);
    }

    void centredOffsetRule_data()
    {
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("offset");
        // 467 - 433 leaves 34 pixels, 17 on each side.
        QTest::addRow("even room") << 467 << 433 << 17;
        // 468 - 433 leaves 35; integer division gives 17, and the spare pixel falls after the
        // control.
        QTest::addRow("odd room loses its last pixel") << 468 << 433 << 17;
        QTest::addRow("exact fit") << 433 << 433 << 0;
        // The room is -133, and the offset stops at 0 so that the top left part stays reachable.
        QTest::addRow("page smaller than the control") << 300 << 433 << 0;
    }
    void centredOffsetRule()
    {
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, offset);
        QCOMPARE(centredOffset(outer, inner), offset);
    }

    void pagesKeepTheirQuestionInTheMiddle_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QSize>("windowSize");
        // A default QSize is invalid, which the test reads as "keep the opening size".
        QTest::addRow("step 1, start size") << 1 << QSize();
        QTest::addRow("step 1, wide") << 1 << QSize(1200, 900);
        QTest::addRow("step 6, start size: wider than the page") << 6 << QSize();
        QTest::addRow("step 6, wide") << 6 << QSize(1100, 800);
        QTest::addRow("step 11, wide") << 11 << QSize(1000, 700);
    }
    void pagesKeepTheirQuestionInTheMiddle()
    {
        QFETCH(int, step);
        QFETCH(QSize, windowSize);
        form->StartExecute(nullptr);
        // StartExecute leaves the window at step 1, so the loop does nothing for step 1 and passes
        // ten steps for step 11.
        while (form->CurrentStep < step)
            form->passStep();
        // The window is resized after the page is on show, so the page has to move its control
        // while visible, not just place it once.
        if (windowSize.isValid()) form->resize(windowSize);
        auto *area = form->TheoryFrame->findChild<QScrollArea *>(QStringLiteral("PageScrollBox"));
        QVERIFY(area);
        // The page names count in hexadecimal digits, so step 11 is StepBFrame.
        const QString pageName = step == 1   ? QStringLiteral("Step1Frame")
                                 : step == 6 ? QStringLiteral("Step6Frame")
                                             : QStringLiteral("StepBFrame");
        const QString controlName = step == 1   ? QStringLiteral("QuestionGroupBox")
                                    : step == 6 ? QStringLiteral("QuestionPanel")
                                                : QStringLiteral("TechnologyGroupBox");
        QWidget *page = form->TheoryFrame->page(pageName);
        QVERIFY(page);
        auto *control = page->findChild<QWidget *>(controlName);
        QVERIFY(control);
        // A function rather than a stored point: QTRY_COMPARE evaluates it again at each attempt,
        // so the expected place follows the page while the layout is still settling.
        const auto expected = [&] {
            return QPoint(qMax(0, (page->width() - control->width()) / 2),
                          qMax(0, (page->height() - control->height()) / 2));
        };
        QTRY_COMPARE(control->pos(), expected());
        if (step == 6 && !windowSize.isValid()) {
            // 625 wide in a page area of about 460: the page area scrolls to show it all.
            QCOMPARE(control->x(), 0);
            QCOMPARE(page->width(), 625);
            QScrollBar *bar = area->horizontalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            // A scroll bar's maximum is the content width less the visible width; a viewport of
            // 460 would give 165, and the two add up to 625.
            QCOMPARE(bar->maximum() + area->viewport()->width(), 625);
        } else {
            QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        }
    }

    void introductionCentresItsButtonAndPicture()
    {
        const QPushButton *start = form->Step0Frame->startButton();
        const QWidget *panel = introductionControl("BottomPanel");
        const QWidget *image = introductionControl("Step0Image");
        // The cast gives null for any other widget type, which the check below catches together
        // with names not found.
        const auto *box = qobject_cast<const QScrollArea *>(introductionControl("Step0ScrollBox"));
        QVERIFY(panel && image && box);
        // Run at both window sizes. A failed comparison returns from this function only, so the
        // test goes on but is still counted as failed.
        const auto check = [&] {
            QCOMPARE(start->x(), (panel->width() - start->width()) / 2);
            QCOMPARE(start->y(), 80);
            // The picture is 615 x 327. Each direction is centred by itself and stops at 0 when
            // the box is smaller.
            QCOMPARE(image->pos(),
                     QPoint(centredOffset(box->width(), 615), centredOffset(box->height(), 327)));
        };
        check();
        QCOMPARE(image->y(), 0); // lower than the picture: it scrolls
        QVERIFY(box->verticalScrollBar()->maximum() > 0);
        form->resize(1000, 800);
        // Waits for the new layout before measuring again; y leaves 0 only once the box is at
        // least two pixels taller than the picture.
        QTRY_VERIFY(image->y() > 0);
        check();
        QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    }

    void introductionNoteDockedToTheTopOfItsPanel_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addRow("start size") << "start";
        QTest::addRow("widened") << "widened";
        QTest::addRow("maximised") << "maximised";
    }
    void introductionNoteDockedToTheTopOfItsPanel()
    {
        QFETCH(QString, window);
        const QPushButton *start = form->Step0Frame->startButton();
        const QWidget *panel = introductionControl("BottomPanel");
        const QWidget *note = introductionControl("InformationMemo");
        QVERIFY(panel && note);
        if (window == QLatin1String("widened")) form->resize(1100, 700);
        if (window == QLatin1String("maximised")) form->showMaximized();
        // 632 is the opening width. Waiting for more ensures that the geometry below is read after
        // the change of size and not before it.
        if (window != QLatin1String("start")) QTRY_VERIFY(panel->width() > 632);
        // Inside the panel's bevel, full width, 72 high, whatever the window's width.
        QTRY_COMPARE(note->geometry(), QRect(1, 1, panel->width() - 2, 72));
        // The note's lines are centred over the centred button.
        const QRect button = start->geometry();
        // QRect::center() rounds to whole pixels, so two centred widgets of odd and even width may
        // differ by one.
        QVERIFY(qAbs(note->geometry().center().x() - button.center().x()) <= 1);
        // The note fills rows 1 to 72, which leaves seven free rows above the button.
        QCOMPARE(button.top(), 80);
    }

    // --- windows within the screen ------------------------------------------------------

    void windowFittedIntoTheArea_data()
    {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("fitted");
        // The area: a screen of 640 x 512 below a panel 24 high, as 1280 x 1024 at 200 %.
        QTest::addRow("inside stays") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        // The area ends at x = 640, so a window 300 wide may start no further right than 340. Its
        // size is kept.
        QTest::addRow("past the right edge moves left")
            << QRect(500, 100, 300, 200) << QRect(340, 100, 300, 200);
        QTest::addRow("above the panel moves down")
            << QRect(10, 0, 300, 200) << QRect(10, 24, 300, 200);
        // The width of 696 is cut to 640, which forces x to 0. The height of 480 fits and is kept,
        // but y must rise from 107 to 24 + 512 - 480 = 56.
        QTest::addRow("the help window at twice the scale")
            << QRect(192, 107, 696, 480) << QRect(0, 56, 640, 480);
        QTest::addRow("larger both ways fills the area")
            << QRect(-50, -50, 2000, 2000) << QRect(0, 24, 640, 512);
    }
    void windowFittedIntoTheArea()
    {
        QFETCH(QRect, outer);
        QFETCH(QRect, fitted);
        // The area comes first and the window second. Both are QRect, so swapping them would still
        // compile.
        QCOMPARE(fittedInto(QRect(0, 24, 640, 512), outer), fitted);
    }

    void helpWindowOpensWithinTheScreen()
    {
        // The help window as it would be at a scale of 200 % on a screen that holds 640 x 480
        // of the lesson: larger than the screen, and placed partly off it.
        THelpForm *help = form->HelpForm;
        const QRect area = help->screen()->availableGeometry();
        help->resize(area.size() + QSize(300, 200));
        help->move(area.topLeft() + QPoint(192, 107));
        QRect shown;
        // exec() blocks in its own event loop, so the timer has to be set beforehand. It fires
        // inside that loop, notes where the window ended up, and rejects the dialog; without that
        // exec() would not return.
        QTimer::singleShot(0, help, [&] {
            shown = help->geometry();
            help->reject();
        });
        help->exec();
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
    }

    // --- fonts and pictures -------------------------------------------------------------

    void lessonFontHoldsWhenTheThemeChangesTheApplicationFont()
    {
        // A platform theme such as qt6ct gives the application its own font once the program
        // runs; the fixed layouts keep the lesson's.
        QVERIFY(reachStep(1));
        QWidget *next = form->TheoryFrame->nextButton();
        const QFont before = next->font();
        // Kept so that the program's font can be put back before the comparisons. A failed one
        // leaves the test at once and would otherwise pass the foreign font on to later tests.
        const QFont application = QApplication::font();
        // Differs from the lesson's font in more than one respect, so a change that leaks through
        // shows in family, size or weight.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold));
        const QFont after = next->font();
        const QFont menuBar = form->menuBar()->font();
        // The rows of a drop-down list open in a window of their own.
        auto *list = form->TheoryFrame->findChild<QComboBox *>(QStringLiteral("Answer1ComboBox"));
        QVERIFY(list);
        list->showPopup();
        // Read while the foreign font is still in force and the list is open.
        const QFont rows = list->view()->font();
        list->hidePopup();
        QApplication::setFont(application);
        QCOMPARE(rows.pointSizeF(), lessonFont().pointSizeF());
        QCOMPARE(after.family(), before.family());
        QCOMPARE(after.pointSizeF(), lessonFont().pointSizeF());
        QCOMPARE(after.bold(), false);
        QCOMPARE(menuBar.pointSizeF(), lessonFont().pointSizeF());
    }

    void picturesArePickedForTheScreen_data()
    {
        QTest::addColumn<QString>("path");
        // Selects the loading function: pictures marked true go through
        // pictureWithTransparentColour, the others through lessonPicture.
        QTest::addColumn<bool>("keyed");
        QTest::addRow("intro") << ":/images/intro.jpg" << false;
        QTest::addRow("views") << ":/images/views.jpg" << false;
        QTest::addRow("cubes") << ":/images/cubes.jpg" << false;
        QTest::addRow("title") << ":/images/title.bmp" << true;
        QTest::addRow("attention") << ":/images/attention.bmp" << true;
    }
    void picturesArePickedForTheScreen()
    {
        QFETCH(QString, path);
        QFETCH(bool, keyed);
        const auto pick = [&](qreal ratio) {
            return keyed ? pictureWithTransparentColour(path, ratio) : lessonPicture(path, ratio);
        };
        const QImage natural(path);
        QVERIFY(!natural.isNull());

        // At 100 % the picture itself, pixel for pixel.
        const QPixmap plain = pick(1.0);
        QCOMPARE(plain.devicePixelRatio(), 1.0);
        // Keyed pictures are checked by size and ratio only. The others are brought to one pixel
        // format first, so that a difference in storage is not taken for a difference in the
        // picture.
        if (!keyed)
            QCOMPARE(plain.toImage().convertToFormat(QImage::Format_RGB32),
                     natural.convertToFormat(QImage::Format_RGB32));

        // Above it, as many pixels as the screen has, in the same room of the layout.
        const QString stem = path.left(path.lastIndexOf(QLatin1Char('.')));
        for (const qreal ratio : {1.5, 2.0}) {
            const QPixmap scaled = pick(ratio);
            QCOMPARE(scaled.devicePixelRatio(), ratio);
            // A picture 100 pixels wide must have 150 at a ratio of 1.5, and still take up 100
            // units in the layout.
            QCOMPARE(scaled.size(), (QSizeF(natural.size()) * ratio).toSize());
            QCOMPARE(scaled.deviceIndependentSize().toSize(), natural.size());
        }
        // At 200 % the double-size picture as drawn, not the small one stretched.
        QImage sharp;
        // The double-size file may have another extension than the original, so
        // ":/images/intro.jpg" leads to "intro@2x" with each suffix in turn. If none exists, the
        // image stays empty and the size check below fails.
        for (const char *suffix : {".png", ".jpg", ".bmp"})
            if (QFile::exists(stem + "@2x" + suffix)) sharp.load(stem + "@2x" + suffix);
        QCOMPARE(sharp.size(), natural.size() * 2);
        if (!keyed)
            QCOMPARE(pick(2.0).toImage().convertToFormat(QImage::Format_RGB32),
                     sharp.convertToFormat(QImage::Format_RGB32));
    }

    void tabOrderNumberFollowsTheKeyboardOrder()
    {
        // Owns the buttons and is never shown; the numbers do not depend on visibility.
        QWidget parent;
        auto *a = new QPushButton("a", &parent);
        auto *b = new QPushButton("b", &parent);
        auto *c = new QPushButton("c", &parent);
        // A child of a, not of the common parent. It is numbered among its own siblings and so
        // gets 0 as well.
        auto *nested = new QPushButton("nested", a);
        QCOMPARE(tabOrderNumber(a), 0);
        QCOMPARE(tabOrderNumber(b), 1);
        QCOMPARE(tabOrderNumber(c), 2);
        QCOMPARE(tabOrderNumber(nested), 0);
        // Each call places its second widget right after its first, so the two calls chain into c,
        // a, b.
        QWidget::setTabOrder(c, a); // the form's tab stops decide, not the creation order
        QWidget::setTabOrder(a, b);
        QCOMPARE(tabOrderNumber(c), 0);
        QCOMPARE(tabOrderNumber(a), 1);
        QCOMPARE(tabOrderNumber(b), 2);
        // A widget without a parent has no place among siblings and gets -1.
        QCOMPARE(tabOrderNumber(&parent), -1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc code, through which Qt Test finds
// the private slots, has to be included after it.
TARVELO_TEST_MAIN(TestApp)
#include "tst_app.moc"
