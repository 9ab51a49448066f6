// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The About window and the help window: placing, modality, the help page addresses, help
// on a step and the general guide, page decoding, pictures, links, bad pages, the keyboard,
// Qt's Russian texts, the page text for screen readers, and the help pages that ship.

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "tests/testSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

#include <sys/stat.h>

namespace
{
// Runs `open`, which shows a modal window and returns once it is closed. Meanwhile, as soon
// as the window's own event loop runs, runs `inside` on the window, then closes the window
// whatever `inside` found. True if a modal window showed and `inside` ran.
bool withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
{
    // Stays false until a modal window has been seen. A QVERIFY that fails in the lambda below
    // returns from the lambda alone, so the callers wrap this function in QVERIFY to notice that
    // nothing showed.
    bool ran = false;
    // The timer is queued before `open` blocks, so it fires in the nested event loop that exec()
    // starts. Queued after `open`, it would come too late: `open` returns when the window is
    // already closed.
    QTimer::singleShot(0, [&] {
        struct Closer {
            // A destructor does the closing because a failed QVERIFY or QCOMPARE leaves by a plain
            // return. Without it the modal loop would go on and the whole test run would hang on
            // the first failed check.
            ~Closer()
            {
                // `inside` may have closed the window itself, as the Escape tests do. Then there
                // may be no modal window left, and the null check leaves nothing to close.
                if (QWidget *window = QApplication::activeModalWidget()) window->close();
            }
        } closer;
        // exec() shows the window before it runs its loop.
        QVERIFY(QApplication::activeModalWidget() != nullptr);
        // Set before `inside` runs, so true means that the checks were started, not that they
        // passed. QTest records a check that fails inside on its own.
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
    // Activation is asked for in both ways, then verified. If the window is still not active, the
    // check returns from this function before the key is sent, no help window opens, and the
    // withModal around the call yields false.
    mainWindow->activateWindow();
    QApplication::setActiveWindow(mainWindow);
    QVERIFY(mainWindow->isActiveWindow());
    QTest::keyClick(mainWindow, Qt::Key_F1);
}

// A click that reaches `button` the way the pupil's does, through its window, so that a
// window blocked by a modal one does not get it.
void clickThroughWindow(QWidget *button)
{
    // The click goes to the QWindow, so Qt routes it as it routes real input and applies its modal
    // blocking. QTest::mouseClick on the button itself would hand the event straight to the
    // button. The window must have been shown, since windowHandle() is null before the native
    // window exists.
    QWidget *window = button->window();
    // The point has to be in window coordinates. A button of 80 x 30 at (10, 20) in its window has
    // its centre at (39, 14) in its own terms, and mapTo turns that into (49, 34).
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// Emits painted() after each paint of the watched widget.
class PaintWatcher : public QObject
{
    Q_OBJECT

public:
    // The watcher is its own event filter and has no parent. Qt drops the filter when either
    // object is destroyed, so a watcher on the stack may go before the widget does.
    explicit PaintWatcher(QWidget *widget) { widget->installEventFilter(this); }

signals:
    // Lets a QSignalSpy wait for a real paint. Nothing is passed along, because the test grabs the
    // widget itself afterwards.
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter sees the event before the widget handles it, so emitting at once would announce
        // a paint that has not happened. The zero timer puts the signal off to the next turn of
        // the event loop, and with `this` as its context it is dropped if the watcher is gone by
        // then.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &PaintWatcher::painted); // once the paint is done
        // The base class returns false, which lets the event go on to the widget. Returning true
        // would swallow the paint that is being watched for.
        return QObject::eventFilter(watched, event);
    }
};

// The colour the browser paints at its middle.
QColor middleColour(QWidget *browser)
{
    // Works as a check of the page background because the test pages hold short lines set from the
    // left, so no text reaches the middle. In a browser 688 pixels wide the column looked at is
    // 344.
    const QImage image = browser->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// How many pixels of `browser` are exactly `colour`.
int pixelsOf(QWidget *browser, const QColor &colour)
{
    // RGB32 has no alpha channel, so a pixel read back is fully opaque and can equal an opaque
    // QColor. The comparison is exact: pixels blended along an edge are not counted.
    const QImage image = browser->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    // Scans the whole image pixel by pixel. That is slow but acceptable for one window-sized grab,
    // and the comparison adds 1 or 0 to the count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Looks for a browser engine among the files mapped into this process, which include its loaded
// shared libraries. This also finds an engine pulled in indirectly by some other library or
// plugin.
bool engineInProcess()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Where the process map cannot be read the answer is false, the same as for a process without
    // an engine.
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("WebEngine");
}

// Clicks the link whose text is `text` on the page shown in `browser`; false if the page
// has no such text.
bool clickLink(QTextBrowser *browser, const QString &text)
{
    // Finds the first place where the text stands, whether or not it is a link. A link text in the
    // test pages must therefore not occur earlier on its page.
    QTextCursor link = browser->document()->find(text);
    if (link.isNull()) return false;
    // Moves the cursor behind the first character of the found text. At the very start it would
    // sit on the edge of the link, where the click could fall on the space before it.
    link.setPosition(link.selectionStart() + 1);
    // cursorRect gives viewport coordinates with the scrolling already taken into account. The
    // link must be in view, so a caller scrolls first if it is not. The extra pixel moves the
    // point off the caret line and into the next character.
    const QPoint at = browser->cursorRect(link).center() + QPoint(1, 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Stands in for the desktop's handler of web addresses, mail and files.
class DesktopHandler : public QObject
{
    Q_OBJECT

public:
    // While an object of this class exists, addresses of the listed schemes passed to
    // QDesktopServices end in `opened` instead of starting a program of the desktop.
    DesktopHandler()
    {
        // The handler is found by the name of its slot, so `open` must stay a slot that takes one
        // QUrl. Renaming it would not be caught by the compiler.
        for (const QString &scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopHandler() override
    {
        // QDesktopServices keeps a plain pointer to the handler. Left registered, it would point
        // to a destroyed object when a later test opens an address.
        for (const QString &scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // The addresses in the order they were opened. Links are compared with the complete list, so
    // an address opened twice fails the test as well.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }

private:
    // The file scheme is listed although the program is not expected to hand files to the desktop.
    // A file link that got through would be recorded here, not launched, and would spoil the
    // comparison with an empty list. As a member with an initializer, the list is ready before the
    // constructor's body uses it.
    const QStringList Schemes{QStringLiteral("http"), QStringLiteral("https"),
                              QStringLiteral("mailto"), QStringLiteral("file")};
};

// Text of the help window's page as a screen reader reads it.
QString accessibleText(QWidget *browser)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(browser);
    // A browser with no accessible interface or no text interface gives an empty string, so the
    // caller's check for a sentence of the page fails instead of crashing on a null pointer.
    if (!reader || !reader->textInterface()) return {};
    return reader->textInterface()->text(0, reader->textInterface()->characterCount());
}

// Turns text into the bytes of a page file in the named encoding. An encoding this Qt does not
// support gives an empty array, which decodeHelpPage checks for before it judges the decoding.
QByteArray encoded(const QString &text, const char *encoding)
{
    QStringEncoder encoder(encoding);
    // The encoder's call operator returns a lazy proxy, not bytes. The explicit QByteArray runs
    // the conversion while the encoder still exists and gives both branches the same type.
    return encoder.isValid() ? QByteArray(encoder(text)) : QByteArray();
}

// A help page with `body` on the background `colour`, in `encoding`, declaring `charset`
// (nothing if empty).
QByteArray helpPage(const QString &title, const QString &body, const char *encoding,
                    const QString &charset, const QString &colour = QStringLiteral("#ffffff"))
{
    // The declared charset is separate from the encoding really used, so that a test can leave the
    // declaration out and see how the program copes with the bare bytes.
    const QString meta =
        charset.isEmpty()
            ? QString()
            : QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                  .arg(charset);
    // All four values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a percent sign followed by a digit in a title or body would be taken for a
    // marker by the next call.
    return encoded(QStringLiteral("<html><head>%1<title>%2</title></head>"
                                  "<body style=\"background-color:%3\">%4</body></html>")
                       .arg(meta, title, colour, body),
                   encoding);
}

// The same colour as the fill of RedPicture. No test page uses it for text or background, so
// pixels counted in this colour belong to the picture.
const QColor Red(255, 0, 0);
// Fills its whole 40 x 30 area with one colour. Shown unscaled it gives exactly 40 * 30 = 1200 red
// pixels, and a scaled, clipped or missing picture gives another number.
const QString RedPicture = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">"
    "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>");
} // namespace

// Each test gets a fresh main window from init, while the page folder is shared by the whole run.
// Pages help0 and help1 are written once and must stay as they are. help3, help4 and help11 belong
// to single tests, and help2 and help9 must stay absent because tests rely on their being missing.
class TestHelp : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aboutPosition_data();
    void aboutPosition();
    void aboutWindowLayout();
    void aboutFromMenuIsModalAndCentred();
    void helpPageUrl_data();
    void helpPageUrl();
    void decodeHelpPage_data();
    void decodeHelpPage();
    void helpAfterTwoWrongAnswers();
    void guideWithoutColouring_data();
    void guideWithoutColouring();
    void helpWindowKeepsPlaceAndSize();
    void helpOpenedManyTimes();
    void samePageShownAgainUnlessChanged();
    void missingHelpPage();
    void badPages_data();
    void badPages();
    void pagesOverTheirBudget_data();
    void pagesOverTheirBudget();
    void styleSheetRules_data();
    void styleSheetRules();
    void textWithoutABreak_data();
    void textWithoutABreak();
    void pictureNotBesideThePage();
    void links_data();
    void links();
    void escapeCloses_data();
    void escapeCloses();
    void contextMenuInRussian();
    void pageTextForScreenReaders();
    void shippedPages_data();
    void shippedPages();

private:
    // Its checks return from the helper alone, not from the test that called it. The failure is
    // recorded, but the test's next lines still run.
    void reachStepOneWithHelp();
    // Writes `bytes` into the file `name` of the page folder; false if that fails.
    bool writePage(const QString &name, const QByteArray &bytes);
    // Opens the help window on `step` through the program's own call and runs `inside`.
    bool withHelpOn(quint8 step, const std::function<void(QTextBrowser *)> &inside);

    // One folder for the whole run, removed with its contents when the test object is destroyed.
    // What a test writes here is seen by the tests after it.
    QTemporaryDir m_pages;
};

void TestHelp::initTestCase()
{
    // Without the folder every page below would fail to be written, each with a less telling
    // message, so its creation is checked first.
    QVERIFY(m_pages.isValid());
    // The guide: longer than the window, with a link to step 1 at its end.
    QString sections;
    // Sixty paragraphs make the guide taller than the window. The tests need that scroll range to
    // show that a page opens at its top again after it was left at its end.
    for (int section = 1; section <= 60; ++section)
        sections += QStringLiteral("<p>Раздел %1.</p>").arg(section);
    // The guide's green background #ccffcc and step 1's #ffcc99 let a test tell from one painted
    // pixel which of the two pages is on the screen.
    QVERIFY(
        writePage(QStringLiteral("help0.htm"),
                  helpPage(QStringLiteral("Как работать с программой"),
                           QStringLiteral("<p>Урок состоит из двенадцати шагов.</p>") + sections +
                               QStringLiteral("<p><a href=\"help1.htm\">К шагу 1</a></p>"),
                           "utf-8", QStringLiteral("utf-8"), QStringLiteral("#ccffcc"))));
    // Step 1: in the lesson's code page, with a picture beside it and links of every kind.
    QVERIFY(writePage(
        QStringLiteral("help1.htm"),
        helpPage(QStringLiteral("Подсказка к шагу 1"),
                 QStringLiteral("<p>Линии чертежа бывают разные.</p>"
                                "<p><img src=\"red.svg\" width=\"40\" height=\"30\"></p>"
                                "<p><a href=\"help0.htm\">Руководство</a> "
                                "<a href=\"help1.htm\">Эта страница</a> "
                                "<a href=\"#end\">В конец</a> "
                                "<a href=\"help9.htm\">Шаг девять</a> "
                                "<a href=\"https://example.org/lines\">Сайт</a> "
                                "<a href=\"mailto:teacher@example.org\">Учителю</a> "
                                "<a href=\"plan.pdf\">План урока</a> "
                                "<a href=\"file:///bin/sh\">Оболочка</a> "
                                "<a href=\"../elsewhere.htm\">Чужая страница</a></p>"
                                "<p><a name=\"end\"></a>Конец страницы.</p>"),
                 "windows-1251", QStringLiteral("windows-1251"), QStringLiteral("#ffcc99"))));
    // Written beside help1.htm, where its relative address "red.svg" points. The red pixels are
    // counted in helpAfterTwoWrongAnswers.
    QVERIFY(writePage(QStringLiteral("red.svg"), RedPicture.toUtf8()));
}

bool TestHelp::writePage(const QString &name, const QByteArray &bytes)
{
    return writeFile(m_pages.filePath(name), bytes);
}
// Runs before each test function and each data row. The path is set once the main window and its
// help form exist. No file "tarvelo" is put into the folder: only the folder part of the path
// matters, as the rows of helpPageUrl show.
void TestHelp::init()
{
    QVERIFY(openMainWindow());
    // The pages of these tests lie in a folder of their own, as if the program stood there.
    form->HelpForm->executablePath = m_pages.filePath(QStringLiteral("tarvelo"));
}

// QtTest calls this after a test that failed as well, so a window left over from a broken test
// does not reach the next one.
void TestHelp::cleanup()
{
    QVERIFY(closeMainWindow());
}

// Brings the lesson to step 1 and fails it twice, after which the help button must be enabled. The
// status cell of the step then reads "3", which later checks use to see that opening help has not
// changed the count.
void TestHelp::reachStepOneWithHelp()
{
    QVERIFY(reachStep(1));
    form->failStep();
    form->failStep();
    QVERIFY(form->TheoryFrame->helpButton()->isEnabled());
}

// The page is loaded before exec(), so `inside` already finds it in the browser. If some other
// window came up, the comparison ends the inner function without running `inside`, and QTest
// records the failure although the returned value is true.
bool TestHelp::withHelpOn(quint8 step, const std::function<void(QTextBrowser *)> &inside)
{
    THelpForm *help = form->HelpForm;
    const auto open = [&] {
        help->LoadHelpPage(step);
        help->exec();
    };
    return withModal(open, [&](QWidget *shown) {
        QCOMPARE(shown, help);
        inside(help->WebBrowser1);
    });
}

// The expected corner is the main window's corner plus half the difference of the sizes, rounded
// down, for each axis. The rows differ in the sign and the parity of that difference.
void TestHelp::aboutPosition_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QSize>("aboutWindow");
    QTest::addColumn<QPoint>("expected");
    // Across: 801 - 456 = 345, half of it rounded down is 172, and 100 + 172 = 272. Down: 600 -
    // 190 = 410, so 50 + 205 = 255.
    QTest::addRow("odd width difference loses a pixel")
        << QRect(100, 50, 801, 600) << QSize(456, 190) << QPoint(272, 255);
    QTest::addRow("even differences")
        << QRect(0, 0, 640, 480) << QSize(450, 168) << QPoint(95, 156);
    // A negative odd difference shows the direction of rounding. 201 - 456 = -255 gives -128, so
    // 300 - 128 = 172, and 101 - 190 = -89 gives -45, so 200 - 45 = 155. C++ integer division
    // rounds toward zero and would give 173 and 156.
    QTest::addRow("About larger, odd differences round down")
        << QRect(300, 200, 201, 101) << QSize(456, 190) << QPoint(172, 155);
    // The smallest negative case: the difference is -1 on both axes and its half rounds down to
    // -1, giving (9, 19). Rounding toward zero would leave the corner at (10, 20).
    QTest::addRow("About one pixel larger")
        << QRect(10, 20, 455, 189) << QSize(456, 190) << QPoint(9, 19);
    // A negative corner is kept, not moved onto the screen. -50 + (641 - 450) / 2 = -50 + 95 = 45,
    // and -30 + (481 - 168) / 2 = -30 + 156 = 126.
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
    // A tool window may still carry these hints, so their absence is checked apart from the window
    // type.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(about->minimumSize(), QSize(450, 168));
    QCOMPARE(about->maximumSize(), QSize(450, 168));

    // Seven 10-point labels, each wholly inside the client area: no text is cut off.
    const QList<QLabel *> labels = about->findChildren<QLabel *>();
    // The exact count guards the loop below: with no labels found it would check nothing and still
    // pass.
    QCOMPARE(labels.size(), 7);
    for (const QLabel *label : labels) {
        QCOMPARE(label->font().pointSize(), 10);
        QVERIFY2(about->rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY(!label->text().isEmpty());
    }
    // Finds a label by its object name and gives null if the name is gone. The names are therefore
    // part of what this test holds fixed.
    const auto label = [about](int k) {
        return about->findChild<QLabel *>(QStringLiteral("Label%1").arg(k));
    };
    // Checks the pointers that are used further down, so that a renamed label is reported with its
    // number instead of crashing the test.
    for (int k : {1, 2, 3, 5, 6})
        QVERIFY2(label(k), qPrintable(QString::number(k)));
    // The first author's name stands on the line of the faculty, right of it.
    QVERIFY(label(5)->text().endsWith(QLatin1Char(':')));
    // right() is the last column inside the label, so a strict comparison means that the two
    // labels do not share a single column.
    QVERIFY(label(5)->geometry().right() < label(6)->x());
    // One sentence is spread over three labels. Joined by single spaces it must read without a gap
    // or a doubled space, so no label may begin or end with one.
    QCOMPARE(label(1)->text() + QLatin1Char(' ') + label(2)->text() + QLatin1Char(' ') +
                 label(3)->text(),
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
        // A window system may apply a move later than the call, so this polls until the frame is
        // at its new place. Centring measured earlier could refer to the old position.
        QTRY_COMPARE(form->frameGeometry().topLeft(), mainAt);
        // As a pupil does: open the menu "Справка" and click "О программе...".
        QMenu *menu = form->HelpMainMenuItem;
        // popup() returns at once, unlike exec(), so the test keeps control and can click in the
        // menu itself.
        menu->popup(form->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The click triggers the action, which opens the About window and returns after it is
        // closed. That makes the click the blocking `open` that withModal expects.
        const auto clickAbout = [&] {
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(form->AboutMenuItem).center());
        };
        QVERIFY(withModal(clickAbout, [&](QWidget *shown) {
            QCOMPARE(shown, about);
            QVERIFY(about->isVisible());
            // Centres of the outer frames are compared. A pixel of tolerance is needed because
            // aboutPosition halves odd differences downwards and QRect::center() rounds too.
            const QPoint offset = about->frameGeometry().center() - form->frameGeometry().center();
            QVERIFY2(
                qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
            // The main window takes no input meanwhile.
            QSignalSpy starts(form->Step0Frame->startButton(), &QPushButton::clicked);
            // The spy on the button must stay at zero. A click sent to the button directly would
            // count, since it would go past the modal blocking.
            clickThroughWindow(form->Step0Frame->startButton());
            QCOMPARE(starts.count(), 0);
        }));
        QVERIFY(!about->isVisible());
        // A click that came through to the start button would have begun the lesson, so the step
        // number confirms once more that nothing reached the main window.
        QCOMPARE(form->CurrentStep, 0);
    }
}

// The page address is the folder of the executable plus "help", the step number and ".htm",
// written as a file URL. Step 0 stands for the general guide.
void TestHelp::helpPageUrl_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<int>("step");
    QTest::addColumn<QUrl>("expected");
    QTest::addRow("step 1") << QStringLiteral("/opt/tarvelo/tarvelo") << 1
                            << QUrl(QStringLiteral("file:///opt/tarvelo/help1.htm"));
    // The number goes in as it is, without padding: help10.htm here and help1.htm in the row
    // above.
    QTest::addRow("step 10, two digits") << QStringLiteral("/opt/tarvelo/tarvelo") << 10
                                         << QUrl(QStringLiteral("file:///opt/tarvelo/help10.htm"));
    // With the executable in the root the folder is "/" itself. Joining it carelessly with another
    // slash would give "//help1.htm", a different address.
    QTest::addRow("executable in the root folder")
        << QStringLiteral("/tarvelo") << 1 << QUrl(QStringLiteral("file:///help1.htm"));
    QTest::addRow("general guide") << QStringLiteral("/home/pupil/lesson/tarvelo") << 0
                                   << QUrl(QStringLiteral("file:///home/pupil/lesson/help0.htm"));
    // In the URL the Cyrillic letters are percent-encoded as UTF-8, two bytes to a letter, and the
    // space becomes %20. For example %D1%83 is the first letter of the pupil's folder.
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
    // The leading :: is needed because inside the class the plain name means this test slot, which
    // hides the program's function of the same name. The cast matches the byte-sized step number.
    QCOMPARE(::helpPageUrl(executable, quint8(step)), expected);
}

void TestHelp::decodeHelpPage_data()
{
    // Contains guillemets, a dash and the letter ё, which lie outside the main run of Cyrillic
    // letters in Windows-1251. A decoder that gets only the alphabet right fails on them.
    const QString text = QStringLiteral("Штрихпунктирная линия с двумя точками: «сгиб» — ёлка");
    // The same phrase without guillemets and dash, which KOI8-R does not have. They would be lost
    // in encoding, and the row would fail before any decoding was tested.
    const QString plain = QStringLiteral("Штрихпунктирная линия с двумя точками, ёлка");
    const auto page = [](const QString &head, const QString &body) {
        return QStringLiteral("<html><head>%1</head><body><p>%2</p></body></html>").arg(head, body);
    };
    // Holds a %1 marker for the charset name and is completed by each row, so one row can declare
    // a name that does not match its bytes.
    const QString httpEquiv =
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("Windows-1251 declared as our pages do")
        << encoded(page(httpEquiv.arg("windows-1251"), text), "windows-1251") << text;
    QTest::addRow("UTF-8 declared by meta charset")
        << encoded(page(QStringLiteral("<meta charset=\"utf-8\">"), text), "utf-8") << text;
    // Attribute names in HTML ignore case and values may stand in either kind of quotes, so the
    // search for a declaration has to accept this spelling.
    QTest::addRow("KOI8-R declared, upper case, single quotes")
        << encoded(page(QStringLiteral("<META CHARSET='KOI8-R'>"), plain), "koi8-r") << plain;
    QTest::addRow("UTF-8 without a declaration") << encoded(page({}, text), "utf-8") << text;
    // With nothing declared, the bytes themselves must decide. This text is not valid UTF-8: it
    // begins with D8 F2, and D8 has to be followed by a byte from 80 to BF.
    QTest::addRow("Windows-1251 without a declaration")
        << encoded(page({}, text), "windows-1251") << text;
    // A charset name that nobody knows must count as no declaration, which leaves the bytes to be
    // recognised as UTF-8.
    QTest::addRow("unknown charset, UTF-8 bytes")
        << encoded(page(httpEquiv.arg("x-no-such-charset"), text), "utf-8") << text;
    // The three bytes of the UTF-8 mark stand in front of UTF-8 text that is declared as
    // Windows-1251. Following the declaration would garble the Cyrillic.
    QTest::addRow("byte-order mark wins over the declaration")
        << QByteArray("\xEF\xBB\xBF") + encoded(page(httpEquiv.arg("windows-1251"), text), "utf-8")
        << text;
    // Twelve characters of tags and 1100 spaces put the word beyond byte 1024. Taken for a
    // declaration, it would turn the UTF-8 text into KOI8-R garbage.
    QTest::addRow("charset word in the text after the first kilobyte is not a declaration")
        << encoded(page(QString(1100, QLatin1Char(' ')) + QStringLiteral("charset=koi8-r"), text),
                   "utf-8")
        << text;
}

void TestHelp::decodeHelpPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Empty bytes mean that `encoded` found no encoder of that name. Stopping here separates a Qt
    // without that codec from a fault in decoding.
    QVERIFY(!bytes.isEmpty());
    const QString page = ::decodeHelpPage(bytes);
    QVERIFY2(page.contains(text), qPrintable(page));
}

void TestHelp::helpAfterTwoWrongAnswers()
{
    reachStepOneWithHelp();
    TTheoryFrame *workspace = form->TheoryFrame;
    // Two wrong answers only offer help and leave the cell green. It turns red when help is really
    // opened, which the check inside the window confirms.
    QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellGreen);

    // The button's handler opens the modal window, so this click does not return until the window
    // has closed.
    const auto pressHelp = [&] { QTest::mouseClick(workspace->helpButton(), Qt::LeftButton); };
    QVERIFY(withModal(pressHelp, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellRed);
        QTextBrowser *browser = form->HelpForm->WebBrowser1;
        QCOMPARE(browser->objectName(), QStringLiteral("WebBrowser1"));
        QCOMPARE(browser->source(),
                 QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help1.htm"))));
        // Decoded from the lesson's code page.
        QCOMPARE(browser->documentTitle(), QStringLiteral("Подсказка к шагу 1"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Линии чертежа бывают разные.")));
        // The page is painted, not only loaded: its colour fills the browser, which fills
        // the window, and its picture (an SVG file beside it) is drawn at its given size.
        PaintWatcher watcher(browser->viewport());
        // The spy is connected before update() asks for a paint. Set up afterwards it could miss
        // the signal and wait until it times out.
        QSignalSpy painted(&watcher, &PaintWatcher::painted);
        browser->viewport()->update();
        QVERIFY(painted.wait());
        QCOMPARE(middleColour(browser), QColor(0xff, 0xcc, 0x99));
        // The browser covers the whole client area of the window, so the colour in its middle
        // stands for the middle of the window too.
        QCOMPARE(browser->geometry(), form->HelpForm->rect());
        // The exact number of pixels shows that the SVG was found, decoded and drawn at 40 x 30
        // without scaling or blended edges.
        QCOMPARE(pixelsOf(browser, Red), 40 * 30);
        // No browser engine in the process.
        QVERIFY(!engineInProcess());
        // The lesson waits meanwhile.
        QSignalSpy presses(workspace->helpButton(), &QPushButton::clicked);
        clickThroughWindow(workspace->helpButton());
        QCOMPARE(presses.count(), 0);
    }));
    QVERIFY(!form->HelpForm->isVisible());

    // Nothing else of the lesson changed, and help can be opened again.
    QCOMPARE(form->CurrentStep, 1);
    // The cell keeps the "3" it had after two failures, so asking for help does not count as
    // another attempt.
    QCOMPARE(workspace->statusLabel(1)->text(), QStringLiteral("3"));
    QVERIFY(workspace->helpButton()->isEnabled());
    QVERIFY(workspace->page<TStep1Frame>()->isVisible());

    // The red shows on the strip.
    QLabel *cell = workspace->statusLabel(1);
    // Reads a pixel next to the corner, clear of the digit in the middle, from the painted cell
    // itself. cellColour() alone would not show that the colour reaches the screen.
    QCOMPARE(cell->grab().toImage().pixelColor(1, 1), TTheoryFrame::CellRed);

    // Passed after help, the cell stays red, now sunken.
    form->passStep();
    // Passing the step must not clean its cell: the red stays as the record that help was used,
    // while the next step starts green.
    QCOMPARE(form->CurrentStep, 2);
    QCOMPARE(workspace->cellColour(1), TTheoryFrame::CellRed);
    QCOMPARE(workspace->statusPanel(1)->frameShadow(), QFrame::Sunken);
    QCOMPARE(workspace->cellColour(2), TTheoryFrame::CellGreen);
}

// Two flags cover both ways to the guide. In the lesson rows the help button is enabled too, so a
// guide opened as if it were help on the step would turn the cell red and be caught.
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
    // Records all twelve cells, step 1 at index 0, which is why the comparison at the end reads
    // index k - 1.
    for (int step = 1; step <= 12; ++step)
        colours.append(workspace->cellColour(step));
    // This and the next three values are what the pupil sees of the lesson. They are compared
    // again after the guide is closed, so each must be read before it opens.
    const quint8 step = form->CurrentStep;
    const QString memo = workspace->taskMemo()->toPlainText();
    const bool help = workspace->helpButton()->isEnabled();
    const bool next = workspace->nextButton()->isEnabled();

    // Both ways end in a modal window, so either branch blocks until withModal closes it.
    const auto openGuide = [&] {
        if (byKey)
            pressF1(form);
        else
            form->HelpMenuItem->trigger();
    };
    QVERIFY(withModal(openGuide, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QTextBrowser *browser = form->HelpForm->WebBrowser1;
        QCOMPARE(browser->source(),
                 QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help0.htm"))));
        QCOMPARE(browser->documentTitle(), QStringLiteral("Как работать с программой"));
    }));

    for (int k = 1; k <= 12; ++k)
        QCOMPARE(workspace->cellColour(k), colours.at(k - 1));
    QCOMPARE(form->CurrentStep, step);
    QCOMPARE(workspace->taskMemo()->toPlainText(), memo);
    QCOMPARE(workspace->helpButton()->isEnabled(), help);
    QCOMPARE(workspace->nextButton()->isEnabled(), next);
    // The introduction is on show exactly when the lesson has not begun, so closing the guide must
    // bring back the same screen in both cases.
    QCOMPARE(form->Step0Frame->isVisible(), !inLesson);
}

void TestHelp::helpWindowKeepsPlaceAndSize()
{
    THelpForm *help = form->HelpForm;
    // Gives the helper the shape withModal expects. The :: is required because the lambda carries
    // the same name and would otherwise refer to itself.
    const auto pressF1 = [&] { ::pressF1(form); };
    const QRect moved(260, 180, 500, 360);
    QVERIFY(withModal(pressF1, [&](QWidget *) {
        // First opening: where the lesson puts it, at the classic size.
        QCOMPARE(help->frameGeometry().topLeft(), QPoint(192, 107));
        QCOMPARE(help->size(), QSize(688, 453));
        QVERIFY(help->maximumWidth() > 688); // the pupil may resize it
        help->setGeometry(moved);
    }));
    // The same form object is shown again, so the pupil's size and place must outlast closing and
    // a fresh load of the page.
    QVERIFY(withModal(pressF1, [&](QWidget *) { QCOMPARE(help->geometry(), moved); }));
}

// Alternates between the two pages and leaves the browser in a different state each time, to catch
// anything that one opening passes on to the next.
void TestHelp::helpOpenedManyTimes()
{
    reachStepOneWithHelp();
    QTextBrowser *const browser = form->HelpForm->WebBrowser1;
    QScrollBar *const scroll = browser->verticalScrollBar();
    // Even rounds open help on step 1 and odd rounds the guide, six times each. Round 0 leaves the
    // guide scrolled to its end, and round 1 opens that very guide, which must start from the top.
    // Round 1 leaves by the link to step 1, and round 2 opens that page again.
    for (int round = 0; round < 12; ++round) {
        const bool guide = round % 2 == 1;
        const auto open = [&] {
            if (guide)
                pressF1(form);
            else
                QTest::mouseClick(form->TheoryFrame->helpButton(), Qt::LeftButton);
        };
        QVERIFY(withModal(open, [&](QWidget *) {
            QCOMPARE(form->HelpForm->WebBrowser1, browser); // one browser for the whole run
            QCOMPARE(browser->documentTitle(), guide ? QStringLiteral("Как работать с программой")
                                                     : QStringLiteral("Подсказка к шагу 1"));
            // Drawn anew each time, not the previous page's picture; from the top, and with
            // a history of its own.
            QCOMPARE(middleColour(browser),
                     guide ? QColor(0xcc, 0xff, 0xcc) : QColor(0xff, 0xcc, 0x99));
            // The previous round left the scroll bar elsewhere on purpose, so zero here shows that
            // opening a page resets the position.
            QCOMPARE(scroll->value(), 0);
            // A link followed in the round before must not stay in the history, or Back would lead
            // to a page of an earlier opening.
            QVERIFY(!browser->isBackwardAvailable());
            // Left elsewhere: on the other page, or the same page scrolled to its end.
            if (guide) {
                // The link stands at the end of the guide. It must be scrolled into view first,
                // because clickLink clicks at its place in the viewport.
                scroll->setValue(scroll->maximum());
                QVERIFY(clickLink(browser, QStringLiteral("К шагу 1")));
                QCOMPARE(browser->documentTitle(), QStringLiteral("Подсказка к шагу 1"));
            } else {
                QVERIFY(clickLink(browser, QStringLiteral("Руководство")));
                QCOMPARE(browser->documentTitle(), QStringLiteral("Как работать с программой"));
                // Without a range the next line would leave the bar at zero, and the following
                // round would have nothing to reset.
                QVERIFY(scroll->maximum() > 0);
                scroll->setValue(scroll->maximum());
            }
        }));
    }
    QCOMPARE(form->CurrentStep, 1);
    QCOMPARE(form->TheoryFrame->statusLabel(1)->text(), QStringLiteral("3"));
    QCOMPARE(form->TheoryFrame->cellColour(1), TTheoryFrame::CellRed);
}

void TestHelp::samePageShownAgainUnlessChanged()
{
    // A page opened again is shown as it was laid out, from its top, unless its file has
    // changed since it was read: then it is read anew.
    QString sections;
    for (int section = 1; section <= 60; ++section)
        sections += QStringLiteral("<p>Правило %1.</p>").arg(section);
    // Writes the page under the same name each time with a new title and the same body. Step 11 is
    // used by no other test, so rewriting its page disturbs nothing.
    const auto page = [&](const QString &title) {
        return writePage(QStringLiteral("help11.htm"),
                         helpPage(title, sections, "utf-8", QStringLiteral("utf-8")));
    };
    QVERIFY(page(QStringLiteral("Правила")));
    // Holds the revision seen at the first opening. It stands outside because each opening runs in
    // a lambda of its own.
    int revision = -1;
    QVERIFY(withHelpOn(11, [&](QTextBrowser *browser) {
        QCOMPARE(browser->documentTitle(), QStringLiteral("Правила"));
        revision = browser->document()->revision();
        QScrollBar *scroll = browser->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        // Proves that the page really was left scrolled down. Otherwise the zero expected at the
        // next opening would show nothing.
        QVERIFY(scroll->value() > 0);
    }));
    QVERIFY(withHelpOn(11, [&](QTextBrowser *browser) {
        // QTextDocument raises its revision when its contents change, so an equal number means
        // that the page was not set and laid out a second time.
        QCOMPARE(browser->document()->revision(), revision);
        QCOMPARE(browser->documentTitle(), QStringLiteral("Правила"));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
    }));
    // The new title is longer, so the file changes its size as well as its contents, even if both
    // versions are written within one tick of the file clock.
    QVERIFY(page(QStringLiteral("Правила безопасности")));
    QVERIFY(withHelpOn(11, [&](QTextBrowser *browser) {
        QCOMPARE(browser->documentTitle(), QStringLiteral("Правила безопасности"));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
    }));
}

void TestHelp::missingHelpPage()
{
    // Step 2 has no page in the folder.
    form->StartExecute(nullptr);
    // Passes step 1 to come to step 2, then fails that twice so that help is offered there.
    form->passStep();
    form->failStep();
    form->failStep();
    TTheoryFrame *workspace = form->TheoryFrame;
    const QString memo = workspace->taskMemo()->toPlainText();

    const auto pressHelp = [&] { QTest::mouseClick(workspace->helpButton(), Qt::LeftButton); };
    QVERIFY(withModal(pressHelp, [&](QWidget *shown) {
        QCOMPARE(shown, form->HelpForm);
        QTextBrowser *browser = form->HelpForm->WebBrowser1;
        // The browser keeps the address of the page that was asked for, although the text it shows
        // is a message made by the program.
        QCOMPARE(browser->source(),
                 QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help2.htm"))));
        // A short Russian message in the window that names the file and its folder.
        const QString text = browser->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Файл help2.htm не найден")), qPrintable(text));
        // The folder must be named in full, so that a teacher can see where the missing file is
        // expected.
        QVERIFY2(text.contains(QDir(m_pages.path()).absolutePath()), qPrintable(text));
    }));

    // The lesson goes on where it was.
    QCOMPARE(form->CurrentStep, 2);
    QCOMPARE(workspace->statusLabel(2)->text(), QStringLiteral("3"));
    QCOMPARE(workspace->cellColour(2), TTheoryFrame::CellRed);
    QCOMPARE(workspace->taskMemo()->toPlainText(), memo);
    QVERIFY(workspace->page<TStep2Frame>()->isVisible());
    QVERIFY(workspace->helpButton()->isEnabled());
    // Passing the step afterwards shows that the lesson still works and does not merely look
    // unchanged.
    form->passStep();
    QCOMPARE(form->CurrentStep, 3);
}

// `shows` is the text expected in the window: a sentence of the page if it must still be shown, or
// the reason if it must be refused.
void TestHelp::badPages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shows");
    const QString paragraph = QStringLiteral("<p>Развёртка коробочки и её линии сгиба.</p>");
    QByteArray huge = helpPage(QStringLiteral("Огромная"), QString(), "windows-1251",
                               QStringLiteral("windows-1251"));
    // Encoded by itself before it is repeated, so that a paragraph's size is counted in bytes of
    // the file. In Windows-1251 that is one byte a character, 44 in all.
    const QByteArray one = encoded(paragraph, "windows-1251");
    // 10 485 760 / 44 gives 238 312 whole paragraphs, or 10 485 728 bytes. They go in before the
    // closing body tag, so the page is sound apart from its size.
    huge.insert(huge.indexOf("</body>"), one.repeated(10 * 1024 * 1024 / one.size()));
    QTest::addRow("a page of 10 MB") << huge << QStringLiteral("Файл help3.htm слишком велик");
    // Tags left open, closed in the wrong order or never opened, an unfinished style rule and
    // malformed entities. The page must still open, and the list item from its middle must be
    // readable.
    QTest::addRow("broken HTML")
        << encoded(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Сломанная</head>"
                                  "<body><table><tr><td>Ячейка<p>Абзац <b>жирный <i>наклон</b>"
                                  "</td></tr><ul><li>Пункт списка</table></div></span><<>>"
                                  "&nbsp&amp;&#xZZZZ; <img src=> <a href=>ссылка<p>"
                                  "<style>p { color: </style><td>Хвост"),
                   "utf-8")
        << QStringLiteral("Пункт списка");
    // The empty charset makes helpPage leave out the meta element, as happens with pages saved by
    // simple editors.
    QTest::addRow("UTF-8 without a charset")
        << helpPage(QStringLiteral("Без кодировки"), paragraph, "utf-8", {})
        << QStringLiteral("Развёртка коробочки");
    QTest::addRow("Windows-1251 without a charset")
        << helpPage(QStringLiteral("Без кодировки"), paragraph, "windows-1251", {})
        << QStringLiteral("Развёртка коробочки");
    // A picture that cannot be found must not cost the pupil the text of the page.
    QTest::addRow("missing picture")
        << helpPage(QStringLiteral("Без картинки"),
                    QStringLiteral("<img src=\"nothing.svg\" width=\"50\" height=\"50\">") +
                        paragraph,
                    "utf-8", QStringLiteral("utf-8"))
        << QStringLiteral("Развёртка коробочки");
    QTest::addRow("broken pictures")
        << helpPage(QStringLiteral("Сломанные картинки"),
                    QStringLiteral("<img src=\"broken.svg\"><img src=\"broken.png\">"
                                   "<img src=\"broken.jpg\" width=\"100000\" height=\"100000\">") +
                        paragraph,
                    "utf-8", QStringLiteral("utf-8"))
        << QStringLiteral("Развёртка коробочки");
    QTest::addRow("empty file") << QByteArray() << QStringLiteral("Файл help3.htm пуст");
    // What stands in place of the page is made by badPages from the row's name: none of
    // it is read, also not by root, and none of it makes the window wait.
    const QString notRegular = QStringLiteral("Файл help3.htm — не обычный файл");
    QTest::addRow("folder in place of the page") << QByteArray() << notRegular;
    QTest::addRow("named pipe in place of the page") << QByteArray() << notRegular;
    QTest::addRow("link to an endless device in place of the page") << QByteArray() << notRegular;
    // Built to freeze or crash the layout: refused before it, each with its reason.
    const QString cell = QStringLiteral("<table border=1><tr><td>Сгиб");
    const QString tooDeepTables = QStringLiteral("таблицы вложены друг в друга глубже 8 уровней");
    QTest::addRow("tables nested 20 deep (minutes of layout)")
        << encoded(cell.repeated(20) + QStringLiteral("</td></tr></table>").repeated(20), "utf-8")
        << tooDeepTables;
    // The tables are left unclosed here, so the depth has to be measured from the opening tags
    // alone. The limit of 8 is passed just as in the row above.
    QTest::addRow("tables nested 5000 deep (a crash in layout)")
        << encoded(cell.repeated(5000), "utf-8") << tooDeepTables;
    // Each copy opens two elements, a list and an item, so 10 000 copies nest 20 000 deep. No
    // table is involved, and the general limit of 200 levels applies.
    QTest::addRow("lists nested 20 000 deep")
        << encoded(QStringLiteral("<ul><li>x").repeated(10000), "utf-8")
        << QStringLiteral("элементы страницы вложены друг в друга глубже 200 уровней");
    // Ends every twentieth cell with a new row, which makes 1000 rows of 20 cells. The nesting is
    // shallow, so it is the count of cells, 20 000 against 4000, that refuses the page.
    QString cells = QStringLiteral("<table border=1><tr>");
    for (int i = 1; i <= 20000; ++i)
        cells +=
            i % 20 ? QStringLiteral("<td>%1</td>").arg(i) : QStringLiteral("<td>%1<tr>").arg(i);
    QTest::addRow("a table of 20 000 cells")
        << encoded(cells, "utf-8") << QStringLiteral("в его таблицах больше 4000 клеток");
    // The pictures are refused one by one and the page stays, unlike the rows above, where the
    // whole page gives way to a message.
    QTest::addRow("pictures too large, of every kind")
        << helpPage(QStringLiteral("Огромные картинки"),
                    QStringLiteral("<img src=\"wide.svg\"><img src=\"long.svg\">"
                                   "<img src=\"endless.svg\"><img src=\"pipe.svg\">") +
                        paragraph,
                    "utf-8", QStringLiteral("utf-8"))
        << QStringLiteral("Развёртка коробочки");
}

void TestHelp::badPages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shows);
    const QString page = m_pages.filePath(QStringLiteral("help3.htm"));
    // Clears whatever an earlier run of this test left under the name. A folder needs
    // removeRecursively() and a file, link or pipe needs remove(); the call that does not fit does
    // nothing.
    QDir(page).removeRecursively();
    QFile::remove(page);
    // Runs on every way out, also after a failed check, which returns early.
    const auto removeSpecialPage = qScopeGuard([&] {
        // A pipe or link must not stay for the next row or test.
        QDir(page).removeRecursively();
        QFile::remove(page);
    });
    // The name of the row decides what is put in place of the page. The prefixes below must match
    // the row names in badPages_data, or the row falls through to an ordinary file with its empty
    // bytes.
    const QString tag = QLatin1String(QTest::currentDataTag());
    if (tag.startsWith(QLatin1String("folder")))
        QVERIFY(QDir().mkpath(page));
    else if (tag.startsWith(QLatin1String("named pipe")))
        QCOMPARE(::mkfifo(QFile::encodeName(page).constData(), 0600), 0);
    else if (tag.startsWith(QLatin1String("link to an endless device")))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), page));
    else
        QVERIFY(writePage(QStringLiteral("help3.htm"), bytes));
    // Pictures beyond their bounds: declared wider than drawn, too many bytes, endless, a pipe.
    QVERIFY(
        writePage(QStringLiteral("wide.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\">"
                  "<rect width=\"10\" height=\"10\"/></svg>"));
    // The element is 30 bytes long, so 100 000 copies make about 3 MB for a picture of harmless
    // size.
    QVERIFY(writePage(QStringLiteral("long.svg"),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">" +
                          QByteArray("<rect width=\"10\" height=\"10\"/>").repeated(100000) +
                          "</svg>"));
    const QString endless = m_pages.filePath(QStringLiteral("endless.svg"));
    const QString pipe = m_pages.filePath(QStringLiteral("pipe.svg"));
    // Both names are removed first because the test runs once for each row, and neither a link nor
    // a pipe can be created over an existing name.
    QFile::remove(endless);
    QFile::remove(pipe);
    // Reading this link yields zeros without end, and opening a pipe for reading blocks until
    // somebody writes. A reader that does not look at the kind of file first would hang the window
    // on either.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), endless));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(writePage(QStringLiteral("broken.svg"),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect wi"));
    // A proper PNG signature followed by junk: the file is recognised by its start and fails
    // later, in decoding.
    QVERIFY(writePage(QStringLiteral("broken.png"),
                      QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(300, 'x')));
    QVERIFY(writePage(QStringLiteral("broken.jpg"),
                      QByteArray("\xff\xd8\xff\xe0") + QByteArray(9, '\0')));

    THelpForm *help = form->HelpForm;
    QVERIFY(withHelpOn(3, [&](QTextBrowser *browser) {
        const QString text = browser->toPlainText();
        QVERIFY2(text.contains(shows), qPrintable(text.left(500)));
        // The window stays usable: the page is drawn, scrolls and the window closes by key.
        QVERIFY(!browser->grab().isNull());
        // Going to the end makes the browser lay out and scroll the complete page, so a page that
        // is slow or crashes there is caught too.
        QTest::keyClick(browser, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(browser, Qt::Key_Escape);
        // The key has closed the window before withModal does, which is why withModal accepts that
        // no modal window is left.
        QVERIFY(!help->isVisible());
    }));
    // And opens again on another page.
    QVERIFY(withHelpOn(1, [&](QTextBrowser *browser) {
        QCOMPARE(browser->documentTitle(), QStringLiteral("Подсказка к шагу 1"));
    }));
}

void TestHelp::pagesOverTheirBudget_data()
{
    // A page with what it loads (file name, bytes, ...), and what the window must show of
    // it: the reason it is refused, or a text of it and the colour a sheet gives that text.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QString>("shows"); // the reason after "Файл help3.htm ", or a text
    QTest::addColumn<QColor>("colour"); // of the text `shows`; invalid: not looked at
    QTest::addColumn<bool>("refused");
    const QString text = QStringLiteral("Развёртка коробочки и её линии сгиба.");
    const auto page = [&](const QString &head, const QString &body = QString()) {
        // Builds a sound page around the given head and body and ends it with `text`. Rows that
        // expect the page to be shown look for that sentence.
        return encoded(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Бюджет</title>"
                                      "%1</head><body>%2<p>%3</p></body></html>")
                           .arg(head, body, text),
                       "utf-8");
    };
    // Declares 2048 x 2048 points in a file of a few bytes, so the size once decoded is what
    // counts. One such picture has 4 194 304 points and four have 16 777 216.
    const QByteArray square =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2048\" height=\"2048\">"
        "<rect width=\"10\" height=\"10\"/></svg>";
    // Returns the files as name and bytes in turn, together with the markup that shows them. The
    // pictures are displayed at 32 x 32, so a budget based on the displayed size would not refuse
    // them.
    const auto pictures = [](int n, const QByteArray &bytes, const char *suffix = ".svg") {
        QByteArrayList files;
        QString body;
        for (int i = 0; i < n; ++i) {
            files << "p" + QByteArray::number(i) + suffix << bytes;
            body += QStringLiteral("<img src=\"p%1%2\" width=\"32\" height=\"32\">")
                        .arg(i)
                        .arg(QLatin1String(suffix));
        }
        return std::pair{files, body};
    };
    const QColor blue(0x00, 0x33, 0x99);
    const QByteArray blueSheet = "p { color: #003399 }";
    const QString link = QStringLiteral("<link rel=\"stylesheet\" href=\"s0.css\">");
    // Sheets s0.css ... each importing the next, the last one colouring the text.
    const auto chain = [&](int n, const QByteArray &rules) {
        QByteArrayList files;
        for (int i = 0; i < n; ++i)
            files << "s" + QByteArray::number(i) + ".css"
                  << (i + 1 < n ? "@import \"s" + QByteArray::number(i + 1) + ".css\";\n" + rules
                                : rules + blueSheet);
        return files;
    };
    const auto [many, manyBody] = pictures(300, square);
    QTest::addRow("300 pictures of 2048 x 2048, each within its bound")
        << page({}, manyBody) << many
        << QStringLiteral("показывает слишком большие картинки: вместе больше 16 миллионов "
                          "точек (все картинки страницы могут быть вместе не больше четырёх "
                          "картинок по 2048 × 2048 точек)")
        << QColor() << true;
    // Backgrounds named by a linked sheet are pictures of the page too.
    QByteArray backgrounds;
    QString classes;
    for (int i = 0; i < 300; ++i) {
        // Gives each of the 300 classes a picture of its own. They are named only in the sheet, so
        // counting the img elements would miss them.
        backgrounds += ".c" + QByteArray::number(i) + " { background-image: url(p" +
                       QByteArray::number(i) + ".svg) }\n";
        classes += QStringLiteral("<p class=\"c%1\">фон</p>").arg(i);
    }
    // Uses the pictures of the row before and adds the sheet. The page itself has no img element.
    QTest::addRow("300 backgrounds of 2048 x 2048 named by a linked sheet")
        << page(link, classes) << many + QByteArrayList{"s0.css", backgrounds}
        << QStringLiteral("показывает слишком большие картинки: вместе больше 16 миллионов "
                          "точек")
        << QColor() << true;
    // Four pictures are just at the limit and must pass, so the comparison has to allow equality.
    const auto [four, fourBody] = pictures(4, square);
    QTest::addRow("4 pictures of 2048 x 2048: shown")
        << page({}, fourBody) << four << text << QColor() << false;
    // Small in points and bytes, so the count of 101 alone is what refuses the page. The row with
    // 100 stands right at the limit.
    const auto [small, smallBody] = pictures(101, RedPicture.toUtf8());
    QTest::addRow("101 small pictures")
        << page({}, smallBody) << small
        << QStringLiteral("показывает слишком много картинок (их может быть не больше 100)")
        << QColor() << true;
    const auto [hundred, hundredBody] = pictures(100, RedPicture.toUtf8());
    QTest::addRow("100 small pictures: shown")
        << page({}, hundredBody) << hundred << text << QColor() << false;
    // A small picture padded to 3.5 MB: its file is read whole, its size is small.
    QImage dot(8, 8, QImage::Format_RGB32);
    // Filled so that no uninitialised pixels are saved. The image itself is tiny, and its weight
    // comes from the zeros appended below.
    dot.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    dot.save(&png, "PNG");
    // Bytes behind the end of a PNG do not hinder its decoding. Each file has 3 670 016 bytes of
    // padding, under the 4 MB allowed to one picture, but five of them come to more than 18 MB and
    // pass the common limit of 16 MB.
    const auto [heavy, heavyBody] = pictures(5, png.data() + QByteArray(3584 * 1024, '\0'), ".png");
    QTest::addRow("5 pictures of 3.5 MB")
        << page({}, heavyBody) << heavy
        << QStringLiteral("показывает слишком большие картинки: вместе больше 16 МБ") << QColor()
        << true;
    // Files over the bound of one picture: each shows a note, but what was read counts.
    const auto [over, overBody] = pictures(5, QByteArray(4 * 1024 * 1024 + 1, 'x'), ".png");
    QTest::addRow("5 files of over 4 MB")
        << page({}, overBody) << over
        << QStringLiteral("показывает слишком большие картинки: вместе больше 16 МБ") << QColor()
        << true;
    // The rule is 39 bytes with its line break, so 61 440 / 39 gives 1575 copies, or 61 425 bytes:
    // just under 60 KB. The sum in a row further down relies on this number.
    const QByteArray sixtyKilobytes =
        QByteArray("p.c1 b { color: #123456; margin: 1px }\n").repeated(60 * 1024 / 39);
    QTest::addRow("a chain of sheets of 60 KB, longer than 16")
        << page(link) << chain(20, sixtyKilobytes)
        << QStringLiteral("ссылается на слишком много таблиц стилей (их может быть не больше 16, "
                          "вместе с теми, что они подключают)")
        << QColor() << true;
    // The chain must be cut off at the limit of 16, not followed to its end first. The row expects
    // only the start of the message.
    QTest::addRow("a chain of 1000 short sheets")
        << page(link) << chain(1000, "b { color: #000000 }\n")
        << QStringLiteral("ссылается на слишком много таблиц стилей") << QColor() << true;
    // Exactly at the limit, and the colour comes from the sixteenth sheet, so all sixteen must
    // have been read.
    QTest::addRow("a chain of 16 short sheets: shown, the last one applies")
        << page(link) << chain(16, "b { color: #000000 }\n") << text << blue << false;
    QTest::addRow("17 imports in a <style>")
        << page(QStringLiteral("<style>") + QStringLiteral("@import \"s0.css\";").repeated(1) +
                [] {
                    // Adds t1.css to t16.css to the one import of s0.css, which makes 17. Only
                    // s0.css is written, so imports count even where the file is missing.
                    QString imports;
                    for (int i = 1; i < 17; ++i)
                        imports += QStringLiteral("@import \"t%1.css\";").arg(i);
                    return imports;
                }() +
                QStringLiteral("</style>"))
        << chain(1, {}) << QStringLiteral("ссылается на слишком много таблиц стилей") << QColor()
        << true;
    // 2000 paragraphs of two elements and the page's seven; 1575 rules a sheet and the
    // last sheet's own.
    QTest::addRow("two sheets of 60 KB on a page of 2000 paragraphs")
        << page(QStringLiteral("<link rel=\"stylesheet\" href=\"s0.css\">"),
                QStringLiteral("<p><b>x</b> y</p>").repeated(2000))
        << chain(2, sixtyKilobytes)
        << QStringLiteral("устроен слишком сложно: для страницы из 4007 элементов в его стилях "
                          "слишком много правил (3151; правила стилей, умноженные на элементы "
                          "страницы и их вложенность, — не больше 4 миллионов)")
        << QColor() << true;
    // The sheet counts as four rules, since "td, th" has two selectors. Against the same 4007
    // elements that stays far below the limit, which shows that a long page alone is no reason to
    // refuse.
    QTest::addRow("the shipped sheet on a page of 2000 paragraphs: shown")
        << page(link, QStringLiteral("<p><b>x</b> y</p>").repeated(2000))
        << QByteArrayList{"s0.css", blueSheet + "\nh1 { color: #000000 } td, th { margin: 1px }"}
        << text << blue << false;
    // Linked sheets: as a browser takes them.
    QTest::addRow("rel=\"stylesheet\" without a type applies")
        << page(link) << QByteArrayList{"s0.css", blueSheet} << text << blue << false;
    // rel is a list of words in which case does not matter, and the attributes may come in any
    // order and in either kind of quotes.
    QTest::addRow("rel=\"StyleSheet\" among other words applies")
        << page(QStringLiteral("<link href='s0.css' rel='alternate StyleSheet'>"))
        << QByteArrayList{"s0.css", blueSheet} << text << blue << false;
    QTest::addRow("type=\"text/css\" without rel applies")
        << page(QStringLiteral("<link type=\"text/css\" href=\"s0.css\">"))
        << QByteArrayList{"s0.css", blueSheet} << text << blue << false;
    // Black is the colour of text that no sheet has touched, so it shows that the sheet was left
    // out while the page was kept.
    QTest::addRow("another type does not apply")
        << page(QStringLiteral("<link rel=\"stylesheet\" type=\"text/plain\" href=\"s0.css\">"))
        << QByteArrayList{"s0.css", blueSheet} << text << QColor(Qt::black) << false;
    // The rule is followed by 70 KB of spaces, so it would work if the sheet were read. Only its
    // size keeps it from being applied.
    QTest::addRow("a sheet over its own bound is not used, the page is shown")
        << page(link) << QByteArrayList{"s0.css", blueSheet + QByteArray(70 * 1024, ' ')} << text
        << QColor(Qt::black) << false;
    // Text without a break: shown whole, wrapped.
    QTest::addRow("500 KB without a space")
        << page({}, QStringLiteral("<p>%1</p>").arg(QString(500 * 1024, QLatin1Char('x'))))
        << QByteArrayList{} << QString(1000, QLatin1Char('x')) << QColor() << false;
    // A piece is 11 bytes in UTF-8, so 40 000 of them make 440 000. The word runs across element
    // borders, and measuring each text piece by itself would see single letters only.
    QTest::addRow("440 KB of Cyrillic in bold pieces, without a space")
        << page({}, QStringLiteral("<p>%1</p>").arg(QStringLiteral("<b>ж</b>ш").repeated(40000)))
        << QByteArrayList{} << QStringLiteral("жш").repeated(400) << QColor() << false;
    // Each entity is one character for the reader but several in the source. A break put inside
    // one would show its letters instead of the sign.
    QTest::addRow("entities in a long word stay whole")
        << page({}, QStringLiteral("<p>%1</p>").arg(QStringLiteral("&amp;&#1078;").repeated(20000)))
        << QByteArrayList{} << QStringLiteral("&ж").repeated(400) << QColor() << false;
}

