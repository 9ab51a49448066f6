// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The teacher's report: its file name, the PDF's text, fonts and drawing (read back with
// poppler-utils), safe saving and its failures, and the menu item through the real dialogs.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "board/ris_frame.h"
#include "files/cleanedText.h"
#include "foldview/foldPainter.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"
#include "pattern/patternKey.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Reads the page as text. With -layout, pdftotext keeps what stands side by side on the page in
// one line of text, which questionLines relies on; the last argument "-" sends the text to
// standard output, where runTool picks it up.
QString pdfText(const QString &pdfPath)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}));
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with the expected bytes fails in either case without a separate check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-digit step has a space before its colon, a two-digit step has none: "Вопрос 4 : 3" but
// "Вопрос 10: 12". The tests compare whole lines, so this spacing must stay that of the results
// page.
QString resultLine(int step, const QString &result)
{
    return (step < 10 ? QStringLiteral("Вопрос %1 : ") : QStringLiteral("Вопрос %1: ")).arg(step) +
           result;
}

// A report as the results page would give it: attempts per step, help on some steps.
LessonReport sampleReport(const QList<int> &helpSteps)
{
    LessonReport report;
    report.pupilName = QStringLiteral("Сидорова Аня");
    report.madeAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    for (int step = 1; step <= 12; ++step) {
        // Steps 7, 11 and 12 have no count of attempts and read "Пройден". The other nine get 1 +
        // step % 4 attempts, so their numbers differ: step 3 has 4, step 4 has 1, step 10 has 3.
        const bool counted = step != 7 && step != 11 && step != 12;
        report.resultLines << resultLine(step, counted ? QString::number(1 + step % 4)
                                                       : QStringLiteral("Пройден"));
        report.helpUsed << helpSteps.contains(step);
    }
    // The drawing is still empty here, so this is the check of an empty board. A test that sets a
    // drawing of its own has to replace the check as well, or the two no longer belong together.
    report.patternCheck = pattern::checkPattern(report.drawing);
    return report;
}

// The lines of pdftotext's output that begin with "Вопрос", white space at the ends removed.
QStringList questionLines(const QString &text)
{
    // The order of the page is kept and lines are neither sorted nor merged, so comparing the
    // result with a full list finds a missing, doubled or misplaced line. Trimming is needed
    // because the layout text carries the page's indents.
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QStringLiteral("Вопрос"))) lines << line.trimmed();
    return lines;
}

// Limits the size of files the process may write, as a full disk would, and ignores the
// signal that the kernel sends on reaching it. Root is held to the limit too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limit and the old handler are both kept for the destructor. The signal is
        // ignored before the limit is lowered, so at no moment can a write meet the new limit with
        // the old handler in place.
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary
        // user raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The reverse of the constructor's order: the limit goes back first, while the signal is
        // still ignored, and only then the old handler.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

// Plays a script against the modal windows as they open: the first action gets the first
// modal window, the next one the next window that opens, and so on.
void closeWindow(QWidget *modal)
{
    // A dialog is rejected, so that its exec() returns the cancelled result to the code that
    // opened it; another kind of modal window is simply closed.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// Must exist before the call that opens the first window, because that call returns only when its
// window has closed. The timer then fires inside the window's own event loop, finds the window
// there and hands it to the next action. An action has to end its window or open another,
// otherwise the blocked call does not return.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;
    explicit ModalScript(QList<Action> actions) : m_actions(std::move(actions))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(20);
    }
    // True once the last action has been handed out. Windows that opened beyond the script do not
    // show here, but their names or texts are in `seen`.
    bool done() const { return m_actions.isEmpty(); }
    QStringList seen; // object name, or a message box's text

private:
    void poll()
    {
        // A window stays active over many polls and must use up one action only, so the last one
        // handled is remembered. When a question over a dialog closes, the dialog is the active
        // window again and differs from the last one, so it counts as new and takes another
        // action. The guarded pointer turns null when its window is deleted, so a later window at
        // the same address is not taken for the old one.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last) return;
        m_last = modal;
        auto *box = qobject_cast<QMessageBox *>(modal);
        seen << (box ? box->text() : modal->objectName());
        // A window the script did not expect is closed, so that the test goes on to fail.
        Action action = m_actions.isEmpty() ? Action(closeWindow) : m_actions.takeFirst();
        // Run after this poll has returned: a window the action opens (a question from
        // the dialog) runs an event loop of its own, and Qt does not fire a timer again
        // while its handler is still running.
        QTimer::singleShot(0, this, [action, window = QPointer<QWidget>(modal)] {
            // The window may be gone by the time the queued call runs; the guarded pointer is null
            // then and the action is dropped.
            if (window) action(window);
        });
    }
    QList<Action> m_actions;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Types the name into the pupil's name dialog and accepts it with Return. For an empty name the
