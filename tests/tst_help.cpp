// The About window and the help window: placing, modality, the help page addresses, help
// on a step and the general guide, and a help window without its browser module.

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "tests/testSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <functional>

namespace
{
// Runs `open`, which shows a modal window and returns once it is closed. Meanwhile runs
// `inside` on the window, then closes the window whatever `inside` found. True if a modal
// window showed and `inside` ran.
bool withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        struct Closer {
            ~Closer()
            {
                if (QWidget *window = QApplication::activeModalWidget()) window->close();
            }
        } closer;
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        ran = true;
        inside(QApplication::activeModalWidget());
    });
    open();
    return ran;
}

// F1 pressed on the main window. The pupil's window manager gives the main window back its
// activation once a modal window closes; the offscreen platform does not, so do it here.
void pressF1(QWidget *mainWindow)
{
    mainWindow->activateWindow();
    QApplication::setActiveWindow(mainWindow);
    QTRY_VERIFY(mainWindow->isActiveWindow());
    QTest::keyClick(mainWindow, Qt::Key_F1);
}

// A click that reaches `button` the way the pupil's does, through its window, so that a
// window blocked by a modal one does not get it.
void clickThroughWindow(QWidget *button)
{
    QWidget *window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// Waits until the help browser shows the page whose title is `title`.
bool pageShown(QWidget *browser, const QString &title)
{
    return QTest::qWaitFor([&] { return browser->property("title").toString() == title; }, 20000);
}

// The colour the browser paints at its middle.
QColor middleColour(QWidget *browser)
{
    const QImage image = browser->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool engineInProcess()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("WebEngine");
}
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noEngineBeforeFirstHelp();
    void aboutPosition_data();
    void aboutPosition();
    void aboutWindowLayout();
    void aboutFromMenuIsModalAndCentred();
    void helpPageUrl_data();
    void helpPageUrl();
    void helpAfterTwoWrongAnswers();
    void guideWithoutColouring_data();
    void guideWithoutColouring();
    void helpWindowKeepsPlaceAndSize();
    void helpOpenedManyTimes();
    void missingHelpPage();
    void missingBrowserModule();

private:
    void reachStepOneWithHelp();
    // Writes help<step>.htm into the page folder: a page of one colour with `title`.
    void writePage(int step, const QString &title, const QString &colour);

    QTemporaryDir m_pages;
    TMainForm *form = nullptr;
};

void TestHelp::initTestCase()
{
    QVERIFY(m_pages.isValid());
    writePage(0, QStringLiteral("Как работать с программой"), QStringLiteral("#ccffcc"));
    writePage(1, QStringLiteral("Подсказка к шагу 1"), QStringLiteral("#ffcc99"));
}

void TestHelp::writePage(int step, const QString &title, const QString &colour)
{
    QFile page(m_pages.filePath(QStringLiteral("help%1.htm").arg(step)));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                              "<body style=\"background:%2\"><p>%1</p></body></html>")
                   .arg(title, colour)
                   .toUtf8());
}

void TestHelp::init()
{
    form = new TMainForm;
    // The pages of these tests lie in a folder of their own, as if the program stood there.
    form->HelpForm->executablePath = m_pages.filePath(QStringLiteral("tarvelo"));
    QVERIFY(showActive(form));
}

void TestHelp::cleanup()
{
    delete form;
    form = nullptr;
}

void TestHelp::reachStepOneWithHelp()
{
    form->StartExecute(nullptr);
    QCOMPARE(form->CurrentStep, 1);
    form->failStep();
    form->failStep();
    QVERIFY(form->TheoryFrame->ui.HelpButton->isEnabled());
}

void TestHelp::noEngineBeforeFirstHelp()
{
    // The program and the tests link the same library: until the first help request the
    // browser engine is not in the process at all, and the program starts like a plain
    // widgets program, without a shared OpenGL context (making one loads the GL driver).
    // (Runs first: the later test functions load the engine.)
    QVERIFY(!engineInProcess());
    QVERIFY(!QOpenGLContext::globalShareContext());
    reachStepOneWithHelp();
    QVERIFY(!engineInProcess());
    QVERIFY(form->HelpForm->WebBrowser1 == nullptr);
}