void TestHelp::pagesOverTheirBudget()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArrayList, files);
    QFETCH(QString, shows);
    QFETCH(QColor, colour);
    QFETCH(bool, refused);
    // A folder for this row alone, so hundreds of pictures and sheets do not gather in the shared
    // folder, where equal names from other rows could be picked up.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The list holds names and contents in turn, hence the step of two. The condition i + 1 < size
    // also copes with an empty list.
    for (qsizetype i = 0; i + 1 < files.size(); i += 2)
        QVERIFY(writeFile(folder.filePath(QString::fromUtf8(files.at(i))), files.at(i + 1)));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("help3.htm")), page));
    THelpForm *help = form->HelpForm;
    // Points the program at this folder before the page is loaded, because the page address is
    // derived from this path.
    help->executablePath = folder.filePath(QStringLiteral("tarvelo"));
    // Declared after `folder`, so it runs first on leaving: the path points back to the shared
    // folder before this one is deleted.
    const auto back =
        qScopeGuard([&] { help->executablePath = m_pages.filePath(QStringLiteral("tarvelo")); });
    QVERIFY(withHelpOn(3, [&](QTextBrowser *browser) {
        // What the page says, without the breaks it was given.
        QString text = browser->toPlainText();
        // U+200B is the zero-width space used as an invisible break. With it left in, a long word
        // would not match the expected text.
        text.remove(QChar(0x200B));
        // The heading of the program's own message tells a refused page from a shown one, and it
        // must be there exactly in the rows marked as refused.
        QCOMPARE(text.contains(QStringLiteral("Страница подсказки не открывается")), refused);
        QVERIFY2(text.contains(refused ? QStringLiteral("Файл help3.htm ") + shows : shows),
                 qPrintable(text.left(400)));
        // Holds for the refusal message as well as for pages: no stretch without a break may pass
        // the bound set for the layout.
        QVERIFY(longestUnbrokenText(*browser->document()) <= HelpPageMaxUnbrokenText);
        // Rows that do not care about colour pass a default QColor, which is invalid.
        if (colour.isValid()) {
            // Searches the document, where the breaks are still in place. That works because rows
            // with a colour look for an ordinary short sentence, which needs no breaks.
            QTextCursor found = browser->document()->find(shows);
            QVERIFY(!found.isNull());
            QCOMPARE(found.charFormat().foreground().color(), colour);
        }
        // The window stays usable: drawn, scrolled to the end, closed by key.
        QVERIFY(!browser->grab().isNull());
        QTest::keyClick(browser, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(browser, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }));
}

// Two functions read the same sheet, one counting its rules and the other listing its imports.
// Each row states both results, so that a text meant for one is also shown to be harmless to the
// other.
void TestHelp::styleSheetRules_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<qint64>("rules");
    QTest::addColumn<QStringList>("imports");
    QTest::addRow("empty") << QString() << qint64(0) << QStringList{};
    QTest::addRow("one rule") << "p { color: red }" << qint64(1) << QStringList{};
    // The three selectors h1, h2 and td.x share one block and count as three, because each has to
    // be matched against the elements of a page.
    QTest::addRow("a list of selectors counts each")
        << "h1, h2 , td.x { margin: 0 }" << qint64(3) << QStringList{};
    QTest::addRow("commas of values do not count")
        << "body { font-family: \"Liberation Sans\", Arial, sans-serif; margin: 0 1px }"
        << qint64(1) << QStringList{};
    // Only `p::after` and `q` are rules here. The braces and commas in the comment and in the
    // quoted value must be passed over, or the count would grow.
    QTest::addRow("commas and braces in comments and strings do not count")
        << "/* a, b { } */ p::after { content: \"{,}\" } q { }" << qint64(2) << QStringList{};
    // The @media block itself counts as one and the selectors p and li as two more, which makes
    // three.
    QTest::addRow("rules inside @media count")
        << "@media screen { p, li { color: red } }" << qint64(3) << QStringList{};
    // Covers a leading @charset, a comment, quoted and url() addresses, a medium after the address
    // and upper case. The imports themselves add nothing to the count of rules.
    QTest::addRow("imports at the start, in order")
        << "@charset \"utf-8\";\n/* first */ @import \"a.css\";\n@import url(b.css) screen;"
           "@IMPORT url( 'c.css' );\np { }"
        << qint64(1) << QStringList{"a.css", "b.css", "c.css"};
    // Only an import limited to print is passed over. The second one names screen as well and
    // stays, since the help window shows pages on a screen.
    QTest::addRow("imports for print only are not read")
        << "@import \"print.css\" print; @import \"all.css\" print, screen;" << qint64(0)
        << QStringList{"all.css"};
    QTest::addRow("an import after a rule is no import")
        << "p { } @import \"late.css\";" << qint64(1) << QStringList{};
    // The address cannot be trusted to be complete without its closing bracket, so it is not
    // reported.
    QTest::addRow("an unclosed import ends the imports")
        << "@import url(a.css" << qint64(0) << QStringList{};
}

