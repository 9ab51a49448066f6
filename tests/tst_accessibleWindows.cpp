// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The check window and its fold tab for a pupil who uses the keyboard alone, a screen reader,
// large text, a dark or high-contrast palette, or who does not tell red from green: Tab
// walks every control and never stays caught, each change is announced, the windows fit the
// screen at twice the scale and with an 18-point font, texts and lines keep their contrast
// under three palettes, and the check's marks differ by their drawing as well as colour.
// With TARVELO_SHOTS set to a folder, the windows are saved there under each palette and
// size, and the overlay as a deuteranope sees it.

#include "tests/testSupport.h"

#include "classroom/ClassWindow.h"
#include "classroom/classPictures.h"
#include "classroom/classRecord.h"
#include "classroom/classTableModel.h"
#include "classroom/pupilNameDialog.h"
#include "controls/accessibility.h"
#include "controls/announce.h"
#include "controls/focusRing.h"
#include "foldview/foldView.h"
#include "pattern/patternCheck.h"
#include "pattern/patternPicture.h"
#include "patternview/lineLegend.h"
#include "patternview/patternCheckView.h"
#include "patternview/patternCheckWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUuid>

#include <cmath>
#include <memory>

using namespace pattern;

namespace
{

// The key with a fold left out, a fold drawn as contour and an extra line on the base.
QList<Line> threeErrors()
{
    QList<Line> drawing;
    for (const Line &l : boxKey().lines) {
        if (l.from.y() == 3 && l.to.y() == 3 && l.kind == LineKind::Fold) continue;
        const bool lower = l.from.y() == 15 && l.to.y() == 15 && l.kind == LineKind::Fold;
        drawing.append({l.from, l.to, lower ? LineKind::Contour : l.kind});
    }
    drawing.append({{6, 6}, {10, 6}, LineKind::Contour});
    return drawing;
}

// The check window as the program opens it: the check, then the fold as a tab.
struct CheckWindow {
    PatternCheckWindow window;
    FoldView *fold = new FoldView;

    explicit CheckWindow(const QList<Line> &lines = threeErrors())
    {
        window.setCheck(checkPattern(lines), 1);
        fold->setLines(lines);
        window.addView(fold, QStringLiteral("Сложить"));
    }
};

QString announced(QWidget *window)
{
    auto *area = window->findChild<AnnouncementArea *>();
    return area ? area->message() : QString();
}

// Presses Tab from the focus until it comes back to `start`; the widgets it passed, each
// once, in order. Empty when it never comes back: the keyboard is caught.
QList<QWidget *> tabRound(QWidget *start, int limit = 60)
{
    QList<QWidget *> passed{start};
    for (int k = 0; k < limit; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (now == start && passed.size() > 1) return passed;
        if (now && passed.last() != now && now != start) passed << now;
    }
    return {};
}

QString names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (QWidget *w : widgets)
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName());
    return out.join(QStringLiteral(", "));
}

// The palettes a pupil may set: the program's own, a dark one and a high-contrast one.
QPalette paletteNamed(const QString &name, const QPalette &standard)
{
    if (name == u"default") return standard;
    QPalette p;
    const bool dark = name == u"dark";
    const QColor window = dark ? QColor(0x2b, 0x2b, 0x2b) : Qt::black;
    const QColor text = dark ? QColor(0xe6, 0xe6, 0xe6) : Qt::white;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase,
                      QPalette::ToolTipBase})
        p.setColor(role, role == QPalette::Base && dark ? QColor(0x1e, 0x1e, 0x1e) : window);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                      QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::Highlight, dark ? QColor(0x3d, 0x7a, 0xd6) : QColor(Qt::yellow));
    p.setColor(QPalette::HighlightedText, dark ? QColor(Qt::white) : QColor(Qt::black));
    p.setColor(QPalette::Link, dark ? QColor(0x8a, 0xb4, 0xf8) : QColor(Qt::cyan));
    p.setColor(QPalette::Light, dark ? QColor(0x50, 0x50, 0x50) : QColor(Qt::white));
    p.setColor(QPalette::Midlight, dark ? QColor(0x45, 0x45, 0x45) : QColor(Qt::white));
    p.setColor(QPalette::Mid, dark ? QColor(0x35, 0x35, 0x35) : QColor(Qt::gray));
    p.setColor(QPalette::Dark, dark ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// The highest contrast of any pixel in `area` of `image` against the pixel `background`.
double textContrast(const QImage &image, const QRect &area, const QColor &background)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
    return best;
}

// The window as drawn, one pixel a unit of the layout's, on a scaled screen too.
QImage grabOf(QWidget *window)
{
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.devicePixelRatio() == 1 ? image : image.scaled(window->size());
}

