// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The choice pages of steps 1, 2, 4, 5, 8, 9 and 10: their layouts, and the pages driven
// through the real widgets as a pupil drives them. Their rules alone are in tst_rules.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "controls/tabOrder.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "pages/Step1FrameUnit.h"
#include "pages/Step2FrameUnit.h"
#include "pages/Step4FrameUnit.h"
#include "pages/Step5FrameUnit.h"
#include "pages/Step89FrameUnit.h"
#include "pages/StepAFrameUnit.h"
#include "pages/answerRules.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>

using namespace answerRules;

using Masks = QList<quint32>;
using Keys = QList<int>;

namespace
{
// Rows of a page whose answered items are fixed: the containers that hold one item each.
const QStringList QuestionBoxes{"Question1GroupBox", "Question2GroupBox", "Question3GroupBox"};
// The position in this list is the bit number in the answer mask. The third cube has a fixed text
// field instead of a list, so it is left out and the numbering closes up: Cube4ComboBox is bit 2
// (value 4) and Cube5ComboBox is bit 3 (value 8).
const QStringList CubeLists{"Cube1ComboBox", "Cube2ComboBox", "Cube4ComboBox", "Cube5ComboBox"};
const QStringList ViewLists{"Answer1ComboBox", "Answer2ComboBox", "Answer3ComboBox",
                            "Answer4ComboBox", "Answer5ComboBox", "Answer6ComboBox"};
// The order matters in two places. It is the item order of the six lists of step 8, and it is the
// order of the check boxes of step 9, where the position gives the bit: Сверху 1, Сзади 2, Снизу
// 4, Слева 8, Спереди 16, Справа 32. Reordering it breaks the layout rows and the expected masks.
const QStringList Directions{"Сверху", "Сзади", "Снизу", "Слева", "Спереди", "Справа"};
// This is the order of the items within the lists of step 5, not the right answers. The End key
// test relies on 1:4 being the last of them.
const QStringList Scales{"2:1", "4:1", "1:2", "1:4"};

// The container of the answer controls of a step, within its page.
QString answerScope(int step)
{
    // Steps 1 and 2 fall through to the null string because their answers are spread over the
    // three boxes of QuestionBoxes, so no single container would tell the questions apart.
    switch (step) {
    case 4:
    case 5:
        return QStringLiteral("QuestionGroupBox");
    case 8:
        return QStringLiteral("Step8Panel");
    case 9:
        return QStringLiteral("Step9Panel");
    case 10:
        return QStringLiteral("AnswerPanel");
    default:
        return {};
    }
}
} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row starts with a newly opened
// window and cannot inherit answers or attempt counts from the row before. A test brings the
// window to its step, answers through the helpers below, then compares three things that must
// agree: the widgets, form->AnswerMask and the state of the next button.
class TestChoicePages : public MainWindowTest
{
    Q_OBJECT

private:
    // Tests that fetch a data column called "next" hide this method with a local variable, and
    // have to write this->next() to reach the button.
    QPushButton *next() const { return form->TheoryFrame->nextButton(); }
    QPushButton *help() const { return form->TheoryFrame->helpButton(); }
    QWidget *page(int step) const
    {
        // The page is looked up by the name in the step's table row, not by what is showing, so
        // controls of a page that is not on screen can be fetched too. Steps 8 and 9 lead to the
        // same page.
        return form->TheoryFrame->page(QLatin1String(stepRow(quint8(step)).page));
    }
    // The status cell holds the number of the current attempt as text: "1" on arrival, one more
    // after each wrong answer, and unchanged by the right one. A step solved at the second try
    // therefore keeps "2".
    QString cell(int step) const { return form->TheoryFrame->statusLabel(step)->text(); }

    template <class T = QWidget> T *control(int step, const QString &name) const
    {
        // The search goes through all levels below the page and needs both the object name and the
        // type T to match. A null result is reported here, but the caller still has to check it
        // before use.
        T *found = page(step)->findChild<T *>(name);
        if (!found) qWarning("no control %s on the page of step %d", qPrintable(name), step);
        return found;
    }

    // One answer as a pupil gives it: "container|caption" clicks the button with that
    // caption in the container (a radio button, or a check box that then changes state);
    // "list|item" picks that item in the drop-down list.
    bool answer(int step, const QString &choice);
    bool pickInList(QComboBox *list, const QString &item);

    // No answer left on the page: no button selected or ticked, every list empty.
    bool pageIsClear(int step) const;

private slots:
    void init();
    void cleanup();

    // layouts
    void layout_data();
    void layout();
    void lettersAndPanels();
    void linePictures_data();
    void linePictures();

    // the pages through their widgets
    void answerKey_data();
    void answerKey();
    void nextInAnyOrder_data();
    void nextInAnyOrder();
    void tickCounts_data();
    void tickCounts();
    void keyboardSelection_data();
    void keyboardSelection();
    void clearRoutines_data();
    void clearRoutines();
    void stepTenWrongKeepsNext();
    void stepEightToNineChangesOnlyThePanel();
    void middleCubeTakesNoPart();
    void firstStepsByClicks();
    void straySenders_data();
    void straySenders();
    void randomPupil_data();
    void randomPupil();
};

void TestChoicePages::init()
{
    // A failed check here makes Qt Test skip the test function for this row, so the tests can use
    // the form without checking it again.
    QVERIFY(openMainWindow());
}

void TestChoicePages::cleanup()
{
    QVERIFY(closeMainWindow());
}

bool TestChoicePages::pickInList(QComboBox *list, const QString &item)
{
    // findText with its default flags wants the exact text, case included. A misspelt item in a
    // data row is reported here and does not end up as a click on row -1.
    const int row = list->findText(item);
    if (row < 0) {
        qWarning("no item %s in %s", qPrintable(item), qPrintable(list->objectName()));
        return false;
    }
    // The open list is a window of its own, so its points and the point of the press can be
    // compared only in global coordinates.
    const QPoint pressed = list->mapToGlobal(list->rect().center());
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView *view = list->view();
    // The popup may need some turns of the event loop to appear, and the item rectangles read
    // below are taken once it is showing. If it does not open in time, the answer counts as not
    // given.
    if (!QTest::qWaitFor([view] { return view->isVisible(); })) return false;
    // The hand moves over the open list before it picks: a release close to the press
    // that opened the list does not pick.
    QWidget *viewport = view->viewport();
    // The far point is whichever end of the list lies farther from the press. With the first item
    // 20 pixels away and the last 80, the pointer goes to the last one first. On a tie, or with
    // one item, the last is taken.
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect last = view->visualRect(view->model()->index(list->count() - 1, 0));
    const QPoint far = (viewport->mapToGlobal(first.center()) - pressed).manhattanLength() >
                               (viewport->mapToGlobal(last.center()) - pressed).manhattanLength()
                           ? first.center()
                           : last.center();
    const QPoint target = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseMove(viewport, far);
    QTest::mouseMove(viewport, target);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, target);
    // Success needs both signs: the popup has closed and the wanted row is current. Picking the
    // item that was already current passes as well, since the row is compared and not whether it
    // changed.
    const bool closed = QTest::qWaitFor([view] { return !view->isVisible(); });
    return closed && list->currentIndex() == row;
}

bool TestChoicePages::answer(int step, const QString &choice)
{
    // "Step9Panel|Сверху" splits into "Step9Panel" and "Сверху". The second call has no end
    // section, so it keeps whatever follows the first bar.
    const QString container = choice.section(QLatin1Char('|'), 0, 0);
    const QString caption = choice.section(QLatin1Char('|'), 1);
    QWidget *scope = control(step, container);
    if (!scope) return false;
    // A list is its own container, so it has to be recognised before the search for buttons inside
    // the container begins.
    if (auto *list = qobject_cast<QComboBox *>(scope)) return pickInList(list, caption);
    // The first button with the caption wins. Captions repeat on a page, for example "Пунктирная"
    // in each of the three questions of step 1, so the choice must name the question's box and not
    // the whole page.
    for (QAbstractButton *button : scope->findChildren<QAbstractButton *>()) {
        if (button->text() == caption) {
            // On the box or circle, as a pupil aims.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            // True means that the click was sent, not that it had an effect. Callers confirm the
            // effect through the mask or the next button.
            return true;
        }
    }
    qWarning("no answer %s in %s", qPrintable(caption), qPrintable(container));
    return false;
}