void TestHelp::styleSheetRules()
{
    QFETCH(QString, css);
    QFETCH(qint64, rules);
    QFETCH(QStringList, imports);
    QCOMPARE(countStyleRules(css), rules);
    QCOMPARE(styleSheetImports(css), imports);
}

void TestHelp::textWithoutABreak_data()
{
    // A page's body, and the text the window must show of it, the invisible breaks removed.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    // 2500 letters in one word, also used further down as the paragraph beside a sheet that has no
    // spaces.
    const QString x = QString(2500, QLatin1Char('x'));
    QTest::addRow("letters") << x << x;
    // Neither element holds more than two letters, yet the reader sees one word of 3200. The
    // length must be carried on across tags.
    QTest::addRow("across inline elements") << QStringLiteral("<b>ab</b><i>cd</i>").repeated(800)
                                            << QStringLiteral("abcd").repeated(800);
    // These only look like entities. They are shown character by character as they are written, so
    // they must be counted and broken as plain text.
    QTest::addRow("entities Qt does not know stay as written")
        << QStringLiteral("&#,078;&zz;").repeated(600)
        << QStringLiteral("&#,078;&zz;").repeated(600);
    // The no-break space is expected back as U+00A0. Replacing it with an ordinary space would
    // make the text breakable, but would change what the page says.
    QTest::addRow("entities stay whole") << QStringLiteral("&amp;&#x436;&nbsp;").repeated(1500)
                                         << QStringLiteral("&ж\u00a0").repeated(1500);
    // Lies outside the basic plane and takes two UTF-16 units in a QString. A break between them
    // would leave two halves that are no characters.
    const QString face = QStringLiteral("\U0001F600");
    QTest::addRow("pairs of surrogates stay whole") << face.repeated(1500) << face.repeated(1500);
    // The letter e followed by a combining accent. A break between the two would part the accent
    // from its letter on the screen.
    const QString accented = QStringLiteral("e\u0301");
    QTest::addRow("a mark stays with its letter")
        << accented.repeated(1500) << accented.repeated(1500);
    // In the document's text a picture is the single character U+FFFC, so it belongs to the
    // unbroken stretch like a letter.
    QTest::addRow("pictures in a long word")
        << QStringLiteral("x<img src=\"a.svg\">").repeated(1500)
        << QStringLiteral("x\uFFFC").repeated(1500);
    QTest::addRow("no break where spaces already break")
        << QStringLiteral("развертка ").repeated(300) << QStringLiteral("развертка ").repeated(300);
    // The text of a sheet is not text of the page: a sheet without a space still applies.
    QTest::addRow("a sheet without a space still applies")
        << "<style>" + QStringLiteral("p.c%1{color:#000000}").arg(1).repeated(200) +
               "p{color:#003399}</style><p>" + x + "</p>"
        << x;
}

