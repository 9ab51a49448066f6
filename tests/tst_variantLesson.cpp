// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The variant of the tray through the program: the setting in the settings files, the
// introduction's drawing and its description, the check of the board's lines.

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "controls/look.h"
#include "pattern/trayPicture.h"
#include "pattern/trayVariant.h"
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

private:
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
    QDir().mkpath(m_space.filePath(QStringLiteral("home/tarvelo")));
    QFile conf(m_space.filePath(QStringLiteral("home/tarvelo/tarvelo.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(conf.write(setting), setting.size());
    conf.close();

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

TARVELO_TEST_MAIN(TestVariantLesson)
#include "tst_variantLesson.moc"
