// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The variant of the tray through the program: the setting in the settings files, the
// introduction's drawing and its description, the check of the board's lines.

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "classroom/ClassWindow.h"
#include "classroom/classLesson.h"
#include "classroom/classPdf.h"
#include "classroom/classRecord.h"
#include "classroom/classTableModel.h"
#include "controls/look.h"
#include "pattern/trayPicture.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"
#include "pattern/variantSetting.h"
#include "tests/classTableLook.h"
#include "tests/testSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace pattern;

class TestVariantLesson : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_space.isValid());
        useSettingsUnder(m_space.path());
    }
    void cleanup() { QVERIFY(closeMainWindow()); }

    void introduction_data();
    void introduction();
    void checkOfTheBoard_data();
    void checkOfTheBoard();
    void teachersWindow();

private:
    bool writeSetting(const QByteArray &setting);
    QTemporaryDir m_space;
};

void TestVariantLesson::introduction_data()
{
    QTest::addColumn<QByteArray>("setting"); // the user's tarvelo.conf
    QTest::addColumn<int>("painted");        // the variant painted, -1: the drawing's picture
    QTest::addRow("no file") << QByteArray() << -1;
    QTest::addRow("off") << QByteArray("[lesson]\nvariant=off\n") << -1;
    QTest::addRow("junk") << QByteArray("[lesson]\nvariant=junk\n") << -1;
    QTest::addRow("0 asked for") << QByteArray("[lesson]\nvariant=0\n") << 0;
    QTest::addRow("5") << QByteArray("[lesson]\nvariant=5\n") << 5;
    QTest::addRow("seat") << QByteArray("[lesson]\nvariant=seat\n")
                          << variantForSeat(QSysInfo::machineHostName());
}

void TestVariantLesson::introduction()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, painted);
    QVERIFY(writeSetting(setting));

    QVERIFY(openMainWindow());
    auto *image = form->Step0Frame->findChild<QLabel *>(QStringLiteral("Step0Image"));
    QVERIFY(image);
    const qreal ratio = image->devicePixelRatioF();
    const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (painted < 0) {
        // As it always was: the drawing's own picture, its own description.
        QVERIFY(!form->lessonVariant().set);
        QCOMPARE(form->lessonVariant().number, DrawingVariant);
        QVERIFY(!form->Step0Frame->tray());
        QCOMPARE(shown, lessonPicture(QStringLiteral(":/images/intro.jpg"), ratio)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32));
        QVERIFY(image->accessibleDescription().contains(u"справа - развёртка коробочки 90 на 90"));
        return;
    }
    QCOMPARE(form->lessonVariant().number, painted);
    QVERIFY(form->lessonVariant().set);
    QVERIFY(form->Step0Frame->tray());
    QCOMPARE(*form->Step0Frame->tray(), variantSizes(painted));
    QCOMPARE(shown,
             trayPicture(variantSizes(painted), ratio).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(image->accessibleDescription(), trayPictureDescription(variantSizes(painted)));
}

bool TestVariantLesson::writeSetting(const QByteArray &setting)
{
    QDir().mkpath(m_space.filePath(QStringLiteral("home/tarvelo")));
    QFile conf(m_space.filePath(QStringLiteral("home/tarvelo/tarvelo.conf")));
    return conf.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           conf.write(setting) == setting.size();
}

void TestVariantLesson::checkOfTheBoard_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("drawn");       // the variant whose key is on the board
    QTest::addColumn<QString>("verdict"); // empty: the plain check's of the drawing's tray
    QTest::addRow("no variant, the drawing's key") << QByteArray() << 0 << VerdictRight;
    QTest::addRow("no variant, another tray") << QByteArray() << 4 << QString();
    QTest::addRow("variant 3, its key") << QByteArray("[lesson]\nvariant=3\n") << 3 << VerdictRight;
    QTest::addRow("variant 3, the next one's")
        << QByteArray("[lesson]\nvariant=3\n") << 4 << VerdictOtherVariant;
    QTest::addRow("variant 3, the drawing's")
        << QByteArray("[lesson]\nvariant=3\n") << 0 << VerdictOtherVariant;
    QTest::addRow("variant 0 asked for, the drawing's key")
        << QByteArray("[lesson]\nvariant=0\n") << 0 << VerdictRight;
}

