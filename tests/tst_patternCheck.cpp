// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The check of the flat pattern where a pupil and a teacher see it: the check window through
// its widgets (picture, verdict, errors and their links, keyboard, screen readers) and the
// teacher's report read back from its PDF. With TARVELO_SHOTS set to a folder, the window
// and the report's page are saved there as PNG pictures to look at.

#include "tests/testSupport.h"

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "controls/announce.h"
#include "foldview/foldModel.h"
#include "foldview/foldPainter.h"
#include "foldview/foldView.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"
#include "lesson/stepTable.h"
#include "pattern/patternCheck.h"
#include "pattern/patternPicture.h"
#include "patternview/lineLegend.h"
#include "patternview/patternCheckView.h"
#include "patternview/patternCheckWindow.h"
#include "tests/tableDrawings.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

using namespace pattern;

namespace
{

// The key with two folds changed: one left out, one drawn as contour; and an extra line.
QList<Line> threeErrors()
{
    QList<Line> drawing;
    for (const Line &l : boxKey().lines) {
        if (l.from.y() == 3 && l.to.y() == 3 && l.kind == LineKind::Fold)
            continue; // the fold between the base and the upper wall
        const bool lower = l.from.y() == 15 && l.to.y() == 15 && l.kind == LineKind::Fold;
        drawing.append({l.from, l.to,
                        l.kind == LineKind::Fold && !lower ? LineKind::Fold : LineKind::Contour});
    }
    drawing.append({{6, 6}, {10, 6}, LineKind::Contour});
    return drawing;
}

QList<Line> keyDrawing()
{
    return boxKey().lines;
}

// How many of 60 points along from-to (widget pixels) are near `colour`.
int pointsOfColour(const QImage &image, QPointF from, QPointF to, const QColor &colour)
{
    int count = 0;
    for (int i = 1; i < 60; ++i) {
        const QColor c = image.pixelColor((from + (to - from) * (i / 60.0)).toPoint());
        count += qAbs(c.red() - colour.red()) < 70 && qAbs(c.green() - colour.green()) < 70 &&
                 qAbs(c.blue() - colour.blue()) < 70;
    }
    return count;
}

void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("TARVELO_SHOTS");
    if (!folder.isEmpty()) image.save(folder + QLatin1Char('/') + name);
}

} // namespace

class TestPatternCheck : public MainWindowTest
{
    Q_OBJECT

    // Draws `drawing` on the board of step 12 with the mouse, one drag a line.
    void drawOnBoard(const QList<Line> &drawing)
    {
        TFrame2 *board = w()->page<TFrame2>();
        QTRY_VERIFY(board->CellSize > 0);
        const int c = board->CellSize;
        for (const Line &l : drawing) {
            QTest::mouseClick(l.kind == LineKind::Fold ? board->ToolButton2 : board->ToolButton1,
                              Qt::LeftButton);
            QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, l.from * c + QPoint(1, 1));
            QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, l.to * c + QPoint(1, 1));
        }
    }

    // Presses Ctrl+R and hands the check window to `look`, which closes it.
    bool checkByShortcut(const std::function<void(PatternCheckWindow *)> &look)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *window = qobject_cast<PatternCheckWindow *>(QApplication::activeModalWidget());
            if (!window || seen) return;
            seen = true;
            look(window);
            window->reject();
        });
        poll.start();
        // After a window closed, the main window is active again before the key reaches it.
        if (!showActive(form)) return false;
        QTest::keyClick(form, Qt::Key_R, Qt::ControlModifier);
        return seen;
    }

private slots:
    void cleanup()
    {
        if (form)
            QVERIFY(closeMainWindow());
        else
            QVERIFY(noWindowLeft());
    }

    void windowShowsTheCheck_data();
    void windowShowsTheCheck();
    void windowLinksAndKeyboard();
    void reportShowsTheCheck_data();
    void reportShowsTheCheck();
    void reportDrawsLinesBeyondTheGridAndTheFold();
    void reportNumbersTheFoldAsItsMarks();
    void menuItemAndCommand();
    void checksOnTheBoardAndAfter();
    void noAnswerWhileDrawing();
    void tableDrawingsAsThePupilSeesThem_data();
    void tableDrawingsAsThePupilSeesThem();
    void errorLinkOpensTheHelpAtItsPart();
};