void TestHelp::aboutPosition_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QSize>("aboutWindow");
    QTest::addColumn<QPoint>("expected");
    QTest::addRow("odd width difference loses a pixel")
        << QRect(100, 50, 801, 600) << QSize(456, 190) << QPoint(272, 255);
    QTest::addRow("even differences")
        << QRect(0, 0, 640, 480) << QSize(450, 168) << QPoint(95, 156);
    QTest::addRow("About larger, odd differences round down")
        << QRect(300, 200, 201, 101) << QSize(456, 190) << QPoint(172, 155);
    QTest::addRow("About one pixel larger")
        << QRect(10, 20, 455, 189) << QSize(456, 190) << QPoint(9, 19);
    QTest::addRow("main window left of and above the screen")
        << QRect(-50, -30, 641, 481) << QSize(450, 168) << QPoint(45, 126);
}

void TestHelp::aboutPosition()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QSize, aboutWindow);
    QFETCH(QPoint, expected);
    QCOMPARE(aboutFormPosition(mainWindow, aboutWindow), expected);
}

void TestHelp::aboutWindowLayout()
{
    TAboutForm *about = form->AboutForm;
    QCOMPARE(about->windowTitle(), QStringLiteral("О программе Tarvelo 0.1a"));
    QCOMPARE(about->windowType(), Qt::Tool);
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(about->minimumSize(), QSize(450, 168));
    QCOMPARE(about->maximumSize(), QSize(450, 168));

    // Seven 10-point labels, each wholly inside the client area: no text is cut off.
    const QList<QLabel *> labels = about->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 7);
    for (const QLabel *label : labels) {
        QCOMPARE(label->font().pointSize(), 10);
        QVERIFY2(about->rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY(!label->text().isEmpty());
    }
    // The first author's name stands on the line of the faculty, right of it.
    QVERIFY(about->ui.Label5->text().endsWith(QLatin1Char(':')));
    QVERIFY(about->ui.Label5->geometry().right() < about->ui.Label6->x());
    QCOMPARE(about->ui.Label1->text() + QLatin1Char(' ') + about->ui.Label2->text() +
                 QLatin1Char(' ') + about->ui.Label3->text(),
             QStringLiteral("Программа предназначена для тестирования знаний учеников по теме "
                            "\"Чтение чертежей прямоугольных деталей из тонколистового металла. "
                            "Изготовление развертки\""));
}

void TestHelp::aboutFromMenuIsModalAndCentred()
{
    TAboutForm *about = form->AboutForm;
    // Opened twice, the main window moved in between: centred over its new place each time.
    for (const QPoint mainAt : {QPoint(40, 30), QPoint(310, 220)}) {
        form->move(mainAt);
        QTRY_COMPARE(form->frameGeometry().topLeft(), mainAt);
        // As a pupil does: open the menu "Справка" and click "О программе...".
        QMenu *menu = form->HelpMainMenuItem;
        menu->popup(form->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const auto clickAbout = [&] {
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(form->AboutMenuItem).center());
        };
        QVERIFY(withModal(clickAbout, [&](QWidget *shown) {
            QCOMPARE(shown, about);
            QVERIFY(about->isVisible());
            const QPoint offset = about->frameGeometry().center() - form->frameGeometry().center();
            QVERIFY2(
                qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
            // The main window takes no input meanwhile.
            QSignalSpy starts(form->Step0Frame->ui.StartButton, &QPushButton::clicked);
            clickThroughWindow(form->Step0Frame->ui.StartButton);
            QCOMPARE(starts.count(), 0);
        }));
        QVERIFY(!about->isVisible());
        QCOMPARE(form->CurrentStep, 0);
    }
}

void TestHelp::helpPageUrl_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<int>("step");
    QTest::addColumn<QUrl>("expected");
    QTest::addRow("step 1") << QStringLiteral("/opt/tarvelo/tarvelo") << 1
                            << QUrl(QStringLiteral("file:///opt/tarvelo/help1.htm"));
    QTest::addRow("step 10, two digits") << QStringLiteral("/opt/tarvelo/tarvelo") << 10
                                         << QUrl(QStringLiteral("file:///opt/tarvelo/help10.htm"));
    QTest::addRow("executable in the root folder")
        << QStringLiteral("/tarvelo") << 1 << QUrl(QStringLiteral("file:///help1.htm"));
    QTest::addRow("general guide") << QStringLiteral("/home/pupil/lesson/tarvelo") << 0
                                   << QUrl(QStringLiteral("file:///home/pupil/lesson/help0.htm"));
    QTest::addRow("space and Cyrillic in the folder")
        << QStringLiteral("/home/ученик/Мои уроки/tarvelo") << 3
        << QUrl(QStringLiteral("file:///home/%D1%83%D1%87%D0%B5%D0%BD%D0%B8%D0%BA/"
                               "%D0%9C%D0%BE%D0%B8%20%D1%83%D1%80%D0%BE%D0%BA%D0%B8/help3.htm"));
}