QRect inWindow(QWidget *widget, QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// One mark's sample, drawn as the check draws it, in grey: its colour left out.
QImage greySample(StepMark mark)
{
    QImage image(96, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintMarkSample(painter, QRectF(image.rect()), mark, LineKind::Contour, 3, 1);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// What a sample looks like without colour: across each column, how many separate strokes
// and how tall the ink stands, at their fewest and most along the line.
struct Shape {
    int strokes = 0;
    int lowest = 1000, tallest = 0;
    bool operator==(const Shape &) const = default;
};
Shape shapeOf(const QImage &grey)
{
    Shape shape;
    for (int x = grey.width() / 4; x < 3 * grey.width() / 4; ++x) {
        int strokes = 0, top = -1, bottom = -1;
        bool inInk = false;
        for (int y = 0; y < grey.height(); ++y) {
            const bool ink = qGray(grey.pixel(x, y)) < 245;
            if (ink && !inInk) ++strokes;
            if (ink) bottom = y, top = top < 0 ? y : top;
            inInk = ink;
        }
        shape.strokes = std::max(shape.strokes, strokes);
        const int tall = top < 0 ? 0 : bottom - top + 1;
        shape.lowest = std::min(shape.lowest, tall);
        shape.tallest = std::max(shape.tallest, tall);
    }
    return shape;
}

// A colour as a deuteranope sees it (Machado, Oliveira and Fernandes, 2009, full severity).
QColor asDeuteranope(const QColor &c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto gamma = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    };
    const double r = linear(c.redF()), g = linear(c.greenF()), b = linear(c.blueF());
    return QColor::fromRgbF(float(gamma(0.367322 * r + 0.860646 * g - 0.227968 * b)),
                            float(gamma(0.280085 * r + 0.672501 * g + 0.047413 * b)),
                            float(gamma(-0.011820 * r + 0.042940 * g + 0.968881 * b)));
}

QImage asDeuteranope(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, QRgb> seen;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto it = seen.find(line[x]);
            if (it == seen.end()) it = seen.insert(line[x], asDeuteranope(QColor(line[x])).rgb());
            line[x] = *it;
        }
    }
    return out;
}

// A pupil's record: on `step`, with `wrongNow` wrong answers there; finished at 13.
PupilRecord pupilRecord(const QString &pupil, int step, int wrongNow)
{
    PupilRecord r;
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 1;
    r.pupil = pupil;
    r.started = QDateTime::currentDateTime().addSecs(-600);
    r.updated = QDateTime::currentDateTime();
    r.step = step;
    for (int s = 1; s < qMin(step, 13); ++s)
        r.steps[size_t(s - 1)] = StepRecord{asksQuestion(s) ? 1 : 0, false, 30, true};
    if (step <= StepCount)
        r.steps[size_t(step - 1)] =
            StepRecord{asksQuestion(step) ? wrongNow + 1 : 0, false, 30, false};
    return r;
}

bool writeRecord(const QString &folder, const PupilRecord &r)
{
    QFile file(QDir(folder).filePath(recordFileName(r.run)));
    return file.open(QIODevice::WriteOnly) && file.write(recordToJson(r)) > 0;
}

void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("TARVELO_SHOTS");
    if (!folder.isEmpty()) image.save(folder + QLatin1Char('/') + name);
}

} // namespace

class TestAccessibleWindows : public QObject
{
    Q_OBJECT

    QPalette m_standard;

private slots:
    void initTestCase() { m_standard = QApplication::palette(); }
    void cleanup()
    {
        QApplication::setPalette(m_standard);
        QVERIFY(noWindowLeft());
    }

    // --- keys ------------------------------------------------------------------------------