bool TestChoicePages::pageIsClear(int step) const
{
    // findChildren also returns hidden controls, so on the shared page of steps 8 and 9 both
    // panels have to be empty. Buttons that cannot be checked report false and do no harm.
    for (const QAbstractButton *button : page(step)->findChildren<QAbstractButton *>())
        if (button->isChecked()) return false;
    // Both the index and the visible text are checked, so that a list which has dropped its index
    // but still shows an item does not pass as empty.
    for (const QComboBox *list : page(step)->findChildren<QComboBox *>())
        if (list->currentIndex() != -1 || !list->currentText().isEmpty()) return false;
    return true;
}

// --- layouts ----------------------------------------------------------------------------

void TestChoicePages::layout_data()
{
    // One row describes one control, so a misplaced control fails under its own name, such as "4
    // Answer1CheckBox", and does not hide the checks of the others.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");  // a negative left: centred, only the size is checked
    QTest::addColumn<QString>("content"); // caption, items joined by ",", or the picture
    QTest::addColumn<int>("tabOrder");    // -1: a control without a tab order

    const auto row = [](int step, const QString &name, const char *kind, QRect geometry,
                        const QString &content, int tab) {
        QTest::addRow("%d %s", step, qPrintable(name))
            << step << name << QString::fromLatin1(kind) << geometry << content << tab;
    };
    // Only the corner of this rectangle is used. Its left of -1 is the mark that layout() reads as
    // "compare the size alone".
    const QRect centred(-1, -1, 0, 0);

    // Steps 1 and 2.
    const QStringList lines{":/images/line_dashed.bmp", ":/images/line_thick.bmp",
                            ":/images/line_thin.bmp"};
    // The pages of steps 1 and 2 have the same structure and differ in these numbers and captions.
    // `question` holds the left edges of the three boxes, while their top of 24 is common to both
    // pages and is written in the loop.
    struct LinesPage {
        int step;
        QSize box;
        QString caption;
        int question[3];
        QSize questionSize;
        int imageLeft, answerLeft, answerWidth;
        QStringList answers;
    };
    // The columns can be checked by adding up: on step 1 a box at 18 that is 130 wide ends at 148,
    // and the next begins at 152. On step 2 a box at 16 that is 170 wide ends at 186, and the next
    // begins at 189.
    const LinesPage linesPages[] = {
        {1,
         {433, 185},
         "Как называются эти линии?",
         {18, 152, 286},
         {130, 140},
         16,
         8,
         113,
         {"Сплошная толстая", "Сплошная тонкая", "Пунктирная"}},
        {2,
         {547, 185},
         "Каково назначение этих линий?",
         {16, 189, 362},
         {170, 140},
         38,
         5,
         161,
         {"Линия видимого контура", "Размерная линия", "Линия невидимого контура"}},
    };
    for (const LinesPage &p : linesPages) {
        row(p.step, "QuestionGroupBox", "QGroupBox", QRect(centred.topLeft(), p.box), p.caption, 0);
        // Object names count from 1 while arrays and tab orders count from 0, hence the q - 1 and
        // a - 1. Each page yields 16 rows: the outer box, and for each question its box, its
        // picture and three answers.
        for (int q = 1; q <= 3; ++q) {
            row(p.step, QStringLiteral("Question%1GroupBox").arg(q), "QGroupBox",
                QRect(QPoint(p.question[q - 1], 24), p.questionSize),
                QStringLiteral("Вопрос №%1:").arg(q), q - 1);
            row(p.step, QStringLiteral("Question%1Image").arg(q), "QLabel",
                QRect(p.imageLeft, 24, 91, 28), lines[q - 1], -1);
            // The answers stand 16 pixels apart, with tops at 72, 88 and 104, and their tab order
            // starts again at 0 within each question.
            for (int a = 1; a <= 3; ++a)
                row(p.step, QStringLiteral("Question%1Answer%2RadioButton").arg(q).arg(a),
                    "QRadioButton", QRect(p.answerLeft, 56 + 16 * a, p.answerWidth, 17),
                    p.answers[a - 1], a - 1);
        }
    }

    // Step 4.
    row(4, "QuestionGroupBox", "QGroupBox", QRect(-1, -1, 337, 185),
        "Выделите правильные ответы:", 0);
    // The order gives the bits that the tick tests expect: Удаляется 1, Уменьшается 2,
    // Увеличивается 4, Удлиняется 8. The boxes stand 24 pixels apart, from 32 down to 104.
    const QStringList changes{"Удаляется", "Уменьшается", "Увеличивается", "Удлиняется"};
    for (int k = 0; k < 4; ++k)
        row(4, QStringLiteral("Answer%1CheckBox").arg(k + 1), "QCheckBox",
            QRect(88, 32 + 24 * k, 97, 17), changes[k], k);

    // Step 5.
    const QString scales = Scales.join(',');
    row(5, "QuestionGroupBox", "QGroupBox", QRect(-1, -1, 383, 249), "Вопрос:", 0);
    row(5, "QuestionImage", "QLabel", QRect(2, 15, 379, 232), ":/images/cubes.jpg", -1);
    row(5, "Cube1ComboBox", "QComboBox", QRect(32, 136, 41, 21), scales, 0);
    row(5, "Cube2ComboBox", "QComboBox", QRect(128, 136, 41, 21), scales, 1);
    // The fixed field stands between the lists on screen but comes last in the tab order, so the
    // four lists keep the consecutive numbers 0 to 3.
    row(5, "Cube3Edit", "QLineEdit", QRect(200, 136, 25, 21), "1:1", 4);
    row(5, "Cube4ComboBox", "QComboBox", QRect(256, 136, 41, 21), scales, 2);
    row(5, "Cube5ComboBox", "QComboBox", QRect(312, 136, 41, 21), scales, 3);

    // Steps 8 and 9: one page.
    row(8, "QuestionGroupBox", "QGroupBox", QRect(-1, -1, 460, 203), "", 0);
    row(8, "QuestionImage", "QLabel", QRect(2, 15, 328, 186), ":/images/views.jpg", -1);
    // The two panels share one rectangle, because step 9 shows its panel in the place where step 8
    // had its own. They begin at 330, where the picture ends (2 + 328).
    row(8, "Step8Panel", "QFrame", QRect(330, 15, 128, 186), "", 0);
    row(8, "Step9Panel", "QFrame", QRect(330, 15, 128, 186), "", 1);
    for (int k = 0; k < 6; ++k) {
        row(8, QStringLiteral("Answer%1Label").arg(k + 1), "QLabel", QRect(10, 25 + 24 * k, 14, 16),
            QStringLiteral("%1)").arg(k + 1), -1);
        row(8, QStringLiteral("Answer%1ComboBox").arg(k + 1), "QComboBox",
            QRect(31, 24 + 24 * k, 81, 21), Directions.join(','), k);
        // These rows carry step 9 although the page is the same, so that the boxes are checked
        // after the window has really moved on to step 9. Positions are relative to the panel.
        row(9, QStringLiteral("Answer%1CheckBox").arg(k + 1), "QCheckBox",
            QRect(16, 24 + 24 * k, 97, 17), Directions[k], k);
    }

    // Step 10.
    row(10, "QuestionGroupBox", "QGroupBox", QRect(-1, -1, 594, 311),
        "Выбери правильный вариант ответа:", 0);
    // The pieces tile the box without gaps. The left picture ends at 2 + 264 = 266, where the
    // right one starts, and the two panels of 163 add up to its width of 326. Downwards, 15 + 129
    // = 144 and 144 + 75 = 219, which is also where the left picture ends. A change to one number
    // has to be carried to its neighbours.
    row(10, "LeftImage", "QLabel", QRect(2, 15, 264, 204), ":/images/step10_a.jpg", -1);
    row(10, "RightImage", "QLabel", QRect(266, 15, 326, 129), ":/images/step10_bc.jpg", -1);
    row(10, "APanel", "QFrame", QRect(2, 219, 264, 90), "", 0);
    row(10, "BPanel", "QFrame", QRect(266, 144, 163, 75), "", 1);
    row(10, "CPanel", "QFrame", QRect(429, 144, 163, 75), "", 2);
    row(10, "AnswerPanel", "QFrame", QRect(266, 219, 326, 90), "", 3);
    row(10, "Answer1RadioButton", "QRadioButton", QRect(104, 14, 130, 17), "Технический рисунок",
        0);
    row(10, "Answer2RadioButton", "QRadioButton", QRect(104, 38, 130, 17), "Чертеж", 1);
    row(10, "Answer3RadioButton", "QRadioButton", QRect(104, 62, 130, 17), "Эскиз", 2);
    // Each line of a definition is a label of its own, so the line breaks are part of the expected
    // layout. The number before a text is the top of that label within its panel.
    const struct {
        const char *letter;
        QPoint at;
        QList<QPair<int, QString>> lines;
    } definitions[] = {
        {"A",
         {8, 21},
         {{24, "Чертеж - изображение изделия, выполне-"},
          {40, "ное с помощью чертежных инструментов"},
          {56, "по определенным правилам"}}},
        {"B",
         {6, 5},
         {{4, "Технический рисунок -"},
          {18, "наглядное изображение"},
          {32, "предмета, выполненое"},
          {46, "от руки с указанием"},
          {60, "размеров и материалов"}}},
        {"C",
         {6, 5},
         {{8, "Эскиз - изображение"},
          {24, "детали, выполненое"},
          {40, "от руки с указанием"},
          {56, "размеров"}}},
    };
    // The letter builds the names: "A" gives ALabel and StringA1Label to StringA3Label. A default
    // QSize has negative sides and counts as empty, which tells layout() to compare the position
    // alone.
    for (const auto &d : definitions) {
        // Text labels are checked for their left and top; their extent follows the text.
        row(10, QStringLiteral("%1Label").arg(d.letter), "QLabel", QRect(d.at, QSize()),
            QStringLiteral("%1)").arg(d.letter), -1);
        for (int k = 0; k < d.lines.size(); ++k)
            row(10, QStringLiteral("String%1%2Label").arg(d.letter).arg(k + 1), "QLabel",
                QRect(QPoint(32, d.lines[k].first), QSize()), d.lines[k].second, -1);
    }
}