void TestHelp::textWithoutABreak()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    const QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>%1</body>"
                                        "</html>")
                             .arg(body);
    // Reads the page from bytes in memory. The path names a file that need not exist, so the test
    // needs neither folder nor window. An empty `problem` means that the page was accepted.
    const HelpPageRead read = readHelpPage(html.toUtf8(), false, QStringLiteral("/x/help3.htm"));
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QTextDocument document;
    document.setHtml(read.html);
    // Measured in the finished document, not in the HTML, because entities and tags change the
    // length of a stretch.
    QVERIFY(longestUnbrokenText(document) <= HelpPageMaxUnbrokenText);
    // As it stands in the document (a plain text would show no-break spaces as spaces).
    QString shown = document.toRawText();
    // toRawText() marks paragraph ends with U+2029, which is no part of the expected text.
    shown.remove(QChar::ParagraphSeparator);
    // Counted before the next line removes them, and used for the upper limit at the end.
    const qsizetype breaks = shown.count(QChar(0x200B));
    shown.remove(QChar(0x200B));
    QCOMPARE(shown.trimmed(), text.trimmed());
    // Only as many breaks as the stretches need: one after nearly every bound's length of
    // the page's text (an entity counts as written, a letter with its marks as one piece).
    QVERIFY(breaks <= body.size() / (HelpPageMaxUnbrokenText - 32));
    if (body.contains(QLatin1String("<style>"))) {
        // Ten letters are enough to find the paragraph and too few to reach the first inserted
        // break. Its blue colour shows that the sheet's last rule came through unharmed.
        QTextCursor found = document.find(text.left(10));
        QCOMPARE(found.charFormat().foreground().color(), QColor(0x00, 0x33, 0x99));
    }
}