void TestPatternCheck::windowShowsTheCheck_data()
{
    QTest::addColumn<QList<Line>>("drawing");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("shot");
    QTest::addRow("the key") << keyDrawing() << VerdictRight << 0 << "window-key.png";
    QTest::addRow("three errors") << threeErrors() << VerdictErrors + "3 ошибки" << 3
                                  << "window-three-errors.png";
    QTest::addRow("an empty board") << QList<Line>() << VerdictNothing << 0 << "window-empty.png";
}

void TestPatternCheck::windowShowsTheCheck()
{
    QFETCH(QList<Line>, drawing);
    QFETCH(QString, verdict);
    QFETCH(int, errors);
    QFETCH(QString, shot);
    const PatternCheck check = checkPattern(drawing);
    PatternCheckWindow window;
    window.setCheck(check, 2);
    QVERIFY(showActive(&window));
    QCOMPARE(window.verdictLabel()->text(), verdict);
    QCOMPARE(window.checksLabel()->text(), QStringLiteral("Проверок на шаге 12: 2"));
    QCOMPARE(window.scoreLabel()->isVisible(), !check.empty);
    const QString listed = window.errorList()->toPlainText();
    for (const NamedError &e : check.errors)
        QVERIFY2(listed.contains(e.text), qPrintable(e.text));
    QCOMPARE(check.errors.size(), errors);
    // A screen reader hears the verdict and every error with the window.
    QVERIFY(window.accessibleDescription().startsWith(verdict));
    for (const NamedError &e : check.errors)
        QVERIFY(window.accessibleDescription().contains(e.text));
    QCOMPARE(QAccessible::queryAccessibleInterface(window.verdictLabel())->text(QAccessible::Name),
             verdict);

    // The picture: right lines black, the missing fold red, the fold drawn as contour blue,
    // the extra line orange.
    PatternCheckView *picture = window.picture();
    const QImage image = picture->grab().toImage();
    saveShot(window.grab().toImage(), shot);
    const auto points = [&](QPointF a, QPointF b, QColor c) {
        return pointsOfColour(image, picture->nodePosition(a), picture->nodePosition(b), c);
    };
    if (check.empty) {
        QCOMPARE(points(QPointF(1, 0), QPointF(17, 0), Qt::black), 0);
        return;
    }
    QVERIFY(points(QPointF(1, 0), QPointF(17, 0), Qt::black) > 50);
    const int red = points(QPointF(4, 3), QPointF(14, 3), markColour(StepMark::Missing));
    const int blue = points(QPointF(4, 15), QPointF(14, 15), markColour(StepMark::WrongKind));
    const int orange = points(QPointF(6, 6), QPointF(10, 6), markColour(StepMark::Extra));
    if (errors == 0) {
        QCOMPARE(red + blue + orange, 0);
    } else {
        QVERIFY2(red > 20, qPrintable(QString::number(red))); // a dashed line: dashes only
        QVERIFY(blue > 50);
        QVERIFY(orange > 50);
    }
}