// loop sends nothing and Return alone goes out, which is how the tests save a report without a
// name.
ModalScript::Action typeName(const QString &name)
{
    return [name](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("PupilNameEdit"));
        QVERIFY(edit);
        for (const QChar c : name) // as typed; keyClicks knows Latin keys only
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Works on the widgets of Qt's own file dialog, whose line edit is called "fileNameEdit"; a native
// dialog has no such child and the check for it fails. The folder is set first, since the bare
// file name typed afterwards is taken relative to it. Return on the name of an existing file
// brings up the question about replacing it.
ModalScript::Action chooseFile(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        edit->setText(QFileInfo(path).fileName());
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Compares the button's whole text, so the caller gives it exactly as shown. The search ends with
// the click, because the click normally closes the window that owns the remaining buttons.
ModalScript::Action pressButton(const QString &text)
{
    return [text](QWidget *modal) {
        for (QPushButton *button : modal->findChildren<QPushButton *>())
            if (button->text() == text) {
                button->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
    };
}

ModalScript::Action closeIt()
{
    return closeWindow;
}
} // namespace

// Runs the report from its parts to the whole command. Tests of the first groups call the
// functions for the name, the PDF and the saving directly and read the results back with outside
// tools; the later ones finish a lesson in the real main window and save through the menu, with
// ModalScript answering the windows. Qt Test calls init and cleanup around each data row, so each
// row starts with a new main window and a new lesson.
class TestReport : public MainWindowTest
{
    Q_OBJECT

private:
    // The lesson to its results page: help opened on step 4 after two wrong answers, a
    // solid and a dash-dot-dot line drawn with the mouse on the board.
    void finishLesson()
    {
        // The checks in here return from this helper only, not from the test that called it, so
        // callers ask currentTestFailed() before they go on. The two failed answers make the later
        // right one the third attempt, which the results page shows as "Вопрос 4 : 3".
        QVERIFY(reachStep(4));
        form->failStep();
        form->failStep();
        QVERIFY(w()->helpButton()->isEnabled());
        {
            // The script stands before the click because the click returns only after the help
            // window has closed. Its own block ends the script's timer before the lesson goes on.
            ModalScript help({closeIt()});
            QTest::mouseClick(w()->helpButton(), Qt::LeftButton);
            QVERIFY(help.done());
        }
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QTRY_VERIFY(board->CellSize > 0); // known once the board has been painted
        const int cell = board->CellSize;
        // Nodes of the grid are multiples of the cell size. The first drag draws a contour six
        // cells long from (2, 3) to (8, 3); after the switch to the fold tool the second draws a
        // fold four cells long from (2, 5) to (2, 9).
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(2 * cell, 3 * cell));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(8 * cell, 3 * cell));
        QTest::mouseClick(board->ToolButton2, Qt::LeftButton);
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(2 * cell, 5 * cell));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(2 * cell, 9 * cell));
        QCOMPARE(board->SegmentCount, 2);
        form->ClickNextExecute(nullptr);
        QCOMPARE(form->CurrentStep, quint8(13));
    }

    // What saving a report must leave alone: the step, the result lines, the drawing and the
    // colours of the cells. The defaulted comparison takes in each field, so a field added here is
    // compared without further work, provided snapshot() fills it.
    struct LessonSnapshot {
        quint8 step;
        QStringList lines;
        QList<TSegment> drawing;
        QList<QColor> cells;
        bool operator==(const LessonSnapshot &) const = default;
    };
    LessonSnapshot snapshot() const
    {
        LessonSnapshot s{form->CurrentStep, {}, {}, {}};
        for (int k = 1; k <= 12; ++k) {
            s.lines << w()->page<TStepDFrame>()->line(k)->text();
            s.cells << w()->cellColour(k);
        }
        // Only the first SegmentCount entries belong to the drawing; entries behind them may hold
        // anything and must not enter the comparison.
        const TFrame2 *board = w()->page<TFrame2>();
        for (int i = 0; i < board->SegmentCount; ++i)
            s.drawing << board->Segments[i];
        return s;
    }

    // Runs "Сохранить отчёт..." from the menu item with a script for its windows.
    QStringList saveThroughMenu(QList<ModalScript::Action> actions)
    {
        // Made before the menu item is triggered, since trigger() returns only when the last
        // window of the command has closed.
        ModalScript script(std::move(actions));
        form->ReportMenuItem->trigger();
        // QVERIFY2 contains a plain `return;`, which does not compile in a function with a result,
        // hence the lambda around it. A failure is recorded and the windows seen are still
        // returned to the test.
        [&] { QVERIFY2(script.done(), qPrintable(script.seen.join(QLatin1String(" | ")))); }();
        return script.seen;
    }