void TestHelp::pictureNotBesideThePage()
{
    // A picture in a data: address is neither decoded by Qt nor shown: a note stands for it.
    QImage huge(3000, 3000, QImage::Format_Mono);
    // Gives all nine million pixels one value, so the PNG stays small although the picture is
    // large.
    huge.fill(0);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    huge.save(&png, "PNG");
    const QString address =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.data().toBase64());
    QVERIFY(writePage(QStringLiteral("help4.htm"),
                      helpPage(QStringLiteral("Картинка в адресе"),
                               QStringLiteral("<p><img src=\"%1\"></p><p>Текст.</p>").arg(address),
                               "utf-8", QStringLiteral("utf-8"))));
    QVERIFY(withHelpOn(4, [&](QTextBrowser *browser) {
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Текст.")));
        // The document keeps its resources under the address used in the page, so what it holds
        // for the picture can be asked for by that same address.
        const QVariant picture =
            browser->document()->resource(QTextDocument::ImageResource, QUrl(address));
        // The size of the note put in place of the picture. A picture that had been decoded would
        // be 3000 x 3000.
        QCOMPARE(qvariant_cast<QPixmap>(picture).size(), QSize(360, 64));
    }));
}

void TestHelp::links_data()
{
    // The text to click, which must stand in help1.htm exactly as written there by initTestCase.
    QTest::addColumn<QString>("link");
    // Relative targets are resolved against the address of help1.htm in links(), as the browser
    // does it.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opens"); // "window", "desktop" or "nowhere"
    QTest::addColumn<QString>("shows");
    QTest::addRow("another help page") << "Руководство"
                                       << "help0.htm"
                                       << "window"
                                       << "Урок состоит из двенадцати шагов.";
    QTest::addRow("the page itself") << "Эта страница"
                                     << "help1.htm"
                                     << "window"
                                     << "Линии чертежа бывают разные.";
    // The target stays on the same page, but its address differs by the fragment. Going there is
    // therefore a step in the history that Back can undo.
    QTest::addRow("a place on the page") << "В конец"
                                         << "help1.htm#end"
                                         << "window"
                                         << "Линии чертежа бывают разные.";
    QTest::addRow("a help page that is missing") << "Шаг девять"
                                                 << "help9.htm"
                                                 << "window"
                                                 << "Файл help9.htm не найден";
    QTest::addRow("web address") << "Сайт"
                                 << "https://example.org/lines"
                                 << "desktop"
                                 << "";
    QTest::addRow("mail") << "Учителю"
                          << "mailto:teacher@example.org"
                          << "desktop"
                          << "";
    QTest::addRow("a file that is not a page") << "План урока"
                                               << "plan.pdf"
                                               << "nowhere"
                                               << "«plan.pdf» не открывается из окна подсказки";
    // The link is a file address in the page, while the target here is a bare path. Resolved
    // against the page's file address, it comes to the same URL.
    QTest::addRow("a program") << "Оболочка"
                               << "/bin/sh"
                               << "nowhere"
                               << "«sh» не открывается из окна подсказки";
    // The file does not exist either, yet the expected message is the refusal and not "not found":
    // where the page lies is judged first.
    QTest::addRow("a page outside the help folder")
        << "Чужая страница"
        << "../elsewhere.htm"
        << "nowhere"
        << "«elsewhere.htm» не открывается из окна подсказки";
}