void TestHelp::helpPageUrl()
{
    QFETCH(QString, executable);
    QFETCH(int, step);
    QFETCH(QUrl, expected);
    QCOMPARE(::helpPageUrl(executable, quint8(step)), expected);
}

void TestHelp::helpAfterTwoWrongAnswers()
{
    reachStepOneWithHelp();
    TTheoryFrame *workspace = form->TheoryFrame;
    QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellGreen);

    const auto pressHelp = [&] { QTest::mouseClick(workspace->ui.HelpButton, Qt::LeftButton); };
    QVERIFY(withModal(pressHelp, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellRed);
        QWidget *browser = form->HelpForm->WebBrowser1;
        QVERIFY(browser);
        QCOMPARE(browser->property("url").toUrl(),
                 QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help1.htm"))));
        QVERIFY(pageShown(browser, QStringLiteral("Подсказка к шагу 1")));
        // The page is drawn, not only loaded: its colour fills the browser, which fills
        // the window.
        QTRY_COMPARE(middleColour(browser), QColor(0xff, 0xcc, 0x99));
        QCOMPARE(browser->geometry(), form->HelpForm->rect());
        // The lesson waits meanwhile.
        QSignalSpy presses(workspace->ui.HelpButton, &QPushButton::clicked);
        clickThroughWindow(workspace->ui.HelpButton);
        QCOMPARE(presses.count(), 0);
    }));
    QVERIFY(!form->HelpForm->isVisible());

    // Nothing else of the lesson changed, and help can be opened again.
    QCOMPARE(form->CurrentStep, 1);
    QCOMPARE(workspace->statusLabel(1)->text(), QStringLiteral("3"));
    QVERIFY(workspace->ui.HelpButton->isEnabled());
    QVERIFY(workspace->ui.Step1Frame->isVisible());

    // The red shows on the strip.
    QLabel *cell = workspace->statusLabel(1);
    QCOMPARE(cell->grab().toImage().pixelColor(1, 1), TTheoryFrame::CellRed);

    // Passed after help, the cell stays red, now sunken.
    form->passStep();
    QCOMPARE(form->CurrentStep, 2);
    QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellRed);
    QCOMPARE(workspace->statusPanel(1)->frameShadow(), QFrame::Sunken);
    QCOMPARE(workspace->cellColour(2), TTheoryFrame::CellGreen);
}

void TestHelp::guideWithoutColouring_data()
{
    QTest::addColumn<bool>("inLesson");
    QTest::addColumn<bool>("byKey");
    QTest::addRow("F1 on the introduction") << false << true;
    QTest::addRow("F1 on step 1 with help offered") << true << true;
    QTest::addRow("menu item on step 1 with help offered") << true << false;
}

void TestHelp::guideWithoutColouring()
{
    QFETCH(bool, inLesson);
    QFETCH(bool, byKey);
    if (inLesson) reachStepOneWithHelp();
    TTheoryFrame *workspace = form->TheoryFrame;
    QList<QColor> colours;
    for (int step = 1; step <= 12; ++step)
        colours.append(workspace->cellColour(step));
    const quint8 step = form->CurrentStep;
    const QString memo = workspace->ui.Memo->toPlainText();
    const bool help = workspace->ui.HelpButton->isEnabled();
    const bool next = workspace->ui.NextButton->isEnabled();

    const auto openGuide = [&] {
        if (byKey)
            pressF1(form);
        else
            form->HelpMenuItem->trigger();
    };
    QVERIFY(withModal(openGuide, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QWidget *browser = form->HelpForm->WebBrowser1;
        QVERIFY(browser);
        QCOMPARE(browser->property("url").toUrl(),
                 QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help0.htm"))));
        QVERIFY(pageShown(browser, QStringLiteral("Как работать с программой")));
    }));

    for (int k = 1; k <= 12; ++k)
        QCOMPARE(workspace->cellColour(k), colours.at(k - 1));
    QCOMPARE(form->CurrentStep, step);
    QCOMPARE(workspace->ui.Memo->toPlainText(), memo);
    QCOMPARE(workspace->ui.HelpButton->isEnabled(), help);
    QCOMPARE(workspace->ui.NextButton->isEnabled(), next);
    QCOMPARE(form->Step0Frame->isVisible(), !inLesson);
}