void TestChoicePages::layout()
{
    QFETCH(int, step);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, content);
    QFETCH(int, tabOrder);

    // The step has to be reached before anything is measured, since the text and picture checks
    // below describe the page as the pupil sees it.
    QVERIFY(reachStep(step));
    QWidget *w = control(step, name);
    QVERIFY(w);
    // inherits() also accepts a class derived from the expected one, so a page may use its own
    // subclass of a Qt control.
    QVERIFY2(w->inherits(qPrintable(kind)), w->metaObject()->className());

    // The order of the tests matters. A negative left means that only the size counts, as for the
    // box of step 5 with (-1, -1, 383, 249). An empty size means that only the position counts, as
    // for ALabel at (8, 21). Other rows compare the full rectangle.
    if (geometry.left() < 0)
        QCOMPARE(w->size(), geometry.size());
    else if (geometry.size().isEmpty())
        QCOMPARE(w->pos(), geometry.topLeft());
    else
        QCOMPARE(w->geometry(), geometry);

    // The column `content` means something different for each kind of control, so the cast picks
    // the comparison. Radio buttons and check boxes share the first branch. A bare panel matches
    // none of the branches, and its empty content is not compared.
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QCOMPARE(button->text(), content);
    } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
        QCOMPARE(box->title(), content);
    } else if (auto *list = qobject_cast<QComboBox *>(w)) {
        // The items are joined in list order, so a wrong order fails just as a missing item does.
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items.join(','), content);
        QVERIFY(!list->isEditable());
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(edit->text(), content);
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (content.startsWith(QLatin1String(":/images/"))) {
            // The picture is loaded from the resources a second time as the reference. A null
            // image is caught first, because otherwise a missing file would show up as a puzzling
            // difference in pixels.
            const QImage picture(content);
            QVERIFY2(!picture.isNull(), qPrintable(content + " is missing"));
            QVERIFY(!label->hasScaledContents());
            // QImage treats images of different formats as unequal, even if they look the same.
            // Both sides are therefore brought to RGB32, whatever format the file and the label's
            // pixmap had.
            QCOMPARE(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                     picture.convertToFormat(QImage::Format_RGB32));
            QCOMPARE(label->size(), picture.size()); // shown at its natural size
        } else {
            QCOMPARE(label->text(), content);
            // The whole text shows inside the panel.
            const QRect text(label->pos(), label->fontMetrics().size(0, content));
            QVERIFY2(label->parentWidget()->rect().contains(text), qPrintable(content));
            QVERIFY(label->width() >= text.width());
        }
    }
    // Rows with -1 skip this check. A tab order of 0 is a real value and is compared.
    if (tabOrder >= 0) QCOMPARE(tabOrderNumber(w), tabOrder);
}

namespace
{
// How many pixels of `control` as shown are of `colour`.
int paintedPixels(QWidget *control, const QColor &colour)
{
    // The widget is painted off screen and the pixels that match the colour exactly are counted.
    // Blended pixels at the edges of letters do not count, so callers ask for a modest minimum
    // instead of an exact number.
    const QImage shown = control->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += QColor(shown.pixel(x, y)) == colour;
    return count;
}
} // namespace

void TestChoicePages::lettersAndPanels()
{
    QVERIFY(reachStep(8));
    // The pages are fetched by their class here. That is why the page of step 10 can be examined
    // further down without leaving step 8.
    const TStep89Frame *views = form->TheoryFrame->page<TStep89Frame>();
    for (QLabel *number : views->step8Panel()->findChildren<QLabel *>()) {
        QVERIFY(number->font().bold());
        // QFontInfo reports the font that is really used after matching, so the check sees the
        // size on screen and not just the one that was asked for.
        QCOMPARE(QFontInfo(number->font()).pixelSize(), 13);
        QVERIFY2(paintedPixels(number, QColor(0, 0, 255)) > 10, qPrintable(number->text()));
    }
    QCOMPARE(views->step8Panel()->frameShape(), QFrame::NoFrame);
    QCOMPARE(views->step9Panel()->frameShape(), QFrame::NoFrame);

    const TStepAFrame *definitions = form->TheoryFrame->page<TStepAFrame>();
    // This local lambda hides the member of the same name. It searches the definitions page
    // directly and gives no warning, so each result is checked for null before it is used.
    const auto control = [definitions](const char *name) {
        return definitions->findChild<QWidget *>(QLatin1String(name));
    };
    for (const char *name : {"ALabel", "BLabel", "CLabel"}) {
        auto *letter = qobject_cast<QLabel *>(control(name));
        QVERIFY2(letter, name);
        QVERIFY(letter->font().bold());
        QCOMPARE(QFontInfo(letter->font()).pixelSize(), 16);
        QVERIFY2(paintedPixels(letter, QColor(255, 0, 0)) > 20, qPrintable(letter->text()));
    }
    // These panels have a raised border, in contrast to the two panels of steps 8 and 9 above,
    // which must not show a frame.
    for (const char *name : {"APanel", "BPanel", "CPanel", "AnswerPanel"}) {
        auto *panel = qobject_cast<QFrame *>(control(name));
        QVERIFY2(panel, name);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
    }
    // The sentences are in the page's own font.
    QVERIFY(control("StringB1Label"));
    QCOMPARE(control("StringB1Label")->font(), definitions->answerPanel()->font());
}

void TestChoicePages::linePictures_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("black");

    // The probes come in pairs on either side of an edge, so a shift of one pixel is noticed. In
    // the dashed picture column 11 is black and column 12 white at the end of the first dash. Rows
    // 11 and 12 carry the line while 10 and 13 are white, which makes it two pixels thick. The
    // line in the second picture takes rows 13 to 15, and its middle row reaches one pixel further
    // at the probed corners.
    const struct {
        const char *picture;
        const char *what;
        QPoint pixel;
        bool black;
    } probes[] = {
        {"Question1Image", "first dash begins", {5, 11}, true},
        {"Question1Image", "before the first dash", {4, 11}, false},
        {"Question1Image", "first dash ends", {11, 12}, true},
        {"Question1Image", "gap after the first dash", {12, 12}, false},
        {"Question1Image", "second gap", {23, 11}, false},
        {"Question1Image", "fifth dash", {44, 12}, true},
        {"Question1Image", "last dash ends", {84, 11}, true},
        {"Question1Image", "after the last dash", {85, 12}, false},
        {"Question1Image", "above the line", {8, 10}, false},
        {"Question1Image", "below the line", {8, 13}, false},
        {"Question2Image", "top row begins", {5, 13}, true},
        {"Question2Image", "top row's corner", {4, 13}, false},
        {"Question2Image", "middle row reaches further", {4, 14}, true},
        {"Question2Image", "middle row ends", {87, 14}, true},
        {"Question2Image", "after the middle row", {88, 14}, false},
        {"Question2Image", "bottom row ends", {86, 15}, true},
        {"Question2Image", "bottom row's corner", {87, 15}, false},
        {"Question2Image", "above the line", {40, 12}, false},
        {"Question2Image", "below the line", {40, 16}, false},
        {"Question3Image", "begins", {5, 11}, true},
        {"Question3Image", "before", {4, 12}, false},
        {"Question3Image", "unbroken in the middle", {45, 12}, true},
        {"Question3Image", "ends", {84, 12}, true},
        {"Question3Image", "after", {85, 11}, false},
        {"Question3Image", "above", {45, 10}, false},
        {"Question3Image", "below", {45, 13}, false},
    };
    // Both steps show the same three pictures, so the 26 probes run on each page and give 52 rows.
    for (int step : {1, 2})
        for (const auto &p : probes)
            QTest::addRow("step %d %s %s", step, p.picture, p.what)
                << step << QString::fromLatin1(p.picture) << p.pixel << p.black;
}