void TestHelp::links()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, opens);
    QFETCH(QString, shows);
    const QUrl page = QUrl::fromLocalFile(m_pages.filePath(QStringLiteral("help1.htm")));
    const QUrl url = page.resolved(QUrl(target));
    // Created before the click, so that no web page, mail program or file is opened on the machine
    // running the tests.
    DesktopHandler desktop;
    QVERIFY(withHelpOn(1, [&](QTextBrowser *browser) {
        // A refused link says why in a message box of its own, closed here.
        QString message;
        // Must be queued before the click, because a message box blocks inside it. The timer then
        // fires in the box's own loop, where the box, not the help window, is the active modal
        // one.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The text is copied out before the box is rejected, since the box may be
                // destroyed as soon as it closes.
                message = box->text();
                box->reject();
            }
        });
        QVERIFY(clickLink(browser, link));
        if (opens != QLatin1String("window")) {
            // The window stays on its page; only web and mail go to the desktop.
            QCOMPARE(desktop.opened,
                     opens == QLatin1String("desktop") ? QList<QUrl>{url} : QList<QUrl>{});
            // A link that is handed on or refused must leave the page and its title alone, and not
            // show an empty page.
            QCOMPARE(browser->source(), page);
            QCOMPARE(browser->documentTitle(), QStringLiteral("Подсказка к шагу 1"));
            QVERIFY2(message.contains(shows), qPrintable(message));
            return;
        }
        QVERIFY(message.isEmpty());
        QVERIFY(desktop.opened.isEmpty());
        // The address is compared in full, fragment included, and also for the missing page, which
        // keeps its own address while the message is shown.
        QCOMPARE(browser->source(), url);
        QVERIFY2(browser->toPlainText().contains(shows), qPrintable(browser->toPlainText()));
        // Alt+Left goes back, Alt+Right forward again.
        QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
        // Back must return to the page itself, not to its address with a fragment, and show its
        // text again.
        QCOMPARE(browser->source(), page);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Линии чертежа бывают разные.")));
        QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(browser->source(), url);
        QVERIFY(browser->toPlainText().contains(shows));
    }));
}