void TestPatternCheck::windowLinksAndKeyboard()
{
    PatternCheckWindow window;
    window.setCheck(checkPattern(threeErrors()), 1);
    QVERIFY(showActive(&window));
    // The errors take the focus, so a screen reader starts there; Tab reaches each link and
    // Enter opens the help at the part that teaches it.
    QTRY_COMPARE(QApplication::focusWidget(), window.errorList());
    QStringList asked;
    connect(&window, &PatternCheckWindow::helpRequested, this,
            [&](const QString &page) { asked << page; });
    QTest::keyClick(window.errorList(), Qt::Key_Tab);
    QTest::keyClick(window.errorList(), Qt::Key_Return);
    QTest::keyClick(window.errorList(), Qt::Key_Tab);
    QTest::keyClick(window.errorList(), Qt::Key_Return);
    QCOMPARE(asked, (QStringList{"help12.htm#fold", "help12.htm#lines"}));

    // One line adds another view beside the check.
    auto *other = new QLabel(QStringLiteral("сгиб"));
    window.addView(other, QStringLiteral("Сложить"));
    QCOMPARE(window.tabs()->count(), 2);
    QCOMPARE(window.tabs()->tabText(1), QStringLiteral("Сложить"));
    QCOMPARE(other->window(), &window);

    // Esc closes the window.
    QTest::keyClick(window.errorList(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void TestPatternCheck::reportShowsTheCheck_data()
{
    QTest::addColumn<QList<Line>>("drawing");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shot");
    QTest::addRow("the key") << keyDrawing()
                             << QStringList{VerdictRight, "Оценка: 100 из 100",
                                            "Проверок на шаге 12: 3"}
                             << "report-key.png";
    QStringList three{VerdictErrors + "3 ошибки", "Оценка: 82 из 100", "Проверок на шаге 12: 3"};
    for (const NamedError &e : checkPattern(threeErrors()).errors)
        three << QStringLiteral("%1. ").arg(three.size() - 2) + e.text;
    QTest::addRow("three errors") << threeErrors() << three << "report-three-errors.png";
}

void TestPatternCheck::reportShowsTheCheck()
{
    QFETCH(QList<Line>, drawing);
    QFETCH(QStringList, texts);
    QFETCH(QString, shot);
    QTemporaryDir dir;
    LessonReport report;
    report.pupilName = QStringLiteral("Сидорова Аня");
    report.madeAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    for (int step = 1; step <= 12; ++step) {
        report.resultLines << QStringLiteral("Вопрос %1: 1").arg(step);
        report.helpUsed << false;
    }
    report.drawing = drawing;
    report.patternCheck = checkPattern(drawing);
    report.patternChecks = 3;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lessonReportPdf(report));
    }
    QVERIFY(
        QString::fromUtf8(runTool("pdfinfo", {pdf})).contains(QRegularExpression("Pages: +1\n")));
    const QString text = QString::fromUtf8(runTool("pdftotext", {pdf, "-"})).simplified();
    for (const QString &t : texts)
        QVERIFY2(text.contains(t), qPrintable(t));

    runTool("pdftoppm", {"-r", "127", "-png", pdf, dir.filePath("page")});
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    saveShot(page, shot);
    // 5 pixels a millimetre; the drawing at true size.
    const auto node = [](double col, double row) {
        return QPointF((ReportGridOrigin.x() + col * CellMillimetres) * 5.0,
                       (ReportGridOrigin.y() + row * CellMillimetres) * 5.0);
    };
    const int red = pointsOfColour(page, node(4, 3), node(14, 3), markColour(StepMark::Missing));
    const int blue =
        pointsOfColour(page, node(4, 15), node(14, 15), markColour(StepMark::WrongKind));
    const int black = pointsOfColour(page, node(1, 0), node(17, 0), Qt::black);
    QVERIFY(black > 50);
    if (texts.first() == VerdictRight)
        QCOMPARE(red + blue, 0);
    else
        QVERIFY2(red > 20 && blue > 50, qPrintable(QStringLiteral("%1 %2").arg(red).arg(blue)));
}

void TestPatternCheck::reportDrawsLinesBeyondTheGridAndTheFold()
{
    QTemporaryDir dir;
    LessonReport report;
    report.madeAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    // Right of the grid, left of it, and one far beyond.
    report.drawing = {{{18, 4}, {22, 4}, LineKind::Contour},
                      {{-3, 8}, {1, 8}, LineKind::Contour},
                      {{0, 0}, {30000, 0}, LineKind::Fold}};
    report.patternCheck = checkPattern(report.drawing);
    report.foldPicture = QImage(60, 40, QImage::Format_RGB32);
    report.foldPicture.fill(QColor(200, 0, 200));
    report.foldResult = QStringLiteral("Развёртка складывается в коробочку");
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lessonReportPdf(report));
    }
    const QString text = QString::fromUtf8(runTool("pdftotext", {pdf, "-"})).simplified();
    QVERIFY2(text.contains(QStringLiteral("уменьшена, есть линии за сеткой")), qPrintable(text));
    QVERIFY(text.contains(report.foldResult));
    QVERIFY(text.contains(QStringLiteral("Линии за пределами сетки: 3")));
    runTool("pdftoppm", {"-r", "127", "-png", pdf, dir.filePath("page")});
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    saveShot(page, QStringLiteral("report-beyond-grid.png"));
    // Columns -3 to 22 fill the drawing's 90 mm: 3.6 mm a cell, column -3 at its left.
    const double cell = ReportDrawingSide / 25;
    const auto node = [&](double col, double row) {
        return QPointF((ReportGridOrigin.x() + (col + 3) * cell) * 5.0,
                       (ReportGridOrigin.y() + row * cell) * 5.0);
    };
    const QColor orange = markColour(StepMark::Extra);
    QVERIFY(pointsOfColour(page, node(18, 4), node(22, 4), orange) > 50);
    QVERIFY(pointsOfColour(page, node(-3, 8), node(1, 8), orange) > 50);
    QCOMPARE(pointsOfColour(page, node(22.5, 4), node(24, 4), orange), 0);
    // The fold's picture in the bottom part.
    const QColor fold =
        page.pixelColor(QPointF((ReportMargin + 5) * 5.0, (ReportFoldTop + 5) * 5.0).toPoint());
    QVERIFY2(qAbs(fold.red() - 200) < 8 && fold.green() < 8 && qAbs(fold.blue() - 200) < 8,
             qPrintable(fold.name()));
}