void TestVariantLesson::checkOfTheBoard()
{
    // The lesson checks the board against its own tray; with no variant set it is the plain
    // check of the drawing's tray, which names no other variant.
    QFETCH(QByteArray, setting);
    QFETCH(int, drawn);
    QFETCH(QString, verdict);
    QVERIFY(writeSetting(setting));
    QVERIFY(openMainWindow());
    const QList<Line> &lines = builtInKey(drawn).lines;
    const PatternCheck check = form->checkDrawing(lines);
    if (verdict.isEmpty()) {
        const PatternCheck plain = checkPattern(lines, GridCells);
        QCOMPARE(check.verdict, plain.verdict);
        QCOMPARE(check.score, plain.score);
        QVERIFY(check.verdict != VerdictOtherVariant);
    } else {
        QCOMPARE(check.verdict, verdict);
    }
}

void TestVariantLesson::teachersWindow()
{
    // Three pupils of a lab with `seat`: two drew their own trays, the third the
    // neighbour's. The teacher's window shows each one's variant and marks the third.
    const QString folder = m_space.filePath(QStringLiteral("7b"));
    QVERIFY(QDir().mkpath(folder));
    struct Pupil {
        QString name;
        int variant;
        int drawn;
    };
    const QList<Pupil> pupils{
        {u"Иванова Мария"_qs, 7, 7}, {u"Петров Иван"_qs, 8, 8}, {u"Сидоров Пётр"_qs, 9, 8}};
    for (const Pupil &p : pupils) {
        PupilRecord r;
        r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
        r.revision = 4;
        r.pupil = p.name;
        r.machine = QStringLiteral("lab-%1").arg(p.variant - 1, 2, 10, QChar(u'0'));
        QCOMPARE(variantForSeat(r.machine), p.variant); // machines side by side
        r.updated = QDateTime::currentDateTime();
        r.started = r.updated.addSecs(-1500);
        r.step = ResultsStep;
        for (int step = FirstStep; step <= LastStep; ++step)
            r.steps[size_t(step - 1)] = StepRecord{asksQuestion(step) ? 1 : 0, false, 60, true};
        r.variant = p.variant;
        r.drawing = builtInKey(p.drawn).lines;
        r.pattern = patternResult(checkVariantPattern(r.drawing, p.variant), builtInKey(p.variant));
        QFile file(QDir(folder).filePath(recordFileName(r.run)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(recordToJson(r)) > 0);
    }
    ClassWindow window(folder);
    window.show();
    const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
    QVERIFY(table);
    QTRY_COMPARE(table->rowCount(), int(pupils.size()));
    // The column of the variants, where the class PDF has it.
    QVERIFY(!table.view()->isColumnHidden(ClassTableModel::Variant));
    QCOMPARE(table.view()->horizontalHeader()->visualIndex(ClassTableModel::Variant),
             VariantColumn);
    QCOMPARE(table.heading(ClassTableModel::Variant), u"Вариант"_qs);
    QCOMPARE(classTableHeadings(true).at(VariantColumn), u"Вариант"_qs);
    for (const Pupil &p : pupils) {
        int row = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == p.name) row = r;
        QVERIFY(row >= 0);
        const TableLook::Cell cell = *table->item(row, ClassTableModel::Variant);
        const bool other = p.drawn != p.variant;
        QCOMPARE(cell.text(), other ? QStringLiteral("%1: начерчен другой вариант").arg(p.variant)
                                    : QString::number(p.variant));
        // The one marked stands out; the others keep the table's own colour.
        QCOMPARE(cell.background().style() != Qt::NoBrush, other);
        QCOMPARE(table->item(row, 0)->background().style(), Qt::NoBrush);
    }
}

TARVELO_TEST_MAIN(TestVariantLesson)
#include "tst_variantLesson.moc"