void TestHelp::escapeCloses_data()
{
    // Names the place that holds the keyboard focus when Escape is pressed. escapeCloses compares
    // these words, so both must change together.
    QTest::addColumn<QString>("focus");
    QTest::addRow("the page") << "page";
    QTest::addRow("a link, reached by Tab") << "link";
    QTest::addRow("the window itself") << "window";
    QTest::addRow("another page, reached by a link") << "followed";
}

void TestHelp::escapeCloses()
{
    QFETCH(QString, focus);
    THelpForm *help = form->HelpForm;
    QVERIFY(withHelpOn(1, [&](QTextBrowser *browser) {
        // As the pupil's window manager does, the new window takes the activation.
        help->activateWindow();
        QApplication::setActiveWindow(help);
        browser->setFocus();
        if (focus == QLatin1String("link")) {
            // Tab moves the browser to its first link and selects it, which is why the cursor's
            // format tells whether a link was reached.
            QTest::keyClick(browser, Qt::Key_Tab);
            QVERIFY(browser->textCursor().charFormat().isAnchor());
        } else if (focus == QLatin1String("window")) {
            // After this no widget has the focus, and the key goes to the window itself, as chosen
            // below.
            browser->clearFocus();
        } else if (focus == QLatin1String("followed")) {
            QVERIFY(clickLink(browser, QStringLiteral("Руководство")));
            QCOMPARE(browser->documentTitle(), QStringLiteral("Как работать с программой"));
        }
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : help;
        // Makes sure that the key is sent to the help window. A focus widget left in the main
        // window would make the test press Escape in the wrong place.
        QCOMPARE(focused->window(), help);
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }));
    QCOMPARE(form->CurrentStep, 0);
}