void TestChoicePages::linePictures()
{
    QFETCH(int, step);
    QFETCH(QString, picture);
    QFETCH(QPoint, pixel);
    QFETCH(bool, black);

    QVERIFY(reachStep(step));
    QLabel *label = control<QLabel>(step, picture);
    QVERIFY(label);
    // The label is painted and then sampled, so the test sees what reaches the screen, including
    // any shift or scaling that the pixmap alone would not reveal.
    const QImage shown = label->grab().toImage();
    // Besides the label's size this settles the scale. On a display with two device pixels per
    // point the grab would be 182 by 56, and the probe coordinates would hit the wrong places.
    QCOMPARE(shown.size(), QSize(91, 28));
    QCOMPARE(QColor(shown.pixel(pixel)), black ? QColor(Qt::black) : QColor(Qt::white));
}

// --- the pages through their widgets ----------------------------------------------------

void TestChoicePages::answerKey_data()
{
    // Each row ends with a complete page, so the next button has to be enabled whether the answers
    // are right or wrong. The answers are given in the order listed, and a later one in the same
    // question or list replaces the earlier one.
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("right");

    QTest::addRow("step 1 right") << 1
                                  << QStringList{"Question1GroupBox|Пунктирная",
                                                 "Question2GroupBox|Сплошная толстая",
                                                 "Question3GroupBox|Сплошная тонкая"}
                                  << true;
    QTest::addRow("step 1 right after a change")
        << 1
        << QStringList{"Question1GroupBox|Сплошная толстая", "Question2GroupBox|Сплошная толстая",
                       "Question3GroupBox|Сплошная тонкая", "Question1GroupBox|Пунктирная"}
        << true;
    // Two right questions out of three do not pass the step; the page is judged as a whole and
    // then cleared as a whole.
    QTest::addRow("step 1 two right, the third wrong")
        << 1
        << QStringList{"Question1GroupBox|Пунктирная", "Question2GroupBox|Сплошная толстая",
                       "Question3GroupBox|Пунктирная"}
        << false;
    QTest::addRow("step 1 the first wrong")
        << 1
        << QStringList{"Question1GroupBox|Сплошная тонкая", "Question2GroupBox|Сплошная толстая",
                       "Question3GroupBox|Сплошная тонкая"}
        << false;
    QTest::addRow("step 2 right") << 2
                                  << QStringList{"Question1GroupBox|Линия невидимого контура",
                                                 "Question2GroupBox|Линия видимого контура",
                                                 "Question3GroupBox|Размерная линия"}
                                  << true;
    QTest::addRow("step 2 the same answer everywhere")
        << 2
        << QStringList{"Question1GroupBox|Линия видимого контура",
                       "Question2GroupBox|Линия видимого контура",
                       "Question3GroupBox|Линия видимого контура"}
        << false;
    QTest::addRow("step 2 the second wrong")
        << 2
        << QStringList{"Question1GroupBox|Линия невидимого контура",
                       "Question2GroupBox|Размерная линия", "Question3GroupBox|Размерная линия"}
        << false;
    // The two right boxes are ticked from the lower to the upper one, which shows that the order
    // of ticking plays no part in the judgement.
    QTest::addRow("step 4 right") << 4
                                  << QStringList{"QuestionGroupBox|Увеличивается",
                                                 "QuestionGroupBox|Уменьшается"}
                                  << true;
    QTest::addRow("step 4 two wrong")
        << 4 << QStringList{"QuestionGroupBox|Удаляется", "QuestionGroupBox|Удлиняется"} << false;
    QTest::addRow("step 4 one right, one wrong")
        << 4 << QStringList{"QuestionGroupBox|Уменьшается", "QuestionGroupBox|Удлиняется"} << false;
    QTest::addRow("step 5 right") << 5
                                  << QStringList{"Cube1ComboBox|4:1", "Cube2ComboBox|2:1",
                                                 "Cube4ComboBox|1:2", "Cube5ComboBox|1:4"}
                                  << true;
    QTest::addRow("step 5 right after a change")
        << 5
        << QStringList{"Cube5ComboBox|1:2", "Cube4ComboBox|1:2", "Cube2ComboBox|2:1",
                       "Cube1ComboBox|4:1", "Cube5ComboBox|1:4"}
        << true;
    // The lists do not exclude one another's items: 2:1 can be picked twice, the page counts as
    // complete, and the mistake comes to light when the next button is pressed.
    QTest::addRow("step 5 the same item in two lists")
        << 5
        << QStringList{"Cube1ComboBox|2:1", "Cube2ComboBox|2:1", "Cube4ComboBox|1:2",
                       "Cube5ComboBox|1:4"}
        << false;
    QTest::addRow("step 5 the last wrong") << 5
                                           << QStringList{"Cube1ComboBox|4:1", "Cube2ComboBox|2:1",
                                                          "Cube4ComboBox|1:2", "Cube5ComboBox|1:2"}
                                           << false;
    QTest::addRow("step 8 right")
        << 8
        << QStringList{"Answer1ComboBox|Спереди", "Answer2ComboBox|Сверху", "Answer3ComboBox|Слева",
                       "Answer4ComboBox|Справа",  "Answer5ComboBox|Сзади",  "Answer6ComboBox|Снизу"}
        << true;
    QTest::addRow("step 8 two views swapped")
        << 8
        << QStringList{"Answer1ComboBox|Спереди", "Answer2ComboBox|Сверху", "Answer3ComboBox|Слева",
                       "Answer4ComboBox|Справа",  "Answer5ComboBox|Снизу",  "Answer6ComboBox|Сзади"}
        << false;
    QTest::addRow("step 8 the same item in every list")
        << 8 << QStringList{"Answer1ComboBox|Спереди", "Answer2ComboBox|Спереди",
                            "Answer3ComboBox|Спереди", "Answer4ComboBox|Спереди",
                            "Answer5ComboBox|Спереди", "Answer6ComboBox|Спереди"}
        << false;
    QTest::addRow("step 9 right") << 9
                                  << QStringList{"Step9Panel|Спереди", "Step9Panel|Сверху",
                                                 "Step9Panel|Слева"}
                                  << true;
    QTest::addRow("step 9 three wrong")
        << 9 << QStringList{"Step9Panel|Сзади", "Step9Panel|Снизу", "Step9Panel|Справа"} << false;
    QTest::addRow("step 9 two right, one wrong")
        << 9 << QStringList{"Step9Panel|Сверху", "Step9Panel|Слева", "Step9Panel|Справа"} << false;
    QTest::addRow("step 10 right") << 10 << QStringList{"AnswerPanel|Чертеж"} << true;
    QTest::addRow("step 10 the last choice counts")
        << 10 << QStringList{"AnswerPanel|Технический рисунок", "AnswerPanel|Чертеж"} << true;
    QTest::addRow("step 10 technical drawing")
        << 10 << QStringList{"AnswerPanel|Технический рисунок"} << false;
    // This is the reverse of the case two rows up: the right choice is made first and then given
    // up, so the page must be judged by the final state and not by having been right once.
    QTest::addRow("step 10 sketch")
        << 10 << QStringList{"AnswerPanel|Чертеж", "AnswerPanel|Эскиз"} << false;
}