    // Tab walks every control of each tab in reading order, "Закрыть" last, and comes back:
    // nothing catches the keyboard. Ctrl+Tab turns the tabs.
    void tabWalksEveryControl()
    {
        CheckWindow w;
        QVERIFY(showActive(&w.window));
        QTRY_COMPARE(QApplication::focusWidget(), w.window.errorList());
        const QList<QWidget *> check = tabRound(w.window.errorList());
        QVERIFY2(!check.isEmpty(), "Tab caught on the check's tab");
        QVERIFY2(check.contains(w.window.closeButton()), qPrintable(names(check)));
        QVERIFY2(check.contains(w.window.tabs()->tabBar()), qPrintable(names(check)));
        QCOMPARE(check.size(), 3);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.window.tabs()->currentWidget(), w.fold);
        w.fold->canvas()->setFocus(Qt::TabFocusReason);
        const QList<QWidget *> fold = tabRound(w.fold->canvas());
        QVERIFY2(!fold.isEmpty(), "Tab caught on the fold's tab");
        const QList<QWidget *> reading{w.fold->canvas(),         w.fold->slider(),
                                       w.fold->playButton(),     w.fold->resetButton(),
                                       w.fold->resultLabel(),    w.window.closeButton(),
                                       w.window.tabs()->tabBar()};
        QCOMPARE(names(fold), names(reading));
        // Every button has a key of its own, and no label's key is a button's or another's.
        QSet<QChar> keys;
        QStringList texts;
        for (QPushButton *b : w.window.findChildren<QPushButton *>()) {
            QVERIFY2(b->text().indexOf(u'&') >= 0, qPrintable(b->text()));
            texts << b->text();
        }
        for (QLabel *l : w.window.findChildren<QLabel *>())
            if (l->buddy()) texts << l->text();
        QVERIFY(texts.size() >= 5);
        for (const QString &text : std::as_const(texts)) {
            const qsizetype amp = text.indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
            QVERIFY2(!keys.contains(text[amp + 1].toLower()), qPrintable(text));
            keys.insert(text[amp + 1].toLower());
        }
        w.window.reject();
    }

    // The focus is drawn clearly on every control: a solid ring of at least 3:1 against the
    // window, under each palette; the picture draws its own on its white paper.
    void focusDrawnClearly_data()
    {
        QTest::addColumn<QString>("palette");
        for (const char *p : {"default", "dark", "high contrast"})
            QTest::addRow("%s", p) << QString::fromLatin1(p);
    }
    void focusDrawnClearly()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(paletteNamed(palette, m_standard));
        CheckWindow w;
        QVERIFY(showActive(&w.window));
        w.window.tabs()->setCurrentWidget(w.fold);
        for (QWidget *control :
             QList<QWidget *>{w.fold->slider(), w.fold->playButton(), w.fold->resetButton(),
                              w.fold->resultLabel(), w.window.closeButton()}) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasFocus());
            QWidget *ring = focusRing(&w.window);
            QVERIFY(ring);
            QTRY_VERIFY(ring->isVisible());
            // Around the control, or around the scrolled area that holds it.
            QWidget *ringed = control == w.fold->resultLabel() ? w.fold->resultArea() : control;
            QCOMPARE(ring->parentWidget(), &w.window);
            QVERIFY(ring->geometry().contains(inWindow(ringed, &w.window)));
            QVERIFY(!ring->geometry().adjusted(4, 4, -4, -4).contains(inWindow(ringed, &w.window)));
            const QImage image = grabOf(&w.window);
            const QPoint corner = ring->mapTo(&w.window, QPoint(0, ring->height() / 2));
            const QColor background =
                w.window.palette().color(QPalette::Window); // the ring lies on the window
            const double c = contrastRatio(image.pixelColor(corner), background);
            QVERIFY2(c >= 3,
                     qPrintable(QStringLiteral("%1: %2").arg(control->objectName()).arg(c)));
        }
        saveShot(grabOf(&w.window), QStringLiteral("focus-%1.png").arg(palette));
        w.fold->canvas()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!focusRing(&w.window)->isVisible());
        const QImage canvas = w.fold->canvas()->grab().toImage();
        QVERIFY(contrastRatio(canvas.pixelColor(3, canvas.height() / 2), Qt::white) >= 3);
        w.window.reject();
    }

    // --- a screen reader -----------------------------------------------------------------

    // A link reached by Tab says where it leads and which error it mends.
    void linkSaysItsTarget()
    {
        CheckWindow w;
        QVERIFY(showActive(&w.window));
        QTRY_COMPARE(QApplication::focusWidget(), w.window.errorList());
        // A caret in the list: the arrows walk it.
        QVERIFY(w.window.errorList()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        const QStringList said{
            QStringLiteral("Ссылка «как надо»: подсказка к шагу 12, раздел «Линии сгиба». "
                           "Ошибка: Нет линии сгиба между дном и верхней стенкой"),
            QStringLiteral("Ссылка «как надо»: подсказка к шагу 12, раздел «Какая линия где». "
                           "Ошибка: Линия сгиба между дном и нижней стенкой начерчена контурной "
                           "линией, а нужна штрихпунктирная с двумя точками"),
            QStringLiteral("Ссылка «как надо»: подсказка к шагу 12, раздел «Лишние линии». "
                           "Ошибка: Лишние линии, которых нет на развёртке: 1 (на дне)")};
        for (const QString &s : said) {
            QTest::keyClick(w.window.errorList(), Qt::Key_Tab);
            QTRY_COMPARE(announced(&w.window), s);
        }
        // Back to the first link by Shift+Tab: said again.
        QTest::keyClick(w.window.errorList(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(announced(&w.window), said[1]);
        QTest::keyClick(w.window.errorList(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_COMPARE(announced(&w.window), said[0]);
        w.window.reject();
    }

    // The parts a link names are the help page's own headings.
    void linkTargetsAreTheHelpHeadings()
    {
        QFile file(QStringLiteral("help12.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringDecoder decode("windows-1251");
        const QString page = decode(file.readAll());
        static const QRegularExpression heading(
            QStringLiteral("<a name=\"(\\w+)\"></a>([^<]+)</h"));
        QStringList parts;
        for (auto it = heading.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            QCOMPARE(helpPartTitle(QStringLiteral("help12.htm#") + m.captured(1)),
                     m.captured(2).trimmed());
            parts << m.captured(1);
        }
        QVERIFY(parts.size() >= 9);
        // Every error the check names links to one of them.
        for (const QList<Line> &lines :
             {threeErrors(), QList<Line>{{{0, 0}, {5, 5}, LineKind::Contour}}})
            for (const NamedError &e : checkPattern(lines).errors)
                QVERIFY2(!helpPartTitle(e.helpPage).isEmpty(), qPrintable(e.helpPage));
        QCOMPARE(helpPartTitle(QStringLiteral("help12.htm")), QString());
        QCOMPARE(helpPartTitle(QStringLiteral("help12.htm#nothing")), QString());
    }

    // The legend is one picture described in words: no loose label a reader would speak
    // with the verdict.
    void legendIsNoLooseText()
    {
        for (auto answer :
             {PatternCheckWindow::Answer::Shown, PatternCheckWindow::Answer::Hidden}) {
            PatternCheckWindow window;
            window.setCheck(checkPattern(boxKey().lines), 1, GridCells, answer);
            for (QLabel *label : window.findChildren<QLabel *>())
                for (StepMark m :
                     {StepMark::Right, StepMark::Missing, StepMark::Extra, StepMark::WrongKind})
                    QVERIFY2(label->text() != markName(m) && label->text() != u"Цвета линий:"_qs,
                             qPrintable(label->text()));
            QAccessibleInterface *legend = QAccessible::queryAccessibleInterface(window.legend());
            QCOMPARE(legend->text(QAccessible::Name), QStringLiteral("Цвета линий"));
            const QString description = legend->text(QAccessible::Description);
            QVERIFY(description.contains(QStringLiteral("лишняя — ") + markLook(StepMark::Extra)));
            QCOMPARE(description.contains(markName(StepMark::Missing)),
                     answer == PatternCheckWindow::Answer::Shown);
            QVERIFY(!window.accessibleDescription().contains(markName(StepMark::WrongKind)));
        }
    }

    // The fold's result is said when the fold ends and when the pupil reaches it.
    void foldResultSpoken()
    {
        QList<Line> lines = boxKey().lines;
        lines.removeAll(Line{{14, 0}, {14, 18}, LineKind::Fold});
        CheckWindow w(lines);
        QVERIFY(showActive(&w.window));
        w.window.tabs()->setCurrentWidget(w.fold);
        const QString result = w.fold->model().resultLine();
        QVERIFY(result.startsWith(u"Коробочка не закрылась"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(announced(&w.window), result, FoldView::PlayMilliseconds * 4);
        QVERIFY(!w.fold->isPlaying());
        // The view turned by the arrows says where it looks from.
        w.fold->canvas()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.fold->canvas(), Qt::Key_Left);
        QCOMPARE(announced(&w.window), u"Поворот -35°, наклон 55°"_qs);
        QTest::keyClick(w.fold->canvas(), Qt::Key_Up);
        QCOMPARE(announced(&w.window), u"Поворот -35°, наклон 45°"_qs);
        QTest::keyClick(w.fold->canvas(), Qt::Key_Home);
        QCOMPARE(announced(&w.window), u"Исходный вид"_qs);
        QCOMPARE(w.fold->camera(), FoldCamera());
        w.fold->resetButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.fold->resetButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.fold->resultLabel());
        QCOMPARE(announced(&w.window), u"Результат сложения: "_qs + result);
        w.window.reject();
    }

    // The name dialog without a name says why it cannot start: in sight, and on Enter to a
    // screen reader; with a name, Enter starts.
    void nameDialogSaysWhyNot_data()
    {
        QTest::addColumn<bool>("roster");
        QTest::addColumn<QString>("why");
        QTest::addRow("typed name") << false
                                    << QStringLiteral("Урок не начат: напиши имя и фамилию, иначе "
                                                      "учитель не узнает, чей это урок.");
        QTest::addRow("class list") << true
                                    << QStringLiteral("Урок не начат: выбери себя в списке класса, "
                                                      "иначе учитель не узнает, чей это урок.");
    }
    void nameDialogSaysWhyNot()
    {
        QFETCH(bool, roster);
        QFETCH(QString, why);
        NameChoice choice;
        if (roster) choice.roster = QList<RosterEntry>{{u"Аня Петрова"_qs, u"anya"_qs}};
        PupilNameDialog dialog(choice);
        QVERIFY(showActive(&dialog));
        QVERIFY(dialog.whyLabel()->isVisible());
        QCOMPARE(dialog.whyLabel()->text(), why);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(announced(&dialog), why);
        // Blanks are no name.
        if (!roster) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("PupilNameEdit"));
            QTest::keyClicks(name, QStringLiteral("   "));
            QVERIFY(dialog.whyLabel()->isVisible());
            name->setText(u"Аня Петрова"_qs);
        } else {
            dialog.findChild<QListWidget *>(QStringLiteral("PupilRosterList"))->setCurrentRow(0);
        }
        QVERIFY(!dialog.whyLabel()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.pupil().name, u"Аня Петрова"_qs);
    }

    // --- the teacher's window ---------------------------------------------------------------

    // By keys alone: Tab leaves the table and reaches every button; each button has its key;
    // the summary line is reached and said; who comes to need help or finishes is said once;
    // saving says so and adds ".csv".
    void classWindowByKeysAndSpeech()
    {
        QTemporaryDir folder;
        QVERIFY(writeRecord(folder.path(), pupilRecord(u"Аня Петрова"_qs, 4, 0)));
        ClassWindow window(folder.path());
        QVERIFY(showActive(&window));
        QTRY_COMPARE(window.snapshot().runs.size(), 1);
        auto *summary = window.findChild<QLabel *>(QStringLiteral("ClassSummaryLabel"));
        auto *table = window.findChild<QTableView *>(QStringLiteral("ClassTable"));
        QVERIFY(summary && table);
        QVERIFY(!table->tabKeyNavigation());
        summary->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(summary->hasFocus());
        QCOMPARE(announced(&window), summary->text());
        QVERIFY(summary->text().contains(u"Учеников: 1"_qs));
        const QList<QWidget *> round = tabRound(summary, 80);
        QVERIFY2(!round.isEmpty(), "Tab caught in the teacher's window");
        QVERIFY(round.contains(table));
        QVERIFY2(round.indexOf(table) == 2, qPrintable(names(round))); // summary, tick, table
        for (const char *name : {"SaveCsvButton", "SavePdfButton", "ClassCloseButton"})
            QVERIFY2(round.contains(window.findChild<QWidget *>(QLatin1String(name))),
                     qPrintable(names(round)));
        QSet<QChar> keys;
        for (QPushButton *b : window.findChildren<QPushButton *>()) {
            const qsizetype amp = b->text().indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < b->text().size(), qPrintable(b->text()));
            QVERIFY2(!keys.contains(b->text()[amp + 1].toLower()), qPrintable(b->text()));
            keys.insert(b->text()[amp + 1].toLower());
        }

        // A pupil comes to need help: said once, not again at the next reading.
        QVERIFY(writeRecord(folder.path(), pupilRecord(u"Боря Сидоров"_qs, 5, 4)));
        QTRY_COMPARE_WITH_TIMEOUT(window.snapshot().runs.size(), 2, 10000);
        QTRY_VERIFY(announced(&window).startsWith(u"Нужна помощь: Боря Сидоров — "_qs));
        QVERIFY(!announced(&window).contains(u"Аня"_qs));
        auto *area = window.findChild<AnnouncementArea *>();
        area->setAccessibleName(QString());
        QSignalSpy scanned(&window, &ClassWindow::scanned);
        window.rescan();
        QTRY_VERIFY(scanned.size() >= 1);
        QCOMPARE(announced(&window), QString());
        // Another finishes.
        PupilRecord done = pupilRecord(u"Вера Ким"_qs, 13, 0);
        QVERIFY(writeRecord(folder.path(), done));
        QTRY_COMPARE_WITH_TIMEOUT(window.snapshot().runs.size(), 3, 10000);
        QTRY_VERIFY(announced(&window).startsWith(u"Закончил урок: Вера Ким, оценка "_qs));

        // Saved: ".csv" added, said in sight and aloud.
        const QString chosen = folder.filePath(u"оценки"_qs);
        QVERIFY(window.saveCsvTo(chosen));
        QVERIFY(QFileInfo(chosen + u".csv"_qs).isFile());
        QVERIFY(!QFileInfo::exists(chosen));
        auto *saved = window.findChild<QLabel *>(QStringLiteral("ClassSavedLabel"));
        QVERIFY(saved && saved->isVisible());
        const QString said = u"Файл сохранён: "_qs + QDir::toNativeSeparators(chosen + u".csv"_qs);
        QCOMPARE(saved->text(), said);
        QCOMPARE(announced(&window), said);
        // A picture a screen reader cannot see is described in words.
        auto *chart = window.findChild<QWidget *>(QStringLiteral("StepChart"));
        QVERIFY(chart);
        QVERIFY2(chart->accessibleDescription().startsWith(u"Труднее всего: шаг 5"_qs),
                 qPrintable(chart->accessibleDescription()));
        auto *map = window.findChild<QWidget *>(QStringLiteral("PatternPicture"));
        QVERIFY(map);
        QCOMPARE(map->accessibleDescription(), u"Проверенных развёрток пока нет."_qs);
        window.close();
    }

    void savedPathGetsItsEnding_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::addRow("no ending") << "/tmp/оценки"
                                   << "/tmp/оценки.csv";
        QTest::addRow("its ending") << "/tmp/оценки.csv"
                                    << "/tmp/оценки.csv";
        QTest::addRow("its ending in capitals") << "/tmp/Оценки.CSV"
                                                << "/tmp/Оценки.CSV";
        QTest::addRow("another ending") << "/tmp/оценки.txt"
                                        << "/tmp/оценки.txt.csv";
        QTest::addRow("a dot in the folder") << "/tmp/7.б/оценки"
                                             << "/tmp/7.б/оценки.csv";
    }
    void savedPathGetsItsEnding()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(savedPath(chosen, u"Оценки класса.csv"_qs), saved);
    }

    // The rows coloured by hand carry their own text colour, 4.5:1 on their colour under
    // every palette; the class map's scale darkens as the share rises, its lightest line 3:1
    // on the paper.
    void classColoursRead_data()
    {
        QTest::addColumn<QString>("palette");
        for (const char *p : {"default", "dark", "high contrast"})
            QTest::addRow("%s", p) << QString::fromLatin1(p);
    }
    void classColoursRead()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(paletteNamed(palette, m_standard));
        QTemporaryDir folder;
        QVERIFY(writeRecord(folder.path(), pupilRecord(u"Аня Петрова"_qs, 4, 5)));
        PupilRecord idle = pupilRecord(u"Боря Сидоров"_qs, 6, 0);
        idle.updated = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(writeRecord(folder.path(), idle));
        QVERIFY(writeRecord(folder.path(), pupilRecord(u"Вера Ким"_qs, 3, 0)));
        ClassWindow window(folder.path());
        QVERIFY(showActive(&window));
        QTRY_COMPARE(window.snapshot().runs.size(), 3);
        auto *table = window.findChild<QTableView *>(QStringLiteral("ClassTable"));
        QAbstractItemModel *model = table->model();
        QTRY_COMPARE(model->rowCount(), 3);
        int coloured = 0;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex i = model->index(r, c);
                const QVariant back = model->data(i, Qt::BackgroundRole);
                const QVariant text = model->data(i, Qt::ForegroundRole);
                const QColor b = back.isValid() ? back.value<QBrush>().color()
                                                : table->palette().color(QPalette::Base);
                const QColor t = text.isValid() ? text.value<QBrush>().color()
                                                : table->palette().color(QPalette::Text);
                coloured += back.isValid();
                QVERIFY2(contrastRatio(t, b) >= 4.5,
                         qPrintable(QStringLiteral("row %1 column %2: %3 on %4")
                                        .arg(r)
                                        .arg(c)
                                        .arg(t.name(), b.name())));
            }
        QVERIFY(coloured > 0);
        saveShot(grabOf(&window), QStringLiteral("class-%1.png").arg(palette).replace(u' ', u'-'));
        window.close();
        double last = 22;
        for (int k = 0; k <= 20; ++k) {
            const QColor c = troubleColour(k / 20.0);
            const double l = contrastRatio(c, Qt::black); // rises with lightness
            QVERIFY2(l < last, qPrintable(QStringLiteral("%1: %2").arg(k).arg(c.name())));
            last = l;
            QVERIFY(contrastRatio(c, Qt::white) >= 3);
        }
    }

    // The teacher's window fits at twice the scale and with an 18-point font: it scrolls
    // what does not fit, the buttons stay in sight.
    void classWindowFits_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("points");
        QTest::addRow("x2") << 2.0 << 0;
        QTest::addRow("18 points") << 1.0 << 18;
    }
    void classWindowFits()
    {
        QFETCH(double, scale);
        QFETCH(int, points);
        QTemporaryDir folder;
        ClassWindow window(folder.path());
        if (points > 0) {
            QFont font = window.font();
            font.setPointSize(points);
            window.setFont(font);
        }
        const QSize room = (QSizeF(1280, 1024) / scale).toSize() - QSize(16, 48);
        const QSize least = window.minimumSizeHint();
        QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        window.resize(room);
        QVERIFY(showActive(&window));
        for (const char *name : {"SaveCsvButton", "SavePdfButton", "ClassCloseButton"}) {
            auto *b = window.findChild<QWidget *>(QLatin1String(name));
            QVERIFY(QRect(QPoint(0, 0), window.size()).contains(inWindow(b, &window)));
            QVERIFY(b->width() >= b->minimumSizeHint().width());
        }
        window.close();
    }

    // --- large text ----------------------------------------------------------------------

    // At twice the scale on a 1280 x 1024 screen and with an 18-point font, the window fits
    // and nothing in it is cut: the verdict, the legend, "Закрыть", the fold's controls and
    // its result, which scrolls when long.
    void fitsLargeText_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("points");
        QTest::addRow("x2, the desktop's font") << 2.0 << 0;
        QTest::addRow("18 points") << 1.0 << 18;
        QTest::addRow("x1.5, 14 points") << 1.5 << 14;
    }
    void fitsLargeText()
    {
        QFETCH(double, scale);
        QFETCH(int, points);
        // A fold with several faults, for a long result.
        QList<Line> lines = boxKey().lines;
        lines.removeAll(Line{{14, 0}, {14, 18}, LineKind::Fold});
        lines.removeAll(Line{{4, 0}, {4, 18}, LineKind::Fold});
        CheckWindow w(lines);
        // Run on a screen scaled already (QT_SCALE_FACTOR), only the rows of that scale.
        if (qGuiApp->primaryScreen()->devicePixelRatio() > scale)
            QSKIP("the screen is scaled more than this row asks");
        if (points > 0) {
            QFont font = w.window.font();
            font.setPointSize(points);
            w.window.setFont(font);
        }
        // The screen as the program sees it at that scale, less the window's frame.
        const QSize room = (QSizeF(1280, 1024) / scale).toSize() - QSize(16, 48);
        w.window.fitInto(room);
        QVERIFY(showActive(&w.window));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        QVERIFY2(w.window.width() <= room.width() && w.window.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                .arg(w.window.width())
                                .arg(w.window.height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY(w.window.minimumSizeHint().width() <= room.width());
        QVERIFY(w.window.minimumSizeHint().height() <= room.height());
        const QRect inside = w.window.rect();
        const auto whole = [&](QWidget *widget) {
            const QRect r = inWindow(widget, &w.window);
            // A scrolled area is whole when it shows in the window: its content scrolls.
            const bool scrolls = qobject_cast<QAbstractScrollArea *>(widget);
            return inside.contains(r) &&
                   (scrolls || widget->height() >= widget->minimumSizeHint().height());
        };
        QLabel *verdict = w.window.verdictLabel();
        QVERIFY(whole(verdict));
        QVERIFY(verdict->height() >= verdict->heightForWidth(verdict->width()));
        QVERIFY(whole(w.window.legend()));
        QVERIFY(w.window.legend()->height() >= w.window.legend()->sizeHint().height());
        QVERIFY(w.window.legend()->width() >= w.window.legend()->sizeHint().width());
        QVERIFY(whole(w.window.closeButton()));
        QVERIFY(w.window.errorList()->height() >= 3 * w.window.errorList()->fontMetrics().height());
        QVERIFY(w.window.picture()->width() >= 200 && w.window.picture()->height() >= 200);
        saveShot(grabOf(&w.window), QStringLiteral("check-%1.png").arg(tag));

        w.window.tabs()->setCurrentWidget(w.fold);
        QTRY_VERIFY(w.fold->isVisible());
        for (QWidget *control :
             QList<QWidget *>{w.fold->canvas(), w.fold->slider(), w.fold->playButton(),
                              w.fold->resetButton(), w.fold->resultArea()}) {
            QVERIFY2(whole(control), control->metaObject()->className());
            if (!qobject_cast<QAbstractScrollArea *>(control))
                QVERIFY(control->width() >= control->minimumSizeHint().width());
        }
        for (QLabel *label : w.fold->findChildren<QLabel *>())
            if (label != w.fold->resultLabel()) QVERIFY2(whole(label), qPrintable(label->text()));
        // The result whole, in its scrolled area.
        QLabel *result = w.fold->resultLabel();
        QVERIFY(result->text().count(u'\n') >= 2);
        QVERIFY(result->height() >= result->heightForWidth(result->width()));
        QVERIFY(w.fold->resultArea()->viewport()->height() >=
                2 * result->fontMetrics().lineSpacing());
        saveShot(grabOf(&w.window), QStringLiteral("fold-%1.png").arg(tag));
        w.window.reject();
    }

    // The legend's samples are drawn at the screen's resolution: sharp at any scale.
    void legendSharpAtAnyScale()
    {
        LineLegend legend;
        legend.resize(legend.sizeHint());
        for (qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap(legend.size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::white);
            legend.render(&pixmap);
            const QImage image = pixmap.toImage();
            // Across the contour sample's middle, the line is as many device pixels thick as
            // the ratio makes it: drawn anew, not stretched.
            const QRect sample = legend.sampleRect(0);
            const int x = int((sample.center().x()) * ratio);
            int dark = 0;
            for (int y = int(sample.top() * ratio); y < int((sample.bottom() + 1) * ratio); ++y)
                dark += qGray(image.pixel(x, y)) < 60;
            const int thick = int(std::max(2.0, legend.fontMetrics().height() / 6.0) * ratio);
            QVERIFY2(std::abs(dark - thick) <= 1,
                     qPrintable(QStringLiteral("%1 at %2").arg(dark).arg(ratio)));
            saveShot(image, QStringLiteral("legend-x%1.png").arg(ratio));
        }
    }

    // --- contrast and colour -------------------------------------------------------------

    // Under each palette: texts of the legend, the fold's controls and the verdict at 4.5:1
    // or more against what they are drawn on, the check's lines 3:1 against their paper.
    void contrastUnderPalettes_data()
    {
        QTest::addColumn<QString>("palette");
        for (const char *p : {"default", "dark", "high contrast"})
            QTest::addRow("%s", p) << QString::fromLatin1(p);
    }
    void contrastUnderPalettes()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(paletteNamed(palette, m_standard));
        CheckWindow w;
        QVERIFY(showActive(&w.window));
        QImage image = grabOf(&w.window);
        saveShot(image, QStringLiteral("check-%1.png").arg(palette).replace(u' ', u'-'));
        const auto backgroundOf = [&](QWidget *widget) {
            return image.pixelColor(inWindow(widget, &w.window).topLeft() + QPoint(0, 0));
        };
        // The legend: its caption and names against its background; each sample's line
        // against the sample's paper.
        LineLegend *legend = w.window.legend();
        const QRect legendArea = inWindow(legend, &w.window);
        const QColor legendBackground = image.pixelColor(legendArea.topRight() - QPoint(1, 0));
        for (int row = 0; row < legend->shownMarks().size(); ++row) {
            const QRect sample = legend->sampleRect(row).translated(legendArea.topLeft());
            const QRect name(sample.right() + 4, sample.top(),
                             legendArea.right() - sample.right() - 4, sample.height());
            const double text = textContrast(image, name, legendBackground);
            QVERIFY2(text >= 4.5, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(text)));
            const QColor paper = image.pixelColor(sample.topLeft() + QPoint(1, 1));
            const QColor line = image.pixelColor(sample.center());
            QVERIFY2(
                contrastRatio(line, paper) >= 3,
                qPrintable(
                    QStringLiteral("row %1: %2 on %3").arg(row).arg(line.name(), paper.name())));
        }
        QVERIFY(textContrast(image,
                             QRect(legendArea.topLeft(),
                                   QSize(legendArea.width(), legend->sampleRect(0).top())),
                             legendBackground) >= 4.5);
        const QRect verdict = inWindow(w.window.verdictLabel(), &w.window);
        QVERIFY(textContrast(image, verdict, backgroundOf(w.window.verdictLabel())) >= 4.5);
        // Every mark against the picture's paper.
        for (StepMark m :
             {StepMark::Right, StepMark::Missing, StepMark::Extra, StepMark::WrongKind})
            QVERIFY(contrastRatio(markColour(m), PatternPictureStyle().paper) >= 3);

        // The fold's controls row: "Сгиб:" and the angle on the view's own background.
        w.window.tabs()->setCurrentWidget(w.fold);
        QTRY_VERIFY(w.fold->isVisible());
        w.fold->setFoldAngle(90);
        image = grabOf(&w.window);
        saveShot(image, QStringLiteral("fold-%1.png").arg(palette).replace(u' ', u'-'));
        int labels = 0;
        for (QLabel *label : w.fold->findChildren<QLabel *>()) {
            if (label->text().isEmpty()) continue;
            const QRect area = inWindow(label, &w.window);
            const QColor background = image.pixelColor(area.topLeft());
            const double c = textContrast(image, area, background);
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(label->text()).arg(c)));
            ++labels;
        }
        QVERIFY(labels >= 3); // "Сгиб:", the angle, the result
        w.window.reject();
    }

    // Without colour the marks are still told apart: each sample, in grey, has a shape of
    // its own; and a deuteranope still tells their colours apart and sees each on paper.
    void marksNotByColourAlone()
    {
        const QList<StepMark> marks{StepMark::Right, StepMark::Missing, StepMark::Extra,
                                    StepMark::WrongKind};
        QList<Shape> shapes;
        for (StepMark m : marks)
            shapes << shapeOf(greySample(m));
        for (int a = 0; a < shapes.size(); ++a)
            for (int b = a + 1; b < shapes.size(); ++b)
                QVERIFY2(!(shapes[a] == shapes[b]),
                         qPrintable(QStringLiteral("%1 and %2 look alike in grey")
                                        .arg(markName(marks[a]), markName(marks[b]))));
        QCOMPARE(shapes[0].strokes, 1);
        QVERIFY(shapes[1].tallest >= 2 * shapes[0].tallest); // the band
        QVERIFY(shapes[2].tallest > shapes[2].lowest);       // strokes across
        QCOMPARE(shapes[3].strokes, 3);                      // rails
        for (int a = 1; a < marks.size(); ++a) {
            const QColor seen = asDeuteranope(markColour(marks[a]));
            QVERIFY2(contrastRatio(seen, Qt::white) >= 3, qPrintable(markName(marks[a])));
            for (int b = a + 1; b < marks.size(); ++b) {
                const QColor other = asDeuteranope(markColour(marks[b]));
                const double apart =
                    std::hypot(seen.red() - other.red(), seen.green() - other.green(),
                               seen.blue() - other.blue());
                QVERIFY2(apart > 60, qPrintable(QStringLiteral("%1 and %2: %3")
                                                    .arg(markName(marks[a]), markName(marks[b]))
                                                    .arg(apart)));
            }
        }
        // The whole overlay as a deuteranope sees it, to look at.
        if (qEnvironmentVariableIsSet("TARVELO_SHOTS")) {
            CheckWindow w;
            w.window.fitInto({900, 600});
            QVERIFY(showActive(&w.window));
            saveShot(asDeuteranope(grabOf(&w.window)), QStringLiteral("check-deuteranopia.png"));
            w.window.reject();
        }
    }
};

TARVELO_TEST_MAIN(TestAccessibleWindows)
#include "tst_accessibleWindows.moc"
