// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The study pages of steps 7 and 11: passed on the first "Далее >", no help offered, the
// group box kept in the middle of the page, and the pictures and captions as drawn.

#include "app/MainFormUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "pages/Step7FrameUnit.h"
#include "pages/StepBFrameUnit.h"
#include "tests/testSupport.h"

#include <QApplication>

namespace
{
// True if some pixel of `widget` as drawn has `colour`.
bool drawsColour(QWidget *widget, const QColor &colour)
{
    // The widget is rendered with its children and one exact match is enough, so the blended edge
    // pixels of smoothed glyphs do no harm as long as some pixel has the full colour.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}
} // namespace

// Qt Test runs each slot once per row of its _data slot, with init before and cleanup after, so
// every row opens and closes its own main window.
class TestStudyPages : public MainWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passOnFirstNext_data();
    void passOnFirstNext();
    void groupBoxStaysCentred_data();
    void groupBoxStaysCentred();
    void pictures_data();
    void pictures();
    void captionColours_data();
    void captionColours();
    void quotedTexts_data();
    void quotedTexts();

private:
};

void TestStudyPages::init()
{
    QVERIFY(openMainWindow());
}

void TestStudyPages::cleanup()
{
    QVERIFY(closeMainWindow());
}

void TestStudyPages::passOnFirstNext_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nextPage");
    QTest::addRow("step 7, the views of a box")
        << 7 << QStringLiteral("Step7Frame") << QStringLiteral("Step89Frame");
    QTest::addRow("step 11, the safety rules")
        << 11 << QStringLiteral("StepBFrame") << QStringLiteral("StepCFrame");
}

void TestStudyPages::passOnFirstNext()
{
    QFETCH(int, step);
    QFETCH(QString, page);
    QFETCH(QString, nextPage);
    QVERIFY(reachStep(step));
    TTheoryFrame *workspace = form->TheoryFrame;
    QVERIFY(workspace->page(page)->isVisible());
    // The state on arrival: the cell is green and the next button open before anything is pressed.
    // The checks after the clicks compare against this same state.
    QVERIFY(workspace->nextButton()->isEnabled());
    QVERIFY(!workspace->helpButton()->isEnabled());
    QCOMPARE(workspace->cellColour(step), TTheoryFrame::CellGreen);
    QVERIFY(workspace->statusLabel(step)->text().isEmpty());

    // "Подсказка" cannot be pressed here: a click does nothing.
    QTest::mouseClick(workspace->helpButton(), Qt::LeftButton);
    // A disabled button ignores the click, so the colour must still hold and no dialog may be
    // open.
    QCOMPARE(workspace->cellColour(step), TTheoryFrame::CellGreen);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QTest::mouseClick(workspace->nextButton(), Qt::LeftButton);
    QCOMPARE(form->CurrentStep, step + 1);
    QVERIFY(!workspace->page(page)->isVisible());
    QVERIFY(workspace->page(nextPage)->isVisible());
    // Passed without an attempt number, and without help.
    QCOMPARE(workspace->statusPanel(step)->frameShadow(), QFrame::Sunken);
    QCOMPARE(workspace->cellColour(step), TTheoryFrame::CellGreen);
    QVERIFY(workspace->statusLabel(step)->text().isEmpty());
    // Asked after the move, so this is about the step just entered, 8 or 12: help is off there
    // too.
    QVERIFY(!workspace->helpButton()->isEnabled());
}

void TestStudyPages::groupBoxStaysCentred_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("groupBox");
    QTest::addRow("step 7") << 7 << QStringLiteral("TheoryGroupBox");
    QTest::addRow("step 11") << 11 << QStringLiteral("TechnologyGroupBox");
}

void TestStudyPages::groupBoxStaysCentred()
{
    QFETCH(int, step);
    QFETCH(QString, groupBox);
    QVERIFY(reachStep(step));
    // Rows carry no page name: step 7 is told apart and any other step is looked up on StepBFrame,
    // so a row for a third step needs this choice extended.
    QWidget *page = form->TheoryFrame->page(step == 7 ? QStringLiteral("Step7Frame")
                                                      : QStringLiteral("StepBFrame"));
    auto *box = page->findChild<QWidget *>(groupBox);
    QVERIFY(box);
    // Two sizes, so the box is seen to follow a resize and not just to start in the right place.
    for (const QSize windowSize : {QSize(1000, 700), QSize(1240, 900)}) {
        form->resize(windowSize);
        // A window system may apply a resize later, so the size is polled before positions are
        // read.
        QTRY_COMPARE(form->size(), windowSize);
        // Half of the spare width, rounded down: a page of 901 and a box of 600 give 150. A page
        // narrower than the box gives 0 instead of a negative position, which keeps the left edge
        // in view.
        QTRY_COMPARE(box->x(),
                     page->width() < box->width() ? 0 : (page->width() - box->width()) / 2);
        // Read once, without polling, so it relies on the layout having settled by the time x
        // matches.
        QCOMPARE(box->y(),
                 page->height() < box->height() ? 0 : (page->height() - box->height()) / 2);
        QVERIFY(page->width() >= box->width()); // the window is wide enough for the page
    }
}