private slots:
    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { QVERIFY(closeMainWindow()); }

    // --- the file name ---------------------------------------------------------------------

    void fileNameSafeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::addRow("plain") << "Иванов Петя, 6А"
                               << "Иванов Петя, 6А";
        QTest::addRow("empty") << ""
                               << "";
        // A separator becomes an underscore one for one, while the dots beside it stay: without a
        // slash they no longer lead out of the folder. The next row does the same for a backslash
        // and a colon, so "C:\" gives "C__".
        QTest::addRow("path separators") << "../../etc/passwd"
                                         << ".._.._etc_passwd";
        QTest::addRow("backslash") << "C:\\Windows\\x"
                                   << "C__Windows_x";
        QTest::addRow("refused elsewhere") << "a*b?c\"d<e>f|g"
                                           << "a_b_c_d_e_f_g";
        // Tab and new line separate words, so they turn into a space; the control characters of
        // the next two rows separate nothing and vanish without one.
        QTest::addRow("tab and new line") << "Петя\tИванов\nмл."
                                          << "Петя Иванов мл.";
        QTest::addRow("other controls") << QStringLiteral("Пе\u0007тя\u001b\u007f") << "Петя";
        QTest::addRow("direction override") << QStringLiteral("Петя\u202Efdp.exe") << "Петяfdp.exe";
        QTest::addRow("runs of spaces") << "  Петя    Иванов  "
                                        << "Петя Иванов";
        // A name of dots alone would mean the folder itself or its parent, so nothing is left of
        // it.
        QTest::addRow("dots only") << ".."
                                   << "";
        // The limit is 60 characters, not UTF-16 units. In the next row 59 letters and one emoji
        // make 60 characters in 61 units: the first emoji stays whole and the second is cut, so no
        // half of a surrogate pair remains.
        QTest::addRow("too long") << QString(70, QChar(u'Я')) << QString(60, QChar(u'Я'));
        QTest::addRow("long, a character beyond the first plane at the cut")
            << QString(59, QChar(u'a')) + QStringLiteral("\U0001F600\U0001F600")
            << QString(59, QChar(u'a')) + QStringLiteral("\U0001F600");
        QTest::addRow("lone surrogate")
            << QString(QChar(0xD83D)) + QStringLiteral("Петя") << "Петя";
    }
    void fileNameSafeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        // The leading colons reach the function under test; without them the name would mean this
        // slot, which is called the same.
        QCOMPARE(::fileNameSafeName(name), safe);
    }

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addRow("name") << "Петя Иванов"
                              << "Отчёт Петя Иванов 2026-03-05 09-07.pdf";
        // Without a name its space goes too, leaving one space between "Отчёт" and the date. A
        // name of spaces only is cleaned to nothing and gives the same result.
        QTest::addRow("no name") << ""
                                 << "Отчёт 2026-03-05 09-07.pdf";
        QTest::addRow("spaces only") << "   "
                                     << "Отчёт 2026-03-05 09-07.pdf";
        QTest::addRow("separators") << "5/А"
                                    << "Отчёт 5_А 2026-03-05 09-07.pdf";
    }
    void proposedFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // With 59 seconds past 9:07 the name must still say 09-07: the time is cut to the minute,
        // not rounded.
        const QString proposed =
            proposedReportFileName(name, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 59)));
        QCOMPARE(proposed, file);
        QVERIFY(!proposed.contains(QLatin1Char('/')));
    }

    // --- the PDF ---------------------------------------------------------------------------

    void pdfHoldsTheLessonAndMarksHelp_data()
    {
        QTest::addColumn<QList<int>>("helpSteps");
        QTest::addRow("no help") << QList<int>{};
        QTest::addRow("help on 4 and 10") << QList<int>{4, 10};
        QTest::addRow("help on the first and last question") << QList<int>{1, 10};
    }
    void pdfHoldsTheLessonAndMarksHelp()
    {
        QFETCH(QList<int>, helpSteps);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const LessonReport report = sampleReport(helpSteps);
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(writeFile(path, lessonReportPdf(report)));

        const QString text = pdfText(path);
        QVERIFY(text.contains(QStringLiteral("Отчёт об уроке черчения")));
        QVERIFY(text.contains(QStringLiteral("Ученик: Сидорова Аня")));
        QVERIFY(text.contains(QStringLiteral("Дата: 05.03.2026, время: 14:07")));
        // The topic may run over several lines on the page, so line breaks and runs of spaces are
        // made single spaces before the search.
        QVERIFY(text.simplified().contains(LessonTopic));
        QStringList expected;
        for (int step = 1; step <= 12; ++step)
            expected << report.resultLines[step - 1] +
                            (helpSteps.contains(step) ? QStringLiteral(" (подсказка)") : QString());
        // Comparing the whole list also shows that steps without help carry no mark and that the
        // twelve lines stand in order.
        QCOMPARE(questionLines(text), expected);
    }

    void totalsCountWrongAnswersAndHelp_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QList<int>>("helpSteps");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("withHelp");
        QStringList firstTime;
        for (int step = 1; step <= 12; ++step)
            firstTime << resultLine(step, step == 7 || step == 11 || step == 12
                                              ? QStringLiteral("Пройден")
                                              : QStringLiteral("1"));
        QTest::addRow("all right first time") << firstTime << QList<int>{} << 0 << 0;
        QStringList some = firstTime;
        // Wrong answers are the attempts less the last, right one. Step 3 with 4 attempts gives 3
        // and step 10 with 12 gives 11, 14 together. Reading only one digit of either number would
        // give another sum.
        some[2] = resultLine(3, QStringLiteral("4"));
        some[9] = resultLine(10, QStringLiteral("12"));
        QTest::addRow("two-digit attempt and two-digit step")
            << some << QList<int>{3, 10} << 3 + 11 << 2;
        // The sample's nine counted steps have step % 4 wrong answers each: 1 + 2 + 3 + 0 + 1 + 2
        // for steps 1 to 6 and 0 + 1 + 2 for steps 8 to 10, which makes 12. Steps reading
        // "Пройден" add nothing.
        QTest::addRow("sample lesson")
            << sampleReport({}).resultLines << QList<int>{1, 4, 10} << 12 << 3;
    }
    void totalsCountWrongAnswersAndHelp()
    {
        QFETCH(QStringList, results);
        QFETCH(QList<int>, helpSteps);
        QFETCH(int, wrong);
        QFETCH(int, withHelp);
        LessonReport report = sampleReport(helpSteps);
        report.resultLines = results;
        const ReportTotals totals = reportTotals(report);
        QCOMPARE(totals.wrongAnswers, wrong);
        QCOMPARE(totals.stepsWithHelp, withHelp);

        // On the page: right below the results lines, above the drawing.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(writeFile(path, lessonReportPdf(report)));
        const QString text = pdfText(path);
        // The order on the page is read from positions in the text. A text not found has position
        // -1, so once the first is known to be 0 or more, the chain of comparisons also proves
        // that the others were found.
        const qsizetype lastResult = text.indexOf(QStringLiteral("Вопрос 12"));
        const qsizetype wrongLine =
            text.indexOf(QStringLiteral("Неверных ответов всего: %1").arg(wrong));
        const qsizetype helpLine =
            text.indexOf(QStringLiteral("Шагов с подсказкой: %1").arg(withHelp));
        const qsizetype drawing = text.indexOf(QStringLiteral("Развёртка, начерченная"));
        QVERIFY2(lastResult >= 0 && wrongLine > lastResult && helpLine > wrongLine &&
                     drawing > helpLine,
                 qPrintable(text));
    }

    void pdfIsOneA4PageWithItsFontsEmbedded()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        LessonReport report = sampleReport({2});
        // Ё lies outside the unbroken run of Russian letters from А to я in Unicode, so it is a
        // letter that a font or its embedded part could lack while the others are there.
        report.pupilName = QStringLiteral("Ёжиков Юрий");
        QVERIFY(writeFile(path, lessonReportPdf(report)));

        const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

        // pdffonts: two heading lines, then one line per font whose fifth column from the
        // right end is "emb".
        const QStringList fonts = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {path}))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .mid(2);
        // With no fonts listed the loop below would check nothing and the test would pass.
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts) {
            // Columns are counted from the right because a font's type can be several words, such
            // as "CID TrueType", and shifts what follows. From the end stand the two numbers of
            // the object ID, then "uni", "sub" and "emb".
            const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY(columns.size() >= 6);
            QVERIFY2(columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(font));
        }
        QVERIFY(pdfText(path).contains(QStringLiteral("Ученик: Ёжиков Юрий")));
    }

    // The drawing, rendered at 5 pixels per millimetre: one cell of the board is 25 pixels.
    void drawingIsToScaleWithBothLineKinds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LessonReport report = sampleReport({});
        using pattern::LineKind;
        report.drawing = {
            {{2, 2}, {10, 2}, LineKind::Contour},    // thick, along a grid line
            {{2, 6}, {10, 6}, LineKind::Fold},       // dash-dot-dot, along a grid line
            {{14, 1}, {14, 9}, LineKind::Contour},   // thick, vertical
            {{16, 16}, {16, 16}, LineKind::Contour}, // no length: shows nothing
        };
        // Every line as drawn, in black: the check's colours are another test's (tst_pattern
        // reads them back); lines beyond the grid make the drawing smaller, so none here.
        pattern::PatternCheck asDrawn;
        // Built by hand in place of a real check: the steps of the drawing are all marked right,
        // which the page shows in black, so the grey levels below depend on the kind of line
        // alone.
        asDrawn.empty = false;
        for (const pattern::Step &step : pattern::normalise(report.drawing).steps)
            asDrawn.steps.append({step, pattern::StepMark::Right, false});
        report.patternCheck = asDrawn;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(writeFile(pdf, lessonReportPdf(report)));
        // 127 dots an inch are 5 pixels a millimetre, as an inch is 25.4 mm. An A4 page of 210 by
        // 297 mm thus becomes 1050 by 1485 pixels.
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("127"), QStringLiteral("-gray"),
                 QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
        const QImage page(dir.filePath(QStringLiteral("page-1.png")));
        // A4 at 5 pixels per millimetre; the tool rounds the height up.
        QCOMPARE(page.width(), 1050);
        QVERIFY(qAbs(page.height() - 1485) <= 1);

        const auto pixelOf = [](double col, double row) {
            // One cell of the board is 5 mm of the part (the task text of step 12 says so).
            return QPoint(qRound((ReportGridOrigin.x() + col * 5.0) * 5.0),
                          qRound((ReportGridOrigin.y() + row * 5.0) * 5.0));
        };
        const auto grey = [&](double col, double row) {
            return qGray(page.pixel(pixelOf(col, row)));
        };
        // The limit of 80 parts drawn lines from the grid: the grid's lines are required below to
        // be lighter than that. So a point on a grid line just past the end of a drawn line counts
        // as not black.
        const auto black = [&](double col, double row) { return grey(col, row) < 80; };

        // Thick lines: black along their length, up to their nodes and not beyond.
        for (double col = 2.1; col < 10.0; col += 0.25)
            QVERIFY2(black(col, 2), qPrintable(QString::number(col)));
        // Half a cell, 12.5 pixels, beyond either end: far enough that the line's own thickness
        // does not reach there.
        QVERIFY(!black(10.5, 2));
        QVERIFY(!black(1.5, 2));
        for (double row = 1.1; row < 9.0; row += 0.25)
            QVERIFY2(black(14, row), qPrintable(QString::number(row)));
        QVERIFY(!black(14, 9.5));
        QVERIFY(!black(16, 16));

        // The thick line is 3 pixels across (0.6 mm); the dash-dot-dot line is thinner and
        // broken: black at its dashes, white paper in its gaps, also over the grid line.
        const auto across = [&](double col, double row) {
            // Counts the dark pixels in a column of 11 centred on the point, which is the
            // thickness of a horizontal line there.
            int dark = 0;
            const QPoint centre = pixelOf(col, row);
            for (int dy = -5; dy <= 5; ++dy)
                dark += qGray(page.pixel(centre + QPoint(0, dy))) < 128;
            return dark;
        };
        QVERIFY(across(6, 2) >= 3);
        int dark = 0;
        int paper = 0;
        int widest = 0;
        const QPoint start = pixelOf(2, 6);
        const QPoint end = pixelOf(10, 6);
        // Two pixels at either end are left out. Eight cells are 200 pixels, so 196 remain, of
        // which more than 98 must be dark and more than 19 plain paper. Paper means above 240,
        // while a grid line is below 235, so a grid line showing through the gaps would not count
        // as paper.
        for (int x = start.x() + 2; x < end.x() - 2; ++x) {
            const int g = qGray(page.pixel(x, start.y()));
            dark += g < 128;
            paper += g > 240;
            int column = 0;
            for (int dy = -5; dy <= 5; ++dy)
                column += qGray(page.pixel(x, start.y() + dy)) < 128;
            // The widest place of the broken line must still be narrower than the thick one. The
            // scan also crosses the vertical grid lines, so these must stay lighter than 128, or
            // their whole column of 11 would count.
            widest = qMax(widest, column);
        }
        const int length = end.x() - start.x() - 4;
        QVERIFY2(
            dark > length / 2 && paper > length / 10,
            qPrintable(QStringLiteral("%1 dark, %2 paper of %3").arg(dark).arg(paper).arg(length)));
        QVERIFY(widest < across(6, 2));

        // The grid: 19 lines each way, 5 mm apart, lighter than the lines and darker than
        // the paper; none beyond the 18th cell.
        for (int k = 0; k <= 18; ++k) {
            // Row and column 12.5 run through the middle of cells and clear of the lines drawn
            // above, so only the grid can darken these points.
            QVERIFY2(grey(k, 12.5) < 235 && grey(k, 12.5) > 80, qPrintable(QString::number(k)));
            QVERIFY2(grey(12.5, k) < 235 && grey(12.5, k) > 80, qPrintable(QString::number(k)));
        }
        QVERIFY(grey(12.5, 12.5) > 240);
        QVERIFY(grey(19, 12.5) > 240);
    }

    // --- saving ----------------------------------------------------------------------------

    void savingWritesAndReplacesWholeFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        const QByteArray first = lessonReportPdf(sampleReport({}));
        // An empty string means that the file was saved; otherwise the result is the message for
        // the teacher.
        QCOMPARE(saveReportFile(first, path), QString());
        QCOMPARE(readFile(path), first);
        // Help on step 3 makes this report differ from the first, so reading it back proves that
        // the file was really replaced.
        const QByteArray second = lessonReportPdf(sampleReport({3}));
        QCOMPARE(saveReportFile(second, path), QString());
        QCOMPARE(readFile(path), second);
        // Hidden files are listed as well, so that a temporary file left by the saving would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Отчёт.pdf")});
    }

    // The teacher chose the name and confirmed its replacing: a link there is replaced by
    // the report, never followed to the file it points at.
    void aLinkAtTheChosenNameIsReplacedNotFollowed()
    {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("own.txt"));
        QVERIFY(writeFile(victim, "the teacher's own file"));
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        QCOMPARE(
            ::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()),
            0);
        const QByteArray pdf = lessonReportPdf(sampleReport({}));
        QCOMPARE(saveReportFile(pdf, path), QString());
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readFile(path), pdf);
        QCOMPARE(readFile(victim), QByteArray("the teacher's own file"));
    }

    void failedSaveLeavesTheOldFileAndNoDebris_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addRow("folder missing") << "missing";
        QTest::addRow("name taken by a folder") << "folder";
        QTest::addRow("disk full while writing") << "full";
        QTest::addRow("name too long") << "long";
        QTest::addRow("folder read-only") << "readonly";
    }
    void failedSaveLeavesTheOldFileAndNoDebris()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString old = dir.filePath(QStringLiteral("Отчёт.pdf"));
        QVERIFY(writeFile(old, "the report saved before"));
        QString path = old;
        // Optional, because one row alone needs the limit and it has to end before the test does.
        std::optional<FileSizeLimit> limit;
        if (failure == "missing") {
            path = dir.filePath(QStringLiteral("нет такой папки/Отчёт.pdf"));
        } else if (failure == "folder") {
            path = dir.filePath(QStringLiteral("Папка.pdf"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Папка.pdf")));
        } else if (failure == "full") {
            // The limit holds for the whole test process, and 2000 bytes are fewer than a report
            // with its embedded fonts takes. The old report has been written before this point.
            limit.emplace(2000);
            QVERIFY(limit->ok());
        } else if (failure == "long") {
            // 200 Cyrillic letters are 400 bytes in UTF-8, beyond the 255 bytes that common Linux
            // file systems allow for one name.
            path = dir.filePath(QString(200, QChar(u'Я')) + QStringLiteral(".pdf"));
        } else if (failure == "readonly") {
            if (geteuid() == 0)
                QSKIP("root writes into a read-only folder; the other rows fail as root");
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        // Listed after the row has made its preparations, so a folder made for it belongs to the
        // expected state and only traces of the saving show as a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

        const QString message = saveReportFile(lessonReportPdf(sampleReport({})), path);
        // Both are undone before the first check, since a failing check leaves the test at once.
        // The output of the test must not meet the size limit, and the temporary folder has to be
        // writable to be removed.
        limit.reset();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY(message.startsWith(QStringLiteral("Отчёт не сохранён")));
        QCOMPARE(readFile(old), QByteArray("the report saved before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void printedNameHasNoControlCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::addRow("direction override")
            << QStringLiteral("Петя\u202Efdp.exe") << QStringLiteral("Петяfdp.exe");
        QTest::addRow("isolates and marks")
            << QStringLiteral("\u2067Аня\u2069 \u200FКим") << QStringLiteral("Аня Ким");
        // Only the escape character itself is dropped. The "[31m" behind it is ordinary text and
        // stays, while tab and new line become spaces.
        QTest::addRow("controls, tab and new line")
            << QStringLiteral("Пе\u0007тя\tИванов\n\u001b[31mмл.")
            << QStringLiteral("Петя Иванов [31mмл.");
    }
    void printedNameHasNoControlCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(cleanedText(name), printed);
        QTemporaryDir dir;
        LessonReport report = sampleReport({});
        report.pupilName = name;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(writeFile(path, lessonReportPdf(report)));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Ученик: ") + printed), qPrintable(text.left(300)));
    }

    void aReplacedReportKeepsItsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addRow("read-only") << 0444;
        QTest::addRow("owner and group") << 0640;
        QTest::addRow("owner alone") << 0600;
    }
    void aReplacedReportKeepsItsPermissions()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        QVERIFY(writeFile(path, "the report saved before"));
        // Set explicitly after writing, because the mode of a new file depends on the umask of the
        // process.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (geteuid() != 0 && !(mode & 0200)) QSKIP("only root replaces a read-only report");
        QCOMPARE(saveReportFile(lessonReportPdf(sampleReport({})), path), QString());
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask keeps the permission bits, with set-user, set-group and sticky, and removes the
        // bits for the type of file that st_mode also holds.
        QCOMPARE(int(status.st_mode & 07777), mode);
        QVERIFY(readFile(path).startsWith("%PDF"));
    }

    // A lab image's file-size limit, in a child process as the program meets it: with the
    // program's start-up settings the save fails with the message and the old report stays;
    // with the signal at its default the kernel ends the process, lesson and all.
    void fileSizeLimitOnSave_data()
    {
        QTest::addColumn<bool>("programStartUp");
        QTest::addRow("with the program's start-up") << true;
        QTest::addRow("signal at its default (the fault)") << false;
    }
    void fileSizeLimitOnSave()
    {
        QFETCH(bool, programStartUp);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        QVERIFY(writeFile(path, "the report saved before"));
        // Made in the parent before the fork, so the child has only the saving to do and the limit
        // meets nothing but the report's file.
        const QByteArray pdf = lessonReportPdf(sampleReport({}));
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(channel[0]);
            // A child inherits the handling of signals, so it is set to the default first. Only
            // then does the row decide: setUpProcess() changes it, or the default stays.
            std::signal(SIGXFSZ, SIG_DFL);
            if (programStartUp) setUpProcess();
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            // The child leaves through _exit in all its branches. An ordinary exit or return would
            // run the parent's clean-up in the child too, such as removing the shared temporary
            // folder. The codes 3 and 4 tell a limit that could not be set from a message that was
            // not sent.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
            const QByteArray message = saveReportFile(pdf, path).toUtf8();
            // The message goes back through the pipe (a pipe is no file: not limited).
            const bool sent =
                ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
            ::_exit(sent ? 0 : 4);
        }
        ::close(channel[1]);
        QByteArray message;
        char buffer[4096];
        // Reads until the end of the pipe, which comes only when no writing end is open; that is
        // why the parent has closed its own. Reading comes before waiting, so a child with a long
        // message cannot hang on a full pipe.
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, got);
        ::close(channel[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        if (programStartUp) {
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                     qPrintable(QString::number(status)));
            const QString text = QString::fromUtf8(message);
            QVERIFY2(text.startsWith(QStringLiteral("Отчёт не сохранён")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("диск заполнен")));
        } else {
            // WIFSIGNALED tells an end by a signal from an exit with a code. The checks after this
            // branch hold for both rows: even a child killed while writing leaves the old report
            // whole and no other file name in the folder.
            QVERIFY(WIFSIGNALED(status));
            QCOMPARE(WTERMSIG(status), SIGXFSZ);
        }
        QCOMPARE(readFile(path), QByteArray("the report saved before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Отчёт.pdf")});
    }

    // The program itself ignores the signal from its first moment on.
    void theProgramIgnoresTheFileSizeSignal()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program start on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QDir::current().absoluteFilePath(QStringLiteral("tarvelo")), {});
        QVERIFY(program.waitForStarted());
        // A failing check returns from the test at once; the guard then still ends the program and
        // waits for it.
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        // Reads the kernel's own record of the process. SigIgn is a hexadecimal mask in which
        // signal n is bit n - 1: where SIGXFSZ is 25, as on x86 Linux, that is bit 24, the mask
        // 1000000. A file that cannot be opened counts as not ignored.
        const auto ignored = [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
            if (!status.open(QIODevice::ReadOnly)) return false;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("SigIgn:"))
                    return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) &
                            1) != 0;
            return false;
        };
        // Asked again until it holds, because waitForStarted() can return before the program has
        // run any of its own start-up code.
        QTRY_VERIFY_WITH_TIMEOUT(ignored(), 20000);
    }

    // --- the menu item ---------------------------------------------------------------------

    void menuItemStandsAfterStartWithCtrlS()
    {
        const QList<QAction *> items = form->FileMainMenuItem->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0], form->StartMenuItem);
        QCOMPARE(items[1], form->ReportMenuItem);
        QCOMPARE(items[1]->objectName(), QStringLiteral("ReportMenuItem"));
        QCOMPARE(items[1]->text(), QStringLiteral("Сохранить отчёт..."));
        QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(items[2], form->PatternMenuItem); // "Проверить развёртку"
        QVERIFY(items[3]->isSeparator());
        QCOMPARE(items[4], form->ExitMenuItem);
    }

    void menuItemEnabledOnlyOnTheResultsPage_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("introduction") << 0 << false << false;
        QTest::addRow("step 1") << 1 << false << false;
        QTest::addRow("board") << 12 << false << false;
        QTest::addRow("results") << 13 << false << true;
        QTest::addRow("restarted from the results") << 13 << true << false;
    }
    void menuItemEnabledOnlyOnTheResultsPage()
    {
        QFETCH(int, step);
        QFETCH(bool, restart);
        QFETCH(bool, enabled);
        // Starting leads from the introduction to step 1, and passing steps leads on to the board
        // at most. The board is left with "Далее >" instead, so for 13 the loop stops at 12 and
        // the line after it makes the last move.
        if (step > 0) form->StartExecute(nullptr);
        while (form->CurrentStep < step && form->CurrentStep < 12)
            form->passStep();
        if (step == 13) form->ClickNextExecute(nullptr);
        QCOMPARE(int(form->CurrentStep), step);
        if (restart) form->StartMenuItem->trigger();
        QCOMPARE(form->ReportMenuItem->isEnabled(), enabled);

        // Ctrl+S asks for the name only where the item is enabled. The dialog runs and is
        // closed within the key press.
        ModalScript script({closeIt()});
        // A shortcut reaches only an active window. Without this wait the rows that expect no
        // dialog could pass merely because the key was lost.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(script.seen,
                 enabled ? QStringList{QStringLiteral("PupilNameDialog")} : QStringList{});
    }

    // --- the whole command through its windows ---------------------------------------------

    void savingFromTheResultsPage()
    {
        finishLesson();
        // A failed check inside finishLesson() ends only that helper; without this line the test
        // would go on with a lesson that never reached its results.
        if (QTest::currentTestFailed()) return;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Отчёт Пети.pdf"));
        const LessonSnapshot before = snapshot();
        saveThroughMenu({typeName(QStringLiteral("Петя Иванов")), chooseFile(path)});
        QCOMPARE(snapshot(), before);

        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Ученик: Петя Иванов")), qPrintable(text));
        QStringList expected = before.lines;
        // Index 3 is step 4, the one on which help was opened. The page itself carries no such
        // mark, so it is added to the expected line only for the report.
        expected[3] += QStringLiteral(" (подсказка)");
        QCOMPARE(questionLines(text), expected);
        QCOMPARE(expected[3], QStringLiteral("Вопрос 4 : 3 (подсказка)"));
    }

    void theSaveDialogProposesTheNameInTheDocumentsFolder()
    {
        finishLesson();
        if (QTest::currentTestFailed()) return;
        QString directory;
        QString file;
        saveThroughMenu(
            {typeName(QStringLiteral("Оля/Коля")), [&](QWidget *modal) {
                 auto *dialog = qobject_cast<QFileDialog *>(modal);
                 QVERIFY(dialog);
                 directory = dialog->directory().absolutePath();
                 file = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
                 dialog->reject();
             }});
        // If the system names a documents folder that does not exist, the dialog is expected to
        // open in the home folder.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(directory,
                 QFileInfo(documents).isDir() ? QDir(documents).absolutePath() : QDir::homePath());
        // Only the date is compared. The time stands after it in the name, but a minute may pass
        // between the proposal and this line.
        const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(file.startsWith(QStringLiteral("Отчёт Оля_Коля %1 ").arg(when)), qPrintable(file));
        QVERIFY(file.endsWith(QStringLiteral(".pdf")));
    }

    void cancellingWritesNothing_data()
    {
        QTest::addColumn<bool>("atName");
        QTest::addRow("at the name") << true;
        QTest::addRow("at the file") << false;
    }
    void cancellingWritesNothing()
    {
        QFETCH(bool, atName);
        finishLesson();
        if (QTest::currentTestFailed()) return;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList seen =
            atName ? saveThroughMenu({closeIt()})
                   : saveThroughMenu({typeName(QStringLiteral("Петя")), closeIt()});
        // The count shows that cancelling ends the command quietly: after the cancelled window no
        // message and no further question came up.
        QCOMPARE(seen.size(), atName ? 1 : 2);
        // Nothing further opened, nothing was written.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void anExistingFileIsReplacedOnlyWhenConfirmed()
    {
        finishLesson();
        if (QTest::currentTestFailed()) return;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        QVERIFY(writeFile(path, "an older report"));

        // "Отмена" in the question keeps the dialog open; it is then cancelled.
        QStringList seen = saveThroughMenu({typeName(QString()), chooseFile(path),
                                            pressButton(QStringLiteral("Отмена")), closeIt()});
        // Four, though only three windows differ: the name, the file dialog, the question, and the
        // file dialog once more when the question has closed and it is active again.
        QCOMPARE(seen.size(), 4);
        QVERIFY2(seen[2].contains(QStringLiteral("«Отчёт.pdf» уже есть")), qPrintable(seen[2]));
        QCOMPARE(readFile(path), QByteArray("an older report"));

        seen = saveThroughMenu(
            {typeName(QString()), chooseFile(path), pressButton(QStringLiteral("Заменить"))});
        QVERIFY(readFile(path).startsWith("%PDF-"));
        // An empty name is printed as a dash, so the line for the pupil is never left blank.
        QVERIFY(pdfText(path).contains(QStringLiteral("Ученик: —")));
    }

    void aFailedSaveSaysSoAndTheNextAttemptWorks()
    {
        finishLesson();
        if (QTest::currentTestFailed()) return;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const LessonSnapshot before = snapshot();
        const QString missing = dir.filePath(QStringLiteral("нет/Отчёт.pdf"));
        // The dialog cannot enter a folder that does not exist: the folder is removed
        // between the choice and the writing, as a pulled-out memory stick would be.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("нет")));
        QString message;
        saveThroughMenu({typeName(QStringLiteral("Петя")),
                         [&](QWidget *modal) {
                             chooseFile(missing)(modal);
                             // Still in time: the action runs inside the event loop of the dialog,
                             // whose exec() can return to the command only after this function has
                             // ended. The folder is therefore gone before the writing begins.
                             QDir(dir.filePath(QStringLiteral("нет"))).removeRecursively();
                         },
                         [&](QWidget *box) {
                             message = qobject_cast<QMessageBox *>(box)->text();
                             closeIt()(box);
                         }});
        QVERIFY2(message.contains(QDir::toNativeSeparators(missing)), qPrintable(message));
        QVERIFY(message.startsWith(QStringLiteral("Отчёт не сохранён")));
        QCOMPARE(snapshot(), before);
        // A failed save leaves the lesson on its results page with the item enabled, so the
        // teacher can choose another place; the second save below does so.
        QVERIFY(form->ReportMenuItem->isEnabled());

        const QString good = dir.filePath(QStringLiteral("Отчёт.pdf"));
        saveThroughMenu({typeName(QStringLiteral("Петя")), chooseFile(good)});
        QVERIFY(pdfText(good).contains(QStringLiteral("Ученик: Петя")));
        QCOMPARE(snapshot(), before);
    }

    // The drawing is checked once, as the lesson ends; the results page, the report and its
    // saving all show that one check.
    void theLessonEndChecksTheDrawingOnce()
    {
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QTRY_VERIFY(board->CellSize > 0);
        const int cell = board->CellSize;
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(2 * cell, 3 * cell));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(8 * cell, 3 * cell));
        // Taken just before the lesson ends, so only the growth from here counts and checks made
        // earlier in the process do not matter.
        const int before = pattern::checksMade();
        form->ClickNextExecute(nullptr);
        QCOMPARE(form->CurrentStep, ResultsStep);
        QCOMPARE(pattern::checksMade(), before + 1);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        saveThroughMenu({typeName(QStringLiteral("Петя")), chooseFile(path)});
        QCOMPARE(pattern::checksMade(), before + 1);
        // The test's own check for the expected verdict comes after the last comparison of the
        // counter, so it cannot disturb the count.
        const QString verdict = pattern::checkPattern(board->lines()).verdict;
        QVERIFY2(pdfText(path).simplified().contains(verdict), qPrintable(verdict));
    }

    void reportSaysHowTheDrawingFolds_data()
    {
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("result");
        QTest::addRow("two lines") << false << u"Линии не замыкают ни одной части развёртки"_qs;
        QTest::addRow("the key") << true << u"Коробочка закрылась."_qs;
    }

    void reportSaysHowTheDrawingFolds()
    {
        // The pupil's own drawing folded, in one line and a picture beside it.
        QFETCH(bool, key);
        QFETCH(QString, result);
        finishLesson();
        if (QTest::currentTestFailed()) return;
        TFrame2 *board = w()->page<TFrame2>();
        if (key) {
            // The key replaces the two lines when the results page is already showing. The report
            // must still say that the box closes, so the folding has to follow the board as it
            // stands at the saving, not as it stood at the end of the lesson.
            board->SegmentCount = 0;
            for (const pattern::Line &line : pattern::boxKey().lines) {
                board->Segments[board->SegmentCount++] =
                    TSegment{line.from.x(), line.from.y(), line.to.x(), line.to.y(),
                             line.kind == pattern::LineKind::Fold};
            }
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Отчёт.pdf"));
        saveThroughMenu({typeName(QStringLiteral("Петя")), chooseFile(path)});
        const QString text = pdfText(path).simplified();
        QVERIFY2(text.contains(result), qPrintable(text));
        // The fold's picture is on the page, at the size it was made.
        const QStringList images =
            QString::fromUtf8(runTool(u"pdfimages"_qs, {u"-list"_qs, path})).split(u'\n');
        // In the list of pdfimages the columns are page, number, type, width and height, so the
        // size is at 3 and 4. The two heading lines give 0 for a number and do not match; shorter
        // lines, such as the empty last one, are refused by their column count.
        const auto isFold = [](const QString &line) {
            const QStringList columns = line.simplified().split(u' ');
            return columns.size() > 4 && columns[3].toInt() == FoldReportPictureSize.width() &&
                   columns[4].toInt() == FoldReportPictureSize.height();
        };
        QVERIFY2(std::any_of(images.begin(), images.end(), isFold), qPrintable(images.join(u'\n')));
    }
};

TARVELO_TEST_MAIN(TestReport)
#include "tst_report.moc"