void TestPatternCheck::reportNumbersTheFoldAsItsMarks()
{
    // Two faults of the fold: the report's text numbers them as its picture marks them.
    using namespace tableDrawings;
    const QList<Line> lines =
        linesOf(changed(keySteps(), {fold(4, 3, 14, 3), contour(1, 3, 1, 15)},
                        {contour(2, 3, 2, 15), contour(1, 3, 2, 3), contour(1, 15, 2, 15)}));
    const FoldModel fold = FoldModel::fromLines(lines);
    QVERIFY(fold.faults().size() >= 2);
    QTemporaryDir dir;
    LessonReport report;
    report.madeAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    report.drawing = lines;
    report.foldPicture = foldPicture(fold, FoldReportPictureSize);
    report.foldResult = fold.numberedResult();
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lessonReportPdf(report));
    }
    const QString text = QString::fromUtf8(runTool("pdftotext", {pdf, "-"})).simplified();
    for (qsizetype i = 0; i < std::min<qsizetype>(fold.faults().size(), FoldModel::ListedFaults);
         ++i)
        QVERIFY2(text.contains(QStringLiteral("%1. %2").arg(i + 1).arg(fold.faults()[i].text)),
                 qPrintable(text));
    runTool("pdftoppm", {"-r", "127", "-png", pdf, dir.filePath("page")});
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    saveShot(page, QStringLiteral("report-fold-numbered.png"));
}

