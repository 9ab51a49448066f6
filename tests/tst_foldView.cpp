// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The fold view as a pupil uses it: it folds on its own when shown, the slider sets the
// fold, the arrow keys turn the view, and Esc reaches the window that holds it.

#include "testSupport.h"

#include "foldview/foldView.h"
#include "pattern/patternKey.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace
{

// A window holding the view, as the check window holds it.
struct Window {
    QDialog dialog;
    FoldView *view;

    explicit Window(const QList<pattern::Line> &lines) : view(new FoldView(lines, &dialog))
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(view);
        dialog.resize(640, 560);
    }
};

// Share of the pixels in the middle third of `image` that are not white.
double inkInMiddle(const QImage &image)
{
    int ink = 0;
    int all = 0;
    for (int y = image.height() / 3; y < 2 * image.height() / 3; y += 3) {
        for (int x = image.width() / 3; x < 2 * image.width() / 3; x += 3) {
            ++all;
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    return double(ink) / all;
}

} // namespace

class TestFoldView : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void foldsWhenShown();
    void keysTurnTheView_data();
    void keysTurnTheView();
    void dragTurnsTheView();
    void sliderSetsTheFold();
    void playAgain();
    void escapeClosesTheWindow();
    void keyboardReachesEverything();
    void resultIsRead();
    void picture();
};

void TestFoldView::cleanup()
{
    QVERIFY(noWindowLeft());
}

void TestFoldView::foldsWhenShown()
{
    Window window(pattern::boxKey().lines);
    QCOMPARE(window.view->foldAngle(), 0.0);
    QVERIFY(!window.view->isPlaying());
    QVERIFY(showActive(&window.dialog));
    QVERIFY(window.view->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(window.view->foldAngle(), 90.0, FoldView::PlayMilliseconds * 3);
    QVERIFY(!window.view->isPlaying());
    QCOMPARE(window.view->slider()->value(), 90);
}

void TestFoldView::keysTurnTheView_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qreal>("turn");
    QTest::addColumn<qreal>("tilt");
    const FoldCamera start;
    QTest::addRow("left") << int(Qt::Key_Left) << start.turn - FoldView::KeyTurn << start.tilt;
    QTest::addRow("right") << int(Qt::Key_Right) << start.turn + FoldView::KeyTurn << start.tilt;
    QTest::addRow("up") << int(Qt::Key_Up) << start.turn << start.tilt - FoldView::KeyTurn;
    QTest::addRow("down") << int(Qt::Key_Down) << start.turn << start.tilt + FoldView::KeyTurn;
}

void TestFoldView::keysTurnTheView()
{
    QFETCH(int, key);
    QFETCH(qreal, turn);
    QFETCH(qreal, tilt);
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    window.view->canvas()->setFocus();
    const QImage before = window.view->canvas()->grab().toImage();
    QTest::keyClick(window.view->canvas(), Qt::Key(key));
    QCOMPARE(window.view->camera().turn, turn);
    QCOMPARE(window.view->camera().tilt, tilt);
    window.view->setFoldAngle(90);
    QVERIFY(window.view->canvas()->grab().toImage() != before);
    // Home gives back the first view, whatever the keys did.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(window.view->canvas(), Qt::Key(key));
    QVERIFY(window.view->camera().tilt >= FoldCamera::MinTilt);
    QVERIFY(window.view->camera().tilt <= FoldCamera::MaxTilt);
    QTest::keyClick(window.view->canvas(), Qt::Key_Home);
    QCOMPARE(window.view->camera(), FoldCamera());
}

void TestFoldView::dragTurnsTheView()
{
    // Dragging to the right turns the box about the vertical, dragging down tilts it; the
    // tilt stops short of looking from the side.
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    QWidget *canvas = window.view->canvas();
    const QPointF from(canvas->width() / 2, canvas->height() / 2);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(40, 0), Qt::LeftButton);
    QCOMPARE(window.view->camera().turn, FoldCamera().turn + 20);
    QCOMPARE(window.view->camera().tilt, FoldCamera().tilt);
    send(QEvent::MouseMove, from + QPointF(40, 1000), Qt::LeftButton);
    QCOMPARE(window.view->camera().tilt, FoldCamera::MaxTilt);
    send(QEvent::MouseButtonRelease, from + QPointF(40, 1000), Qt::NoButton);
    // Moving without a button turns nothing.
    send(QEvent::MouseMove, from, Qt::NoButton);
    QCOMPARE(window.view->camera().turn, FoldCamera().turn + 20);
}