void TestChoicePages::answerKey()
{
    QFETCH(int, step);
    QFETCH(QStringList, answers);
    QFETCH(bool, right);

    QVERIFY(reachStep(step));
    // The button must be disabled before the first answer; otherwise finding it enabled after the
    // answers would prove nothing.
    QVERIFY(!next()->isEnabled());
    for (const QString &a : answers)
        QVERIFY(answer(step, a));
    QVERIFY(next()->isEnabled());

    QTest::mouseClick(next(), Qt::LeftButton);
    if (right) {
        QCOMPARE(int(form->CurrentStep), step + 1);
        // A right answer at the first try leaves the attempt number at "1".
        QCOMPARE(cell(step), QStringLiteral("1"));
        return;
    }
    QCOMPARE(int(form->CurrentStep), step);
    QCOMPARE(cell(step), QStringLiteral("2"));
    QVERIFY(page(step)->isVisible());
    QVERIFY(pageIsClear(step));
    QCOMPARE(form->AnswerMask, 0u);
    // The expected state comes from the step table, because the steps differ: after a wrong answer
    // step 10 keeps the next button enabled, and the other choice pages disable it until they are
    // complete again.
    QCOMPARE(next()->isEnabled(), stepRow(quint8(step)).nextAfterFail);
    QVERIFY(!help()->isEnabled());

    // The page works again from its cleared state.
    for (const QString &a : answers)
        QVERIFY(answer(step, a));
    QVERIFY(next()->isEnabled());
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(cell(step), QStringLiteral("3"));
    QVERIFY(help()->isEnabled());
}

void TestChoicePages::nextInAnyOrder_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<Masks>("masks");  // after each answer
    QTest::addColumn<QString>("next"); // after each answer: '+' enabled, '-' disabled

    // A bit says that a question is answered, not how. Question 3 gives 4, question 1 makes it 5,
    // and changing question 1 leaves 5. Question 2 completes 7 and enables the button, and later
    // changes alter neither.
    QTest::addRow("step 1 questions 3, 1, 2, then changes")
        << 1
        << QStringList{"Question3GroupBox|Пунктирная",      "Question1GroupBox|Пунктирная",
                       "Question1GroupBox|Сплошная тонкая", "Question2GroupBox|Сплошная толстая",
                       "Question2GroupBox|Пунктирная",      "Question3GroupBox|Сплошная толстая"}
        << Masks{4, 5, 5, 7, 7, 7} << "---+++";
    QTest::addRow("step 1 questions 2, 3, 1")
        << 1
        << QStringList{"Question2GroupBox|Пунктирная", "Question3GroupBox|Пунктирная",
                       "Question1GroupBox|Пунктирная"}
        << Masks{2, 6, 7} << "--+";
    // Three clicks in question 2 keep the mask at 2. A rule that counted clicks instead of
    // questions would enable the button at the third one.
    QTest::addRow("step 2 one question answered over and over")
        << 2 << QStringList{"Question2GroupBox|Размерная линия",
                            "Question2GroupBox|Линия видимого контура",
                            "Question2GroupBox|Линия невидимого контура",
                            "Question1GroupBox|Размерная линия",
                            "Question2GroupBox|Размерная линия",
                            "Question3GroupBox|Размерная линия",
                            "Question1GroupBox|Линия видимого контура"}
        << Masks{2, 2, 2, 3, 3, 7, 7} << "-----++";
    // Bits arrive from the top down: list 5 gives 8, list 4 makes 12, list 2 makes 14 and list 1
    // makes 15. Changing a list that is already filled leaves the mask alone.
    QTest::addRow("step 5 lists 5, 4, 2, 1, then changes")
        << 5 << QStringList{"Cube5ComboBox|2:1", "Cube4ComboBox|4:1", "Cube4ComboBox|1:4",
                            "Cube2ComboBox|1:2", "Cube1ComboBox|1:4", "Cube2ComboBox|2:1",
                            "Cube5ComboBox|1:4"}
        << Masks{8, 12, 12, 14, 15, 15, 15} << "----+++";
    QTest::addRow("step 5 one list left empty")
        << 5
        << QStringList{"Cube1ComboBox|2:1", "Cube2ComboBox|2:1", "Cube4ComboBox|2:1",
                       "Cube1ComboBox|4:1", "Cube4ComboBox|1:2"}
        << Masks{1, 3, 7, 7, 7} << "-----";
    QTest::addRow("step 8 lists from the last to the first")
        << 8 << QStringList{"Answer6ComboBox|Сверху",  "Answer5ComboBox|Сзади",
                            "Answer4ComboBox|Снизу",   "Answer3ComboBox|Слева",
                            "Answer2ComboBox|Спереди", "Answer1ComboBox|Справа",
                            "Answer6ComboBox|Справа"}
        << Masks{32, 48, 56, 60, 62, 63, 63} << "-----++";
    // Without the fourth list the mask stops at 55, which is 63 less its bit of 8, and the button
    // stays disabled after six answers.
    QTest::addRow("step 8 one list left empty")
        << 8
        << QStringList{"Answer1ComboBox|Сверху", "Answer2ComboBox|Сверху", "Answer3ComboBox|Сверху",
                       "Answer5ComboBox|Сверху", "Answer6ComboBox|Сверху", "Answer1ComboBox|Справа"}
        << Masks{1, 3, 7, 23, 55, 55} << "------";
    // On step 10 the bit names the chosen button and not an answered question. The mask thus jumps
    // from 4 to 1 and back with one bit set at a time, and the first choice already enables the
    // button.
    QTest::addRow("step 10 the first choice")
        << 10
        << QStringList{"AnswerPanel|Эскиз", "AnswerPanel|Технический рисунок", "AnswerPanel|Эскиз"}
        << Masks{4, 1, 4} << "+++";
}

void TestChoicePages::nextInAnyOrder()
{
    QFETCH(int, step);
    QFETCH(QStringList, answers);
    QFETCH(Masks, masks);
    QFETCH(QString, next);
    // The loop indexes `masks` by the answer number, so a row of unequal length must stop here.
    // The string in `next` needs one character for each answer as well.
    QCOMPARE(masks.size(), answers.size());

    QVERIFY(reachStep(step));
    QCOMPARE(form->AnswerMask, 0u);
    // The fetched column hides the method next(), so the button is reached through this->.
    QVERIFY(!this->next()->isEnabled());
    // Mask and button are compared after each answer and not just at the end, because the rule has
    // to hold at every stage of filling in the page.
    for (int k = 0; k < answers.size(); ++k) {
        QVERIFY(answer(step, answers[k]));
        QCOMPARE(form->AnswerMask, masks[k]);
        QCOMPARE(this->next()->isEnabled(), next[k] == QLatin1Char('+'));
    }
}

void TestChoicePages::tickCounts_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("clicks"); // each click changes the box's state
    QTest::addColumn<Masks>("masks");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("verdict"); // "right", "wrong", or "" when "Далее >" is not pressed

    // The helpers put the container in front of each caption, so that the rows show nothing but
    // which boxes are clicked.
    const auto step4 = [](const QStringList &captions) {
        QStringList clicks;
        for (const QString &c : captions)
            clicks << "QuestionGroupBox|" + c;
        return clicks;
    };
    const auto step9 = [](const QStringList &captions) {
        QStringList clicks;
        for (const QString &c : captions)
            clicks << "Step9Panel|" + c;
        return clicks;
    };

    // The mask runs 1, 1 + 2 = 3, 3 + 4 = 7, then 7 - 1 = 6 as the first box is unticked. Two
    // ticks enable the button, a third disables it, and the remaining 2 + 4 are the right pair.
    QTest::addRow("step 4 a third tick disables, unticking re-enables")
        << 4 << step4({"Удаляется", "Уменьшается", "Увеличивается", "Удаляется"})
        << Masks{1, 3, 7, 6} << "-+-+"
        << "right";
    // From 15 the mask falls by 4 to 11 and by 2 to 9. With two boxes left the button is enabled
    // again, although both are wrong: the number of ticks opens the way, not their correctness.
    QTest::addRow("step 4 all four, then down to two wrong")
        << 4
        << step4({"Удлиняется", "Увеличивается", "Уменьшается", "Удаляется", "Увеличивается",
                  "Уменьшается"})
        << Masks{8, 12, 14, 15, 11, 9} << "-+---+"
        << "wrong";
    QTest::addRow("step 4 back to none")
        << 4 << step4({"Удаляется", "Удаляется", "Удлиняется", "Удлиняется"}) << Masks{1, 0, 8, 0}
        << "----"
        << "";
    // Step 9 wants exactly three ticks. Masks 1, 3 and 15 stand for one, two and four ticks and
    // keep the button disabled, while 11 and 13 stand for three and enable it. The final 13 is 1 +
    // 4 + 8, which includes the wrong Снизу.
    QTest::addRow("step 9 two or four ticked stay disabled")
        << 9 << step9({"Сверху", "Сзади", "Слева", "Снизу", "Сзади"}) << Masks{1, 3, 11, 15, 13}
        << "--+-+"
        << "wrong";
    // Removing Сзади takes 2 from 11 and leaves 9, and Спереди adds 16. The final 25 is 1 + 8 +
    // 16, the right three.
    QTest::addRow("step 9 untick then tick")
        << 9 << step9({"Сверху", "Сзади", "Слева", "Сзади", "Спереди"}) << Masks{1, 3, 11, 9, 25}
        << "--+-+"
        << "right";
    QTest::addRow("step 9 three wrong")
        << 9 << step9({"Сзади", "Снизу", "Справа"}) << Masks{2, 6, 38} << "--+"
        << "wrong";
    QTest::addRow("step 9 all six")
        << 9 << step9(Directions) << Masks{1, 3, 7, 15, 31, 63} << "--+---"
        << "";
}