void TestStudyPages::pictures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("keyed");
    QTest::addRow("box") << "Step7Frame"
                         << "LeftImage" << QSize(262, 160) << false;
    QTest::addRow("faces") << "Step7Frame"
                           << "RightImage" << QSize(352, 285) << false;
    QTest::addRow("arrow up") << "Step7Frame"
                              << "ArrowUpImage" << QSize(23, 39) << true;
    QTest::addRow("arrow right") << "Step7Frame"
                                 << "ArrowRightImage" << QSize(37, 22) << true;
    QTest::addRow("attention") << "StepBFrame"
                               << "AttentionImage" << QSize(184, 56) << true;
}

void TestStudyPages::pictures()
{
    QFETCH(QString, page);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(bool, keyed);
    auto *label = form->TheoryFrame->page(page)->findChild<QLabel *>(picture);
    QVERIFY(label);
    // At its natural size, and the control as large as the picture.
    QCOMPARE(label->pixmap().size(), size);
    // The pixmap counts its own pixels and the label counts layout units, so both checks against
    // one size hold together only at a pixel ratio of 1.
    QCOMPARE(label->size(), size);
    // Drawn on its panel, a keyed picture lets the panel show through its white
    // background; an opaque one covers the panel with its own white.
    QWidget *panel = label->parentWidget();
    // In the panel's coordinates, which is why the panel is grabbed and not the label.
    // bottomLeft() is still inside the label: at y = 10 and 39 high it gives row 48.
    const QPoint corner = label->geometry().bottomLeft();
    const QColor drawn = panel->grab().toImage().pixelColor(corner);
    // Hidden for the second grab, so the same point now shows what lies behind the picture.
    label->hide();
    const QColor panelAlone = panel->grab().toImage().pixelColor(corner);
    label->show();
    // On a white panel a keyed and an opaque picture would look the same at this point, and the
    // comparison below would tell nothing.
    QVERIFY(panelAlone != QColor(Qt::white));
    QCOMPARE(drawn, keyed ? panelAlone : QColor(Qt::white));
}

void TestStudyPages::captionColours_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addRow("views") << "Step7Frame"
                           << "ViewUpLabel" << QColor(Qt::red) << true;
    QTest::addRow("projections") << "Step7Frame"
                                 << "ViewRightLabel" << QColor(Qt::red) << true;
    QTest::addRow("legend") << "Step7Frame"
                            << "Label1" << QColor(Qt::black) << false;
    QTest::addRow("rules heading") << "StepBFrame"
                                   << "String0Label" << QColor(Qt::red) << true;
    QTest::addRow("rule 1") << "StepBFrame"
                            << "String1Label" << QColor(Qt::blue) << true;
    QTest::addRow("rule 4") << "StepBFrame"
                            << "String4Label" << QColor(Qt::blue) << true;
}

void TestStudyPages::captionColours()
{
    QFETCH(QString, page);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    auto *caption = form->TheoryFrame->page(page)->findChild<QLabel *>(label);
    QVERIFY(caption);
    QCOMPARE(caption->font().bold(), bold);
    // The text is drawn in its colour, and the label holds the whole text.
    QVERIFY(drawsColour(caption, colour));
    QVERIFY(caption->width() >= caption->sizeHint().width());
    // geometry() is in the parent's coordinates, so the parent's own rect is the right frame to
    // test it against.
    QVERIFY(caption->parentWidget()->rect().contains(caption->geometry()));
}

void TestStudyPages::quotedTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    // Plain literals in the rows become QStrings from UTF-8. The comparison is exact, so spelling,
    // spaces and full stops are part of what is expected.
    QTest::addColumn<QString>("text");
    QTest::addRow("step 7 caption") << "Step7Frame"
                                    << "TheoryGroupBox"
                                    << "Изучи чертеж и затем нажми кнопку \"Далее\"";
    QTest::addRow("views") << "Step7Frame"
                           << "Label1"
                           << "1 - спереди; 2 - сверху; 3 - слева;";
    QTest::addRow("views 2") << "Step7Frame"
                             << "Label2"
                             << "4 - справа; 5 - снизу; 6 - сзади";
    QTest::addRow("projections") << "Step7Frame"
                                 << "Label4"
                                 << "3, 4 - боковые; 5 - нижняя; 6 - задняя";
    QTest::addRow("rule 3 without its full stop")
        << "StepBFrame"
        << "String3Label"
        << "3 Заточку карандашей производить только точилкой";
    QTest::addRow("rule 4 as written") << "StepBFrame"
                                       << "String4Label"
                                       << "4. Не гразть карандаши";
}

void TestStudyPages::quotedTexts()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QObject *found = form->TheoryFrame->page(page)->findChild<QObject *>(control);
    QVERIFY(found);
    // A group box keeps its caption in title(), a label in text(). Anything that is not a group
    // box is taken for a label, so rows must name only these two kinds.
    if (auto *box = qobject_cast<QGroupBox *>(found))
        QCOMPARE(box->title(), text);
    else
        QCOMPARE(qobject_cast<QLabel *>(found)->text(), text);
}

// The include after this line is needed because the Q_OBJECT class lives in a .cpp: it supplies
// the meta-object code through which Qt Test finds the slots.
TARVELO_TEST_MAIN(TestStudyPages)
#include "tst_studyPages.moc"