void TestFoldView::sliderSetsTheFold()
{
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    QVERIFY(window.view->isPlaying());
    window.view->slider()->setFocus();
    // Taking the slider stops the animation where the pupil puts it.
    QTest::keyClick(window.view->slider(), Qt::Key_Home);
    QVERIFY(!window.view->isPlaying());
    QCOMPARE(window.view->foldAngle(), 0.0);
    QTest::keyClick(window.view->slider(), Qt::Key_PageUp);
    QCOMPARE(window.view->foldAngle(), 15.0);
    QTest::keyClick(window.view->slider(), Qt::Key_Right);
    QCOMPARE(window.view->foldAngle(), 20.0);
    QTest::keyClick(window.view->slider(), Qt::Key_End);
    QCOMPARE(window.view->foldAngle(), 90.0);
    QVERIFY(!window.view->isPlaying());
}

void TestFoldView::playAgain()
{
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    window.view->setFoldAngle(90);
    QTest::mouseClick(window.view->playButton(), Qt::LeftButton);
    QVERIFY(window.view->isPlaying());
    QVERIFY(window.view->foldAngle() < 45);
    QTRY_COMPARE_WITH_TIMEOUT(window.view->foldAngle(), 90.0, FoldView::PlayMilliseconds * 3);
    // Space on the picture does the same.
    window.view->canvas()->setFocus();
    QTest::keyClick(window.view->canvas(), Qt::Key_Space);
    QVERIFY(window.view->isPlaying());
}

void TestFoldView::escapeClosesTheWindow()
{
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    for (QWidget *focus : {window.view->canvas(), static_cast<QWidget *>(window.view->slider())}) {
        if (!window.dialog.isVisible()) QVERIFY(showActive(&window.dialog));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY2(!window.dialog.isVisible(), focus->metaObject()->className());
        QCOMPARE(window.dialog.result(), int(QDialog::Rejected));
    }
}

void TestFoldView::keyboardReachesEverything()
{
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    window.view->canvas()->setFocus();
    const QList<QWidget *> expected{window.view->slider(), window.view->playButton(),
                                    window.view->resetButton(), window.view->resultLabel()};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The reset button by keyboard.
    window.view->setCamera({40, 10});
    window.view->resetButton()->setFocus();
    QTest::keyClick(window.view->resetButton(), Qt::Key_Space);
    QCOMPARE(window.view->camera(), FoldCamera());
}

void TestFoldView::resultIsRead()
{
    // The result is a label a screen reader reads by its text, numbered as the marks are,
    // and the picture describes itself by the same result.
    QList<pattern::Line> lines = pattern::boxKey().lines;
    lines.removeAll(pattern::Line{{14, 0}, {14, 18}, pattern::LineKind::Fold});
    lines << pattern::Line{{14, 0}, {14, 3}, pattern::LineKind::Fold}
          << pattern::Line{{14, 15}, {14, 18}, pattern::LineKind::Fold};
    Window window(lines);
    const QString text = window.view->resultLabel()->text();
    QVERIFY2(text.startsWith(u"Коробочка не закрылась.\n1. Правая стенка не сгибается"_qs),
             qPrintable(text));
    QVERIFY(window.view->resultLabel()->accessibleName().isEmpty()); // read from the text
    QCOMPARE(window.view->canvas()->accessibleDescription(), window.view->model().resultLine());
    window.view->setLines(pattern::boxKey().lines);
    QCOMPARE(window.view->resultLabel()->text(), u"Коробочка закрылась."_qs);
}

void TestFoldView::picture()
{
    // Flat, the pattern covers the middle of the picture; folded, the box stands smaller in
    // the same place; an empty board leaves it white.
    Window window(pattern::boxKey().lines);
    QVERIFY(showActive(&window.dialog));
    window.view->setFoldAngle(0);
    const QImage flat = window.view->canvas()->grab().toImage();
    window.view->setFoldAngle(90);
    const QImage folded = window.view->canvas()->grab().toImage();
    QVERIFY2(inkInMiddle(flat) > 0.95, qPrintable(QString::number(inkInMiddle(flat))));
    QVERIFY(inkInMiddle(folded) > 0.5);
    QVERIFY(flat != folded);
    window.view->setLines({});
    window.view->setFoldAngle(90);
    QCOMPARE(inkInMiddle(window.view->canvas()->grab().toImage()), 0.0);
}

TARVELO_TEST_MAIN(TestFoldView)
#include "tst_foldView.moc"