void TestChoicePages::tickCounts()
{
    QFETCH(int, step);
    QFETCH(QStringList, clicks);
    QFETCH(Masks, masks);
    QFETCH(QString, next);
    QFETCH(QString, verdict);
    QCOMPARE(masks.size(), clicks.size());

    QVERIFY(reachStep(step));
    for (int k = 0; k < clicks.size(); ++k) {
        QVERIFY(answer(step, clicks[k]));
        QCOMPARE(form->AnswerMask, masks[k]);
        QCOMPARE(this->next()->isEnabled(), next[k] == QLatin1Char('+'));
    }
    // Rows without a verdict end on a page with the wrong number of ticks, where the button has
    // just been found disabled, so there is nothing to press.
    if (verdict.isEmpty()) return;
    QTest::mouseClick(this->next(), Qt::LeftButton);
    if (verdict == QLatin1String("right")) {
        QCOMPARE(int(form->CurrentStep), step + 1);
    } else {
        QCOMPARE(int(form->CurrentStep), step);
        QCOMPARE(cell(step), QStringLiteral("2"));
        QVERIFY(pageIsClear(step));
        QCOMPARE(form->AnswerMask, 0u);
        // Steps 4 and 9 both disable the button after a wrong answer, so no lookup in the step
        // table is needed here as in answerKey().
        QVERIFY(!this->next()->isEnabled());
    }
}

void TestChoicePages::keyboardSelection_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("first"); // an answer given with the mouse first, if any
    QTest::addColumn<QString>("focus"); // the control focused before the keys, if any
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<Masks>("masks");    // after each key
    QTest::addColumn<QString>("chosen"); // what the focused control shows at the end

    // No control is named for the focus, because the mouse click of `first` has already put it on
    // the chosen button. Each arrow moves focus and choice together, so the masks go 2, 4, 2.
    QTest::addRow("step 10 arrows move the choice")
        << 10 << "AnswerPanel|Технический рисунок"
        << "" << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << Masks{2, 4, 2} << "Чертеж";
    QTest::addRow("step 10 space chooses")
        << 10 << ""
        << "Answer3RadioButton" << Keys{Qt::Key_Space} << Masks{4} << "Эскиз";
    // Space chooses the first answer and the two arrows move on to the third. The mask stays 2
    // because only question 2 is answered, so the final caption is what proves that the arrows
    // worked.
    QTest::addRow("step 1 space, then arrows within the question")
        << 1 << ""
        << "Question2Answer1RadioButton" << Keys{Qt::Key_Space, Qt::Key_Down, Qt::Key_Down}
        << Masks{2, 2, 2} << "Пунктирная";
    // In an empty list the first Down picks an item, which sets the bit of the second list. End
    // then moves to the last item without changing the mask.
    QTest::addRow("step 5 arrows and end key in a list")
        << 5 << ""
        << "Cube2ComboBox" << Keys{Qt::Key_Down, Qt::Key_End} << Masks{2, 2} << "1:4";
    // Neither a click nor a focus is given, so the row depends on the page focusing its first list
    // on entry. The mask of 1 confirms which list got the keys, and two presses of Down from empty
    // reach the second item.
    QTest::addRow("step 8 keys in the list focused on entry")
        << 8 << ""
        << "" << Keys{Qt::Key_Down, Qt::Key_Down} << Masks{1, 1} << "Сзади";
}

void TestChoicePages::keyboardSelection()
{
    QFETCH(int, step);
    QFETCH(QString, first);
    QFETCH(QString, focus);
    QFETCH(Keys, keys);
    QFETCH(Masks, masks);
    QFETCH(QString, chosen);

    QVERIFY(reachStep(step));
    if (!first.isEmpty()) QVERIFY(answer(step, first));
    if (!focus.isEmpty()) {
        QWidget *target = control(step, focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
    }
    // Focus may settle a moment after the page appears, so the check is repeated for a while. It
    // also guarantees that the loop below starts with a focused widget on this page.
    QTRY_VERIFY(QApplication::focusWidget() &&
                page(step)->isAncestorOf(QApplication::focusWidget()));
    for (int k = 0; k < keys.size(); ++k) {
        // The focused widget is asked for again at each key, because an arrow in a group of radio
        // buttons moves the focus to another button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[k]));
        QCOMPARE(form->AnswerMask, masks[k]);
    }
    // The expected text is read from wherever the focus ended up. A list shows its current item. A
    // button must also be checked, since focus alone does not choose it. Focus on some other
    // widget means that the keys left the answers.
    QWidget *focused = QApplication::focusWidget();
    if (auto *list = qobject_cast<QComboBox *>(focused))
        QCOMPARE(list->currentText(), chosen);
    else if (auto *button = qobject_cast<QAbstractButton *>(focused)) {
        QCOMPARE(button->text(), chosen);
        QVERIFY(button->isChecked());
    } else
        QFAIL("the keys left the answer controls");
}

void TestChoicePages::clearRoutines_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("nextAfter");

    // The clear leaves "Далее >" alone; on the check-box pages the unticking runs the
    // boxes' rule, which disables it.
    QTest::addRow("step 1") << 1 << "Step1ClearFrame"
                            << QStringList{"Question1GroupBox|Пунктирная",
                                           "Question2GroupBox|Пунктирная",
                                           "Question3GroupBox|Пунктирная"}
                            << true;
    QTest::addRow("step 2") << 2 << "Step2ClearFrame"
                            << QStringList{"Question1GroupBox|Размерная линия",
                                           "Question2GroupBox|Размерная линия",
                                           "Question3GroupBox|Размерная линия"}
                            << true;
    QTest::addRow("step 4") << 4 << "Step4ClearFrame"
                            << QStringList{"QuestionGroupBox|Удаляется",
                                           "QuestionGroupBox|Удлиняется"}
                            << false;
    QTest::addRow("step 5") << 5 << "Step5ClearFrame"
                            << QStringList{"Cube1ComboBox|1:4", "Cube2ComboBox|1:4",
                                           "Cube4ComboBox|1:4", "Cube5ComboBox|1:4"}
                            << true;
    QTest::addRow("step 8") << 8 << "Step8ClearFrame"
                            << QStringList{"Answer1ComboBox|Слева", "Answer2ComboBox|Слева",
                                           "Answer3ComboBox|Слева", "Answer4ComboBox|Слева",
                                           "Answer5ComboBox|Слева", "Answer6ComboBox|Слева"}
                            << true;
    QTest::addRow("step 9") << 9 << "Step9ClearFrame"
                            << QStringList{"Step9Panel|Сзади", "Step9Panel|Снизу",
                                           "Step9Panel|Справа"}
                            << false;
    QTest::addRow("step 10") << 10 << "StepAClearFrame" << QStringList{"AnswerPanel|Эскиз"} << true;
}