void TestHelp::helpWindowKeepsPlaceAndSize()
{
    THelpForm *help = form->HelpForm;
    const auto pressF1 = [&] { ::pressF1(form); };
    const QRect moved(260, 180, 500, 360);
    QVERIFY(withModal(pressF1, [&](QWidget *) {
        // First opening: where the lesson puts it, at the classic size.
        QCOMPARE(help->frameGeometry().topLeft(), QPoint(192, 107));
        QCOMPARE(help->size(), QSize(688, 453));
        QVERIFY(help->maximumWidth() > 688); // the pupil may resize it
        help->setGeometry(moved);
    }));
    QVERIFY(withModal(pressF1, [&](QWidget *) { QCOMPARE(help->geometry(), moved); }));
}

void TestHelp::helpOpenedManyTimes()
{
    reachStepOneWithHelp();
    QWidget *firstBrowser = nullptr;
    for (int round = 0; round < 12; ++round) {
        const bool guide = round % 2 == 1;
        const auto open = [&] {
            if (guide)
                pressF1(form);
            else
                QTest::mouseClick(form->TheoryFrame->ui.HelpButton, Qt::LeftButton);
        };
        QVERIFY(withModal(open, [&](QWidget *) {
            QWidget *browser = form->HelpForm->WebBrowser1;
            QVERIFY(browser);
            if (!firstBrowser) firstBrowser = browser;
            QCOMPARE(browser, firstBrowser); // one browser for the whole run
            QVERIFY(pageShown(browser, guide ? QStringLiteral("Как работать с программой")
                                             : QStringLiteral("Подсказка к шагу 1")));
            // Drawn anew each time, not the previous page's picture.
            QTRY_COMPARE(middleColour(browser),
                         guide ? QColor(0xcc, 0xff, 0xcc) : QColor(0xff, 0xcc, 0x99));
        }));
    }
    QCOMPARE(form->CurrentStep, 1);
    QCOMPARE(form->TheoryFrame->statusLabel(1)->text(), QStringLiteral("3"));
    QCOMPARE(form->TheoryFrame->cellColour(1), TTheoryFrame::CellRed);
}

void TestHelp::missingHelpPage()
{
    // Step 2 has no page in the folder.
    form->StartExecute(nullptr);
    form->passStep();
    form->failStep();
    form->failStep();
    TTheoryFrame *workspace = form->TheoryFrame;
    const QString memo = workspace->ui.Memo->toPlainText();
    const QUrl missing = QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help2.htm")));

    const auto pressHelp = [&] { QTest::mouseClick(workspace->ui.HelpButton, Qt::LeftButton); };
    QVERIFY(withModal(pressHelp, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QWidget *browser = form->HelpForm->WebBrowser1;
        QVERIFY(browser);
        QCOMPARE(browser->property("url").toUrl(), missing);
        // The engine's own page for a file it cannot load: it names the file.
        QVERIFY(QTest::qWaitFor(
            [&] { return browser->property("title").toString().contains("help2.htm"); }, 20000));
    }));

    // The lesson goes on where it was.
    QCOMPARE(form->CurrentStep, 2);
    QCOMPARE(workspace->statusLabel(2)->text(), QStringLiteral("3"));
    QCOMPARE(workspace->cellColour(2), TTheoryFrame::CellRed);
    QCOMPARE(workspace->ui.Memo->toPlainText(), memo);
    QVERIFY(workspace->ui.Step2Frame->isVisible());
    QVERIFY(workspace->ui.HelpButton->isEnabled());
    form->passStep();
    QCOMPARE(form->CurrentStep, 3);
}

void TestHelp::missingBrowserModule()
{
    THelpForm *help = form->HelpForm;
    help->modulePath = QStringLiteral("/nonexistent/tarvelo_helpview");
    reachStepOneWithHelp();
    const auto pressHelp = [&] {
        QTest::mouseClick(form->TheoryFrame->ui.HelpButton, Qt::LeftButton);
    };
    for (int round = 0; round < 2; ++round) {
        QVERIFY(withModal(pressHelp, [&](QWidget *shown) {
            QCOMPARE(shown, help);
            QVERIFY(help->WebBrowser1 == nullptr);
            QVERIFY(help->messageLabel);
            QVERIFY(help->messageLabel->isVisible());
            QVERIFY(help->messageLabel->text().startsWith(QStringLiteral("Справка недоступна")));
        }));
    }
    QCOMPARE(help->findChildren<QLabel *>().size(), 1);
    QCOMPARE(form->TheoryFrame->cellColour(1), TTheoryFrame::CellRed);
    QCOMPARE(form->CurrentStep, 1);
}

TARVELO_TEST_MAIN(TestHelp)
#include "tst_help.moc"