void TestHelp::contextMenuInRussian()
{
    QVERIFY(withHelpOn(1, [&](QTextBrowser *browser) {
        // Over a link, where the menu is the fullest.
        QTextCursor link = browser->document()->find(QStringLiteral("Руководство"));
        QVERIFY(!link.isNull());
        link.setPosition(link.selectionStart() + 1);
        // With text selected, the entries that need a selection are there to be checked too.
        browser->selectAll();
        // The caller owns a menu created this way, so the smart pointer deletes it when the check
        // ends.
        std::unique_ptr<QMenu> menu(
            browser->createStandardContextMenu(browser->cursorRect(link).center()));
        QStringList texts;
        // Separators have no text and would fail the search for a Russian letter.
        for (const QAction *action : menu->actions())
            if (!action->isSeparator()) texts << action->text();
        // An empty menu would pass the loop below without one comparison, hence the lower bound.
        QVERIFY(texts.size() >= 3);
        static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-я]"));
        // One letter is enough to tell a translated entry from Qt's English one, also where the
        // entry contains a shortcut in Latin letters. The failure prints the whole menu.
        for (const QString &text : texts)
            QVERIFY2(text.contains(cyrillic), qPrintable(texts.join(QLatin1String(" | "))));
    }));
}

void TestHelp::pageTextForScreenReaders()
{
    QVERIFY(withHelpOn(1, [&](QTextBrowser *browser) {
        QVERIFY(accessibleText(browser).contains(QStringLiteral("Линии чертежа бывают разные.")));
        // Follows a link and asks again: the interface must report the new page and not the text
        // it had before.
        QVERIFY(clickLink(browser, QStringLiteral("Руководство")));
        QVERIFY(
            accessibleText(browser).contains(QStringLiteral("Урок состоит из двенадцати шагов.")));
    }));
    // The message for a missing page is read out too.
    QVERIFY(withHelpOn(2, [&](QTextBrowser *browser) {
        QVERIFY(accessibleText(browser).contains(QStringLiteral("help2.htm")));
    }));
}

void TestHelp::shippedPages_data()
{
    // The pages the program asks for: the guide and the steps on which help is offered.
    QTest::addColumn<QString>("name");
    // Steps 7 and 11 are not in the list, so no page is expected for them. A step that begins to
    // offer help has to be added here.
    for (int step : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12})
        QTest::addRow("help%d.htm", step) << QStringLiteral("help%1.htm").arg(step);
    // The answers of help5's self-test, a page of their own that it links to.
    QTest::addRow("help5_answers.htm") << QStringLiteral("help5_answers.htm");
}

void TestHelp::shippedPages()
{
    // They stand beside the program, which is the working folder of the tests.
    QFETCH(QString, name);
    // These pages are looked for in the current folder and not in the temporary one, so the test
    // depends on the folder it is started from.
    const QString path = QDir::current().absoluteFilePath(name);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // Decoded as the program does it, so the search below sees the same source text that the
    // browser is given.
    const QString source = ::decodeHelpPage(file.readAll());
    // Nothing the browser would drop silently.
    for (const char *dropped : {"<svg", "<details", "<script", "<iframe", "<object"})
        QVERIFY2(!source.contains(QLatin1String(dropped), Qt::CaseInsensitive), dropped);

    // A browser without the help window around it, since only the loading of pages is tested. It
    // gets the window's classic size of 688 x 453.
    HelpBrowser browser;
    browser.resize(688, 453);
    browser.setSource(QUrl::fromLocalFile(path));
    QVERIFY(!browser.documentTitle().isEmpty());
    const QString text = browser.toPlainText();
    QVERIFY(!text.contains(QStringLiteral("Страница подсказки не открывается")));
    // U+FFFD is what a decoder puts in place of bytes it cannot read, so one of them means a
    // wrongly declared charset or a damaged page.
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    // Four Cyrillic letters in a row make a chance match in garbled text unlikely. ё and Ё are
    // named apart because they lie outside the range А-я.
    static const QRegularExpression russianWord(QStringLiteral("[А-Яа-яЁё]{4,}"));
    QVERIFY(browser.documentTitle().contains(russianWord));
    QVERIFY(text.contains(russianWord));

    // Every picture loads and decodes (SVG through Qt's plugin); every link to a page leads
    // to a page that exists.
    int pictures = 0;
    // Walks the finished document, where pictures and links are character formats of text
    // fragments. This checks what was really taken from the page, not what its source says.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                const QString picture = format.toImageFormat().name();
                // Asked for through the browser, by the name written in the page, so the picture
                // takes the same path as when the page is shown.
                const QImage image = qvariant_cast<QImage>(
                    browser.loadResource(QTextDocument::ImageResource, QUrl(picture)));
                QVERIFY2(!image.isNull(), qPrintable(picture));
                // The picture itself, not the note that stands for a refused one.
                const QString file = QDir::current().absoluteFilePath(picture);
                // Reads the file a second time without the browser. A refused picture still yields
                // an image, the note, so only the reported problem and the compared sizes tell the
                // two apart.
                const HelpPicture read = readHelpPicture(file);
                QVERIFY2(read.problem.isEmpty(), qPrintable(picture));
                QCOMPARE(image.size(), read.image.size());
                ++pictures;
            }
            // A named place on a page is an anchor as well, but it has no address to follow.
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                const QUrl target = browser.source().resolved(QUrl(format.anchorHref()));
                // Links to web pages and mail leave the help window and have no file to look for.
                // For a page, toLocalFile() leaves out the fragment, so a link to a place on a
                // page is checked by its file.
                if (opensInHelpWindow(target))
                    QVERIFY2(QFileInfo::exists(target.toLocalFile()),
                             qPrintable(format.anchorHref()));
            }
        }
    }
    // Each img in the source must have come up in the walk above. A smaller number means that the
    // browser dropped a picture without a word.
    QCOMPARE(pictures, int(source.count(QStringLiteral("<img"), Qt::CaseInsensitive)));
}

// The classes with Q_OBJECT are defined in a .cpp file, so the code moc generates for them has to
// be included at its end, after their definitions. Without it the signals and the test slots would
// not link.
TARVELO_TEST_MAIN(TestHelp)
#include "tst_help.moc"