void TestChoicePages::clearRoutines()
{
    QFETCH(int, step);
    QFETCH(QString, command);
    QFETCH(QStringList, answers);
    QFETCH(bool, nextAfter);

    QVERIFY(reachStep(step));
    for (const QString &a : answers)
        QVERIFY(answer(step, a));
    // This is needed for the comparison after the clear: the button was enabled beforehand, so a
    // true in `nextAfter` means it was left alone and a false means it was switched off.
    QVERIFY(next()->isEnabled());
    // The clear command is run on its own, without pressing the next button. Nothing is judged,
    // which is why the attempt number checked at the end is still "1".
    QVERIFY(form->runCommand(command));
    QCOMPARE(form->AnswerMask, 0u);
    QVERIFY(pageIsClear(step));
    QCOMPARE(next()->isEnabled(), nextAfter);
    QCOMPARE(cell(step), QStringLiteral("1"));
}

void TestChoicePages::stepTenWrongKeepsNext()
{
    QVERIFY(reachStep(10));
    QVERIFY(answer(10, "AnswerPanel|Технический рисунок"));
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(cell(10), QStringLiteral("2"));
    QVERIFY(pageIsClear(10));
    QCOMPARE(form->AnswerMask, 0u);
    // Step 10 differs from the other choice pages here: the button stays enabled although no
    // choice is left, and the next part of the test depends on that.
    QVERIFY(next()->isEnabled());
    QVERIFY(!help()->isEnabled());

    // Nothing chosen: pressing again counts once more, and help is offered.
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 10);
    QCOMPARE(cell(10), QStringLiteral("3"));
    QVERIFY(next()->isEnabled());
    QVERIFY(help()->isEnabled());

    QVERIFY(answer(10, "AnswerPanel|Чертеж"));
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 11);
    // The right answer leaves the count at "3", and moving on to step 11 withdraws the help that
    // the failures had earned.
    QCOMPARE(cell(10), QStringLiteral("3"));
    QVERIFY(!help()->isEnabled());
}

void TestChoicePages::stepEightToNineChangesOnlyThePanel()
{
    QVERIFY(reachStep(8));
    TStep89Frame *views = form->TheoryFrame->page<TStep89Frame>();
    auto *image = views->findChild<QLabel *>(QStringLiteral("QuestionImage"));
    auto *question = views->findChild<QGroupBox *>(QStringLiteral("QuestionGroupBox"));
    // Both lookups go by name and may give null, so they are checked before geometry and pixmap
    // are read.
    QVERIFY(image && question);
    QVERIFY(views->step8Panel()->isVisible());
    QVERIFY(!views->step9Panel()->isVisible());
    for (const QString &a :
         {"Answer1ComboBox|Спереди", "Answer2ComboBox|Сверху", "Answer3ComboBox|Слева",
          "Answer4ComboBox|Справа", "Answer5ComboBox|Сзади", "Answer6ComboBox|Снизу"})
        QVERIFY(answer(8, a));
    // The cache key identifies the contents of a pixmap and changes when it is replaced or
    // altered. An equal key after the step shows that the picture was left in place and not loaded
    // again, which comparing pixels could not tell.
    const qint64 picture = image->pixmap().cacheKey();
    const QRect box = question->geometry();
    QTest::mouseClick(next(), Qt::LeftButton);

    QCOMPARE(int(form->CurrentStep), 9);
    QVERIFY(views->isVisible());
    QVERIFY(!views->step8Panel()->isVisible());
    QVERIFY(views->step9Panel()->isVisible());
    QCOMPARE(image->pixmap().cacheKey(), picture);
    QCOMPARE(question->geometry(), box);
    QVERIFY(image->isVisible());
    // The mask was 63 after six filled lists. It has to start from 0 for step 9, which counts its
    // own boxes from bit 0 on the same page.
    QCOMPARE(form->AnswerMask, 0u);
    QVERIFY(!next()->isEnabled());
    // The shared page must be the one visible page, so the loop also catches a step that shows a
    // new page without hiding the old one.
    for (QWidget *other : form->TheoryFrame->pages())
        QCOMPARE(other->isVisible(), other == views);
}

void TestChoicePages::middleCubeTakesNoPart()
{
    QVERIFY(reachStep(5));
    const TStep5Frame *cubes = form->TheoryFrame->page<TStep5Frame>();
    auto *middle = cubes->findChild<QLineEdit *>(QStringLiteral("Cube3Edit"));
    auto *fifth = cubes->findChild<QComboBox *>(QStringLiteral("Cube5ComboBox"));
    QVERIFY(middle && fifth);
    // The field is disabled, and Qt gives disabled widgets neither mouse nor keyboard input. The
    // checks below prove the effect from outside.
    QVERIFY(!middle->isEnabled());
    QCOMPARE(middle->text(), QStringLiteral("1:1"));

    // Neither the mouse nor the keyboard reaches it.
    fifth->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(middle, Qt::LeftButton);
    QTest::keyClicks(middle, "2:1");
    // The fifth list was focused first, so that a click which wrongly took the focus would be
    // noticed here.
    QCOMPARE(QApplication::focusWidget(), fifth);
    QCOMPARE(middle->text(), QStringLiteral("1:1"));
    QCOMPARE(form->AnswerMask, 0u);
    // Tab is pressed eight times, more than the five answer fields on the page, starting from the
    // last list. Qt passes over disabled widgets, so none of the stops may be the fixed field.
    for (int k = 0; k < 8; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != middle);
    }

    // The page is answered and judged without it.
    for (const QString &a :
         {"Cube1ComboBox|4:1", "Cube2ComboBox|2:1", "Cube4ComboBox|1:2", "Cube5ComboBox|1:4"})
        QVERIFY(answer(5, a));
    // The four lists give 1 + 2 + 4 + 8 = 15. A bit for the middle cube would make the sum larger,
    // and the page would then wait for an answer that cannot be given.
    QCOMPARE(form->AnswerMask, 15u);
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 6);
    QCOMPARE(middle->text(), QStringLiteral("1:1"));
}

void TestChoicePages::firstStepsByClicks()
{
    // This test goes in through the start button, where the others use reachStep(), and so covers
    // the path a pupil takes from the opening page.
    QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 1);
    QVERIFY(page(1)->isVisible());

    // A wrong first try, then the right one.
    for (const QString &a : {"Question1GroupBox|Сплошная толстая",
                             "Question2GroupBox|Сплошная тонкая", "Question3GroupBox|Пунктирная"})
        QVERIFY(answer(1, a));
    QTest::mouseClick(next(), Qt::LeftButton);
    // The button must be disabled again after the failure, which shows that the second set of
    // answers below is what enables it and not a leftover from the first.
    QCOMPARE(cell(1), QStringLiteral("2"));
    QVERIFY(!next()->isEnabled());
    for (const QString &a : {"Question1GroupBox|Пунктирная", "Question2GroupBox|Сплошная толстая",
                             "Question3GroupBox|Сплошная тонкая"})
        QVERIFY(answer(1, a));
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 2);
    QVERIFY(page(2)->isVisible());
    QVERIFY(!page(1)->isVisible());
    // Step 2 has to start empty. Its questions use the same object names as those of step 1, so
    // this also shows that nothing was carried over by name.
    QVERIFY(pageIsClear(2));
    QVERIFY(!next()->isEnabled());

    for (const QString &a :
         {"Question3GroupBox|Размерная линия", "Question1GroupBox|Линия невидимого контура",
          "Question2GroupBox|Линия видимого контура"})
        QVERIFY(answer(2, a));
    QTest::mouseClick(next(), Qt::LeftButton);
    QCOMPARE(int(form->CurrentStep), 3);
    QVERIFY(page(3)->isVisible());
    QVERIFY(!page(2)->isVisible());
    // Cells of finished steps keep their numbers: step 1 still shows its second attempt after step
    // 2 was solved at the first.
    QCOMPARE(cell(1), QStringLiteral("2"));
    QCOMPARE(cell(2), QStringLiteral("1"));
}