void TestPatternCheck::menuItemAndCommand()
{
    QVERIFY(openMainWindow());
    // "Проверить развёртку" (Ctrl+R) right after "Сохранить отчёт...", bound to a command of
    // the catalogue; enabled on step 12 and on the results page only.
    const QList<QAction *> items = form->FileMainMenuItem->actions();
    const qsizetype report = items.indexOf(form->ReportMenuItem);
    QVERIFY(report >= 0 && report + 1 < items.size());
    QCOMPARE(items[report + 1], form->PatternMenuItem);
    QCOMPARE(form->PatternMenuItem->text(), QStringLiteral("Проверить развёртку"));
    QCOMPARE(form->PatternMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction *command = form->command(QStringLiteral("StepCCheckPattern"));
    QVERIFY(command);
    QCOMPARE(command->property("category").toString(), QStringLiteral("StepC"));
    QVERIFY(!form->PatternMenuItem->isEnabled());
    QVERIFY(reachStep(11));
    QVERIFY(!form->PatternMenuItem->isEnabled());
    // Run on a step without the board, the command does nothing and opens nothing.
    form->runCommand(QStringLiteral("StepCCheckPattern"));
    QCOMPARE(form->patternChecks(), 0);
    QVERIFY(reachStep(12));
    QVERIFY(form->PatternMenuItem->isEnabled());
    QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(form->CurrentStep, ResultsStep);
    QVERIFY(form->PatternMenuItem->isEnabled());
}

void TestPatternCheck::checksOnTheBoardAndAfter()
{
    QVERIFY(openMainWindow());
    QVERIFY(reachStep(12));
    // A first check of a drawing with three errors; the pupil mends it and checks again.
    drawOnBoard(threeErrors());
    QVERIFY(checkByShortcut([](PatternCheckWindow *window) {
        QCOMPARE(window->verdictLabel()->text(), VerdictErrors + "3 ошибки");
        QCOMPARE(window->checksLabel()->text(), QStringLiteral("Проверок на шаге 12: 1"));
    }));
    TFrame2 *board = w()->page<TFrame2>();
    const qint32 drawn = board->SegmentCount;
    QTest::mouseClick(board->ToolButton4, Qt::LeftButton); // the extra line taken back
    drawOnBoard({{{4, 3}, {14, 3}, LineKind::Fold}});      // the missing fold
    QCOMPARE(board->SegmentCount, drawn);
    QVERIFY(checkByShortcut([](PatternCheckWindow *window) {
        QCOMPARE(window->verdictLabel()->text(), VerdictErrors + "1 ошибка");
        QVERIFY(window->errorList()->toPlainText().contains("контурной линией"));
        QCOMPARE(window->checksLabel()->text(), QStringLiteral("Проверок на шаге 12: 2"));
    }));
    QCOMPARE(form->patternChecks(), 2);
    // The board is as the pupil left it, and "Далее >" leads on whatever the check found.
    QCOMPARE(board->SegmentCount, drawn);
    QVERIFY(w()->nextButton()->isEnabled());
    QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(form->CurrentStep, ResultsStep);
    // On the results page the teacher looks too; that is no check of the pupil's.
    QVERIFY(checkByShortcut([](PatternCheckWindow *window) {
        QCOMPARE(window->checksLabel()->text(), QStringLiteral("Проверок на шаге 12: 2"));
    }));
    QCOMPARE(form->patternChecks(), 2);
}

void TestPatternCheck::noAnswerWhileDrawing()
{
    QVERIFY(openMainWindow());
    QVERIFY(reachStep(12));
    // One line, the top edge of the pattern: the window shows that line and nothing of the
    // key, not even the legend's colour of a missing line.
    drawOnBoard({{{1, 0}, {17, 0}, LineKind::Contour}});
    const auto redPoints = [](const QImage &image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const QColor m = markColour(StepMark::Missing);
                red += qAbs(c.red() - m.red()) < 30 && qAbs(c.green() - m.green()) < 30 &&
                       qAbs(c.blue() - m.blue()) < 30;
            }
        return red;
    };
    QVERIFY(checkByShortcut([&](PatternCheckWindow *window) {
        const QImage image = window->picture()->grab().toImage();
        saveShot(window->grab().toImage(), QStringLiteral("window-one-line-step12.png"));
        QCOMPARE(redPoints(image), 0);
        const PatternCheckView *picture = window->picture();
        QVERIFY(pointsOfColour(image, picture->nodePosition(QPointF(1, 0)),
                               picture->nodePosition(QPointF(17, 0)),
                               markColour(StepMark::Extra)) > 50);
        for (const MarkedStep &m : picture->check().steps)
            QVERIFY(m.mark != StepMark::Missing);
        QVERIFY(!window->legend()->isShown(StepMark::Missing));
        QVERIFY(!window->legend()->accessibleDescription().contains(markName(StepMark::Missing)));
        QVERIFY(!window->errorList()->toPlainText().contains(u"верно"));
    }));
    // On the results page the drawing can no longer change: the missing lines may show.
    QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(form->CurrentStep, ResultsStep);
    QVERIFY(checkByShortcut([&](PatternCheckWindow *window) {
        saveShot(window->grab().toImage(), QStringLiteral("window-one-line-results.png"));
        QVERIFY(redPoints(window->picture()->grab().toImage()) > 100);
        QVERIFY(window->legend()->isShown(StepMark::Missing));
    }));
}

void TestPatternCheck::tableDrawingsAsThePupilSeesThem_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("grid");
    for (const tableDrawings::Named &d : tableDrawings::all())
        QTest::newRow(d.name) << d.lines << d.grid;
}

