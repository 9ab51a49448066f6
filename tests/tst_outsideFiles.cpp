// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The reader of outside files: whatever stands at the path, it returns at once, reads a
// regular file only and never more than its bound.

#include "files/outsideFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestOutsideFiles : public QObject
{
    Q_OBJECT

private slots:
    void whateverStandsAtThePathReturnsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        const int none = int(OutsideFileProblem::None);
        const int missing = int(OutsideFileProblem::Missing);
        const int notRegular = int(OutsideFileProblem::NotRegular);
        QTest::addRow("regular file") << "file" << none << QByteArray("page") << false;
        QTest::addRow("link to a regular file")
            << "link to file" << none << QByteArray("page") << false;
        QTest::addRow("missing") << "missing" << missing << QByteArray() << false;
        QTest::addRow("empty path") << "empty path" << missing << QByteArray() << false;
        QTest::addRow("link to nothing") << "dangling link" << missing << QByteArray() << false;
        QTest::addRow("file used as a folder")
            << "under a file" << missing << QByteArray() << false;
        QTest::addRow("folder") << "folder" << notRegular << QByteArray() << false;
        QTest::addRow("named pipe without a writer")
            << "fifo" << notRegular << QByteArray() << false;
        QTest::addRow("endless device") << "/dev/zero" << notRegular << QByteArray() << false;
        QTest::addRow("terminal device") << "/dev/tty" << notRegular << QByteArray() << false;
        QTest::addRow("link to an endless device")
            << "link to /dev/zero" << notRegular << QByteArray() << false;
        QTest::addRow("link to a pipe") << "link to fifo" << notRegular << QByteArray() << false;
    }
    void whateverStandsAtThePathReturnsAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        const QString fifo = dir.filePath(QStringLiteral("pipe.htm"));
        const QString link = dir.filePath(QStringLiteral("link.htm"));
        QVERIFY(writeFile(file, "page"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString path;
        if (kind == QLatin1String("file"))
            path = file;
        else if (kind == QLatin1String("missing"))
            path = dir.filePath(QStringLiteral("none.htm"));
        else if (kind == QLatin1String("under a file"))
            path = file + QStringLiteral("/x.htm");
        else if (kind == QLatin1String("folder"))
            path = dir.path();
        else if (kind == QLatin1String("fifo"))
            path = fifo;
        else if (kind.startsWith(QLatin1Char('/')))
            path = kind;
        else if (kind.startsWith(QLatin1String("link to ")) ||
                 kind == QLatin1String("dangling link")) {
            QString target = kind.mid(8);
            if (target == QLatin1String("file"))
                target = file;
            else if (target == QLatin1String("fifo"))
                target = fifo;
            else if (kind == QLatin1String("dangling link"))
                target = dir.filePath("gone.htm");
            QVERIFY(QFile::link(target, link));
            path = link;
        }
        if (kind == QLatin1String("/dev/tty") && !QFileInfo::exists(path))
            QSKIP("no terminal device here");
        QElapsedTimer clock;
        clock.start();
        const OutsideFile read = readOutsideFile(path, 1024);
        QVERIFY2(clock.elapsed() < 5000, "the reader waited");
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.bytes, bytes);
        QCOMPARE(read.cut, cut);
        QCOMPARE(outsideFileProblemText(read.problem).isEmpty(), read.ok());
    }

    // The buffer grows with what is read; the bound holds at every size around its steps.
    void aRegularFileIsReadUpToItsBound_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bound");
        QTest::addRow("empty") << 0 << 10;
        QTest::addRow("bound zero") << 5 << 0;
        QTest::addRow("exactly the bound") << 10 << 10;
        QTest::addRow("one past the bound") << 11 << 10;
        QTest::addRow("several buffer steps, whole") << 300000 << 1000000;
        QTest::addRow("several buffer steps, cut") << 300000 << 200001;
    }
    void aRegularFileIsReadUpToItsBound()
    {
        QFETCH(int, size);
        QFETCH(int, bound);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.svg"));
        QByteArray content(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 23);
        QVERIFY(writeFile(path, content));
        const OutsideFile read = readOutsideFile(path, bound);
        QVERIFY(read.ok());
        QCOMPARE(read.bytes, content.left(bound));
        QCOMPARE(read.cut, size > bound);
    }

    void unreadableFileIsRefused()
    {
        if (geteuid() == 0) QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("help1.htm"));
        QVERIFY(writeFile(path, "page"));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        QCOMPARE(readOutsideFile(path, 100).problem, OutsideFileProblem::Unreadable);
    }
};

QTEST_GUILESS_MAIN(TestOutsideFiles)
#include "tst_outsideFiles.moc"