void TestChoicePages::straySenders_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("senderStep"); // the page of the stray sender; 0: no sender
    QTest::addColumn<QString>("sender");

    QTest::addRow("step 4 rule without a sender") << 4 << "Step4Click" << 0 << "";
    QTest::addRow("step 4 rule from a box of step 9")
        << 4 << "Step4Click" << 9 << "Answer1CheckBox";
    // Here the sender belongs to the right page but is a text field and not a list, so checking
    // the page alone would not be enough to reject it.
    QTest::addRow("step 5 rule from the fixed field") << 5 << "Step5Click" << 5 << "Cube3Edit";
    QTest::addRow("step 5 rule from a list of step 8")
        << 5 << "Step5Click" << 8 << "Answer1ComboBox";
    QTest::addRow("step 8 rule without a sender") << 8 << "Step8Click" << 0 << "";
    QTest::addRow("step 9 rule from a box of step 4")
        << 9 << "Step9Click" << 4 << "Answer2CheckBox";
    // The sender's name differs from those on step 10, but it is a radio button like the expected
    // ones, so its type alone does not give it away.
    QTest::addRow("step 10 rule from a button of step 1")
        << 10 << "StepAClick" << 1 << "Question1Answer1RadioButton";
    QTest::addRow("step 10 rule without a sender") << 10 << "StepAClick" << 0 << "";
}

void TestChoicePages::straySenders()
{
    QFETCH(int, step);
    QFETCH(QString, command);
    QFETCH(int, senderStep);
    QFETCH(QString, sender);

    QVERIFY(reachStep(step));
    // A step of 0 stands for a call without a sender. Otherwise the control is taken from its own
    // page, which need not be the page on screen.
    QObject *stray = senderStep ? control(senderStep, sender) : nullptr;
    QVERIFY(!senderStep || stray);
    // The command is found and runs, so true is expected even for a stray sender. What matters is
    // that the rule then leaves mask, button and page as they were, which the last three checks
    // confirm.
    QVERIFY(form->runCommand(command, stray));
    QVERIFY(form->command(command));
    form->command(command)->trigger(); // the catalogue's own sender, the action
    QCOMPARE(form->AnswerMask, 0u);
    QVERIFY(!next()->isEnabled());
    QVERIFY(pageIsClear(step));
}

void TestChoicePages::randomPupil_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<quint32>("seed");
    // Seven steps with two seeds give 14 rows. The seeds are fixed, so the same run of random
    // numbers comes back each time and a failing action can be found again by its number.
    for (int step : {1, 2, 4, 5, 8, 9, 10})
        for (quint32 seed : {1u, 2u})
            QTest::addRow("step %d seed %u", step, seed) << step << seed;
}

// A pupil clicking and typing at random anywhere on the page: nothing may crash, the mask
// always tells the answered items, and "Далее >" is enabled only on a complete page.
void TestChoicePages::randomPupil()
{
    QFETCH(int, step);
    QFETCH(quint32, seed);

    QVERIFY(reachStep(step));
    QRandomGenerator random(seed);
    QWidget *question = control(step, "QuestionGroupBox");
    QVERIFY(question);
    const QString scopeName = answerScope(step);
    // Set after the first wrong answer. Step 10 needs it, because from then on its button stays
    // enabled even with nothing chosen.
    bool failedOnce = false;

    // The state the page must show: the answered items as bits, by their numbers 1 upward.
    const auto expected = [&](bool &complete) {
        // The expected mask is worked out from the widgets alone and never from form->AnswerMask,
        // so the comparison sets the screen against the program's own record.
        quint32 mask = 0;
        complete = true;
        if (step == 1 || step == 2) {
            for (int q = 0; q < 3; ++q) {
                bool answered = false;
                for (const QRadioButton *b :
                     control(step, QuestionBoxes[q])->findChildren<QRadioButton *>())
                    answered |= b->isChecked();
                // An answered question sets the bit of its number less one: questions 1 and 3 give
                // 1 + 4 = 5, and the page is not complete because question 2 is missing.
                mask |= answered ? 1u << q : 0;
                complete &= answered;
            }
        } else if (step == 5 || step == 8) {
            const QStringList &lists = step == 5 ? CubeLists : ViewLists;
            for (int k = 0; k < lists.size(); ++k) {
                const bool picked = control<QComboBox>(step, lists[k])->currentIndex() >= 0;
                mask |= picked ? 1u << k : 0;
                complete &= picked;
            }
        } else {
            QWidget *scope = control(step, scopeName);
            // Steps 4, 9 and 10 have four, six and three buttons. For them each button has a bit
            // of its own, and the number that are on decides whether the page is complete.
            const int count = step == 4 ? 4 : step == 9 ? 6 : 3;
            int ticked = 0;
            for (int k = 1; k <= count; ++k) {
                const QString name = step == 10 ? QStringLiteral("Answer%1RadioButton").arg(k)
                                                : QStringLiteral("Answer%1CheckBox").arg(k);
                const bool on = scope->findChild<QAbstractButton *>(name)->isChecked();
                mask |= on ? 1u << (k - 1) : 0;
                ticked += on;
            }
            // Complete means exactly two ticks on step 4 and exactly three on step 9, so more is
            // as bad as fewer. Step 10 needs one choice, or none once it has failed.
            complete = step == 4   ? ticked == 2
                       : step == 9 ? ticked == 3
                                   : ticked == 1 || failedOnce;
        }
        return mask;
    };

    const Keys keys{Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Up,   Qt::Key_Down, Qt::Key_Left,
                    Qt::Key_Right,  Qt::Key_Space,   Qt::Key_Home, Qt::Key_End,  Qt::Key_PageDown,
                    Qt::Key_Escape, Qt::Key_Return,  Qt::Key_A};
    for (int action = 0; action < 400; ++action) {
        // The attempt number is remembered before the action. If it differs afterwards, the action
        // pressed the next button with a wrong answer.
        const int attempts = cell(step).toInt();
        // An open list takes the input before the rest of the window does, so it has to be served
        // first. Two of its four keys close it, which keeps the run from being stuck in it.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            const Keys popupKeys{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape};
            QTest::keyClick(popup, Qt::Key(popupKeys[random.bounded(int(popupKeys.size()))]));
        } else if (random.bounded(3) == 0) {
            // About a third of the actions outside a popup are key presses. When the focus has
            // left the page, the choice is between pressing the next button and a Tab from it, so
            // the run keeps being judged and can find its way back.
            QWidget *focused = QApplication::focusWidget();
            if (focused && page(step)->isAncestorOf(focused))
                QTest::keyClick(focused, Qt::Key(keys[random.bounded(int(keys.size()))]));
            else if (random.bounded(2) == 0)
                QTest::mouseClick(next(), Qt::LeftButton);
            else
                QTest::keyClick(next(), Qt::Key_Tab);
        } else {
            // Half the clicks aim at an answer control, the others land anywhere.
            QList<QWidget *> aims;
            // The targets are collected anew for each action because visibility changes. On the
            // page of steps 8 and 9 this filter also leaves out the controls of the hidden panel.
            for (QWidget *w : question->findChildren<QWidget *>())
                if (w->isVisible() &&
                    (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)))
                    aims << w;
            QWidget *target = nullptr;
            QPoint at;
            if (random.bounded(2) == 0 && !aims.isEmpty()) {
                target = aims[random.bounded(int(aims.size()))];
                at = QPoint(random.bounded(target->width()), random.bounded(target->height()));
            } else {
                const QPoint inBox(random.bounded(question->width()),
                                   random.bounded(question->height()));
                // childAt gives the deepest visible child at the point, or null on bare
                // background, in which case the box itself is clicked. The point is then
                // converted, since mouseClick expects it in the target's own coordinates.
                target = question->childAt(inBox);
                if (!target) target = question;
                at = target->mapFrom(question, inBox);
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        }
        if (form->CurrentStep != step)
            return; // a right answer left the page: the run of this page is over
        // A changed number without a change of step means a wrong answer. The page must have been
        // emptied in the same action, before the mask is compared below.
        if (cell(step).toInt() != attempts) {
            failedOnce = true;
            QVERIFY2(pageIsClear(step), qPrintable(QStringLiteral("action %1").arg(action)));
        }
        bool complete = false;
        const quint32 mask = expected(complete);
        QVERIFY2(form->AnswerMask == mask, qPrintable(QStringLiteral("action %1: mask %2, page %3")
                                                          .arg(action)
                                                          .arg(form->AnswerMask)
                                                          .arg(mask)));
        // On each step the button follows completeness exactly, in both directions. Step 10 leaves
        // this rule after its first failure, and from then on the button has to be enabled
        // whatever the page shows.
        if (step != 10 || !failedOnce)
            QVERIFY2(next()->isEnabled() == complete,
                     qPrintable(QStringLiteral("action %1").arg(action)));
        else
            QVERIFY(next()->isEnabled());
    }
}

TARVELO_TEST_MAIN(TestChoicePages)
#include "tst_choicePages.moc"
