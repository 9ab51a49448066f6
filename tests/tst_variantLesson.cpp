// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The variant of the tray through the program: the setting in the settings files, the
// introduction's drawing and its description, the check of the board's lines.

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "controls/look.h"
#include "pattern/trayPicture.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"
#include "pattern/variantSetting.h"
#include "tests/testSupport.h"

#include <QLabel>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace pattern;

class TestVariantLesson : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_space.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           m_space.filePath(QStringLiteral("etc")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_space.filePath(QStringLiteral("home")));
    }
    void cleanup() { QVERIFY(closeMainWindow()); }

    void introduction_data();
    void introduction();
    void checkOfTheBoard_data();
    void checkOfTheBoard();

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

TARVELO_TEST_MAIN(TestVariantLesson)
#include "tst_variantLesson.moc"