void TestPatternCheck::tableDrawingsAsThePupilSeesThem()
{
    // The check window on step 12 with its fold view, as the pupil sees them: no red line
    // in the check's picture, the fold's words those of its model, which agree with the check.
    QFETCH(QList<Line>, lines);
    QFETCH(int, grid);
    const PatternCheck check = checkPattern(lines, grid);
    PatternCheckWindow window;
    window.setCheck(check, 1, grid, PatternCheckWindow::Answer::Hidden);
    FoldModel model = FoldModel::fromLines(lines);
    model.noteCheck(check);
    auto *fold = new FoldView;
    fold->setModel(model);
    window.addView(fold, QStringLiteral("Сложить"));
    QVERIFY(showActive(&window));
    const QImage picture = window.picture()->grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    QCOMPARE(red, 0);
    QCOMPARE(window.verdictLabel()->text(), check.verdict);
    QCOMPARE(window.errorList()->accessibleName(),
             check.foldsButDiffers() ? QStringLiteral("Отличия развёртки от чертежа")
                                     : QStringLiteral("Ошибки развёртки"));
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    saveShot(window.grab().toImage(), QStringLiteral("table-%1-check.png").arg(name));
    window.tabs()->setCurrentWidget(fold);
    QTRY_COMPARE_WITH_TIMEOUT(fold->foldAngle(), FoldModel::FullFold,
                              FoldView::PlayMilliseconds * 5);
    QCOMPARE(fold->resultLabel()->text(), model.numberedResult());
    // The fold names what the check names: a box that closes is a pattern right or one that
    // folds but differs, and then the fold says how it differs in the check's words.
    QCOMPARE(model.verdict() == FoldVerdict::Closed, check.isRight() || check.foldsButDiffers());
    if (check.foldsButDiffers())
        for (const NamedError &e : check.errors)
            QVERIFY(fold->resultLabel()->text().contains(e.text));
    saveShot(window.grab().toImage(), QStringLiteral("table-%1-fold.png").arg(name));
}

void TestPatternCheck::errorLinkOpensTheHelpAtItsPart()
{
    QVERIFY(openMainWindow());
    QVERIFY(reachStep(12));
    drawOnBoard(keyDrawing() << Line{{6, 6}, {10, 6}, LineKind::Contour});
    QUrl shown;
    int scrolled = -1;
    QString caretAt, said;
    QVERIFY(checkByShortcut([&](PatternCheckWindow *window) {
        QCOMPARE(window->verdictLabel()->text(), VerdictErrors + "1 ошибка");
        QTimer::singleShot(200, this, [&] {
            shown = form->HelpForm->WebBrowser1->source();
            scrolled = form->HelpForm->WebBrowser1->verticalScrollBar()->value();
            caretAt = form->HelpForm->WebBrowser1->textCursor().block().text().trimmed();
            if (auto *area = form->HelpForm->findChild<AnnouncementArea *>())
                said = area->message();
            form->HelpForm->reject();
        });
        // Tab to the error's link, Enter follows it: the help window opens over the check.
        QTest::keyClick(window->errorList(), Qt::Key_Tab);
        QTest::keyClick(window->errorList(), Qt::Key_Return);
    }));
    QCOMPARE(shown.fileName(), QStringLiteral("help12.htm"));
    QVERIFY2(scrolled > 0, "the help page opens at the part on extra lines, not at its top");
    // The caret at that part, so that the arrows and a screen reader go on from there; the
    // part is said.
    QCOMPARE(caretAt, QStringLiteral("Лишние линии"));
    QCOMPARE(said, QStringLiteral("Раздел подсказки: Лишние линии"));
    // Help on the board is help on step 12: its cell turns red, as for "Подсказка", and stays
    // so on the results page, where the report reads it from.
    QCOMPARE(w()->cellColour(LastStep), TTheoryFrame::CellRed);
    QCOMPARE(w()->cellColour(LastStep - 1), TTheoryFrame::CellGreen);
    QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(form->CurrentStep, ResultsStep);
    QCOMPARE(w()->cellColour(LastStep), TTheoryFrame::CellRed);
}

TARVELO_TEST_MAIN(TestPatternCheck)
#include "tst_patternCheck.moc"
