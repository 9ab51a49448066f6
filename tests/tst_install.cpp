// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers
//
// The installed program, as `cmake --install` stages it (DESTDIR) just before this test:
// started from an empty working folder, the real look-up finds the task texts and help
// pages in the installed data folder; a text in the working folder wins, also when it
// cannot be read; a missing data folder gives the usual message. The main window here
// believes it is the staged executable.

#include "tests/testSupport.h"

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QImageReader>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <unistd.h>

namespace
{
// The build passes the prefix as a macro that must expand to a string literal, because
// QStringLiteral builds its data at compile time. The two paths below are made from this constant,
// so it has to stay above them: constants of one source file are initialised in the order they are
// defined.
const QString Staged = QStringLiteral(TARVELO_STAGED_PREFIX);
const QString StagedProgram = Staged + QStringLiteral("/bin/tarvelo");
const QString StagedData = Staged + QStringLiteral("/share/tarvelo");

// A supplied task text as the memo shows it, read from the source tree, not the install.
QString suppliedTaskText(int step)
{
    // The folder macro and the path are adjacent literals that the compiler joins, so %1 is still
    // there for arg(): step 3 gives ".../resources/lesson/Step3.txt".
    QFile file(QStringLiteral(TARVELO_SOURCE_DIR "/resources/lesson/Step%1.txt").arg(step));
    // An unopened source file gives a marker text rather than an empty string, which could match
    // an empty memo and let the comparison pass.
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(source text missing)");
    QString text = QStringDecoder("windows-1251").decode(file.readAll());
    // toPlainText() separates lines with a bare \n, so the file's CRLF pairs are reduced to it
    // before the two are compared.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// QtTest runs init and cleanup around each test, and around each row of a test with a _data
// function. Each therefore gets its own window and folder, and may change files or executablePath
// without undoing it.
class TestInstall : public MainWindowTest
{
    Q_OBJECT

private:
    // Taken once in initTestCase, before any test changes the folder; cleanup returns to it each
    // time.
    QString m_previousDir;
    QTemporaryDir *m_work = nullptr; // the empty working folder of one test

    QString memo() const { return form->TheoryFrame->taskMemo()->toPlainText(); }
    // Returns the messages caught while the click was handled; an empty list means that none
    // appeared. The closer must exist before the click, since a modal message would keep
    // mouseClick from returning.
    QStringList start()
    {
        ModalCloser closer;
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        return closer.closed;
    }

private slots:
    void initTestCase()
    {
        // When a check in initTestCase fails, QtTest runs none of the tests, so a missing staged
        // program is reported once and not by each of them.
        QVERIFY2(QFileInfo(StagedProgram).isExecutable(), qPrintable(StagedProgram));
        m_previousDir = QDir::currentPath();
    }

    void init()
    {
        m_work = new QTemporaryDir;
        QVERIFY(m_work->isValid());
        QVERIFY(QDir::setCurrent(m_work->path()));
        QVERIFY(QDir(m_work->path()).isEmpty());
        // Opened after the change of folder, so that nothing relative can be found in the folder
        // the test was started from.
        QVERIFY(openMainWindow());
        // The main window and the help form each keep a path of their own: the first leads to the
        // task texts, the second to the help pages. Setting one does not set the other.
        form->executablePath = StagedProgram;
        form->HelpForm->executablePath = StagedProgram;
    }
    void cleanup()
    {
        // Leave the folder before it is deleted. The QVERIFY comes last because a failed one
        // returns at once and would skip the steps after it.
        QDir::setCurrent(m_previousDir);
        delete m_work;
        m_work = nullptr;
        QVERIFY(closeMainWindow());
    }

    void programSearchesNoPrivateLibraryFolder()
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), StagedProgram});
        QVERIFY(readelf.waitForFinished());
        QCOMPARE(readelf.exitCode(), 0);
        const QByteArray dynamic = readelf.readAllStandardOutput();
        // Shows that a dynamic section was really printed; with empty output the check for absent
        // entries below would pass for nothing.
        QVERIFY(dynamic.contains("NEEDED"));
        // RPATH and RUNPATH are the two ELF entries that name extra library folders for the
        // loader. Neither word contains the other, so both are looked for.
        QVERIFY2(!dynamic.contains("RPATH") && !dynamic.contains("RUNPATH"), dynamic.constData());
    }

    void lessonStartsFromAnEmptyFolder()
    {
        QCOMPARE(start(), QStringList());
        QCOMPARE(form->CurrentStep, quint8(1));
        QVERIFY(form->TheoryFrame->isVisible());
        // The working folder is empty, so this text has to come from the data folder. Comparing it
        // with the source tree also catches an installed copy that differs.
        QCOMPARE(memo(), suppliedTaskText(1));
        // The whole chain of texts is there: every step's text loads in turn.
        for (int step = 2; step <= 12; ++step) {
            ModalCloser closer;
            // passStep is called directly, with no answers given, so what is tried here is the
            // loading of the texts and not the questions.
            form->passStep();
            QCOMPARE(closer.closed, QStringList());
            QCOMPARE(form->CurrentStep, quint8(step));
            QCOMPARE(memo(), suppliedTaskText(step));
        }
    }

    void helpPagesFoundInTheInstall_data()
    {
        QTest::addColumn<int>("step");
        for (int step : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10})
            QTest::addRow("help%d.htm", step) << step;
    }
    void helpPagesFoundInTheInstall()
    {
        QFETCH(int, step);
        const QUrl url = helpPageUrl(form->HelpForm->executablePath, quint8(step));
        QCOMPARE(url, QUrl::fromLocalFile(StagedData + QStringLiteral("/help%1.htm").arg(step)));
        // helpPageUrl returns an address even for a page it finds nowhere, as the next test shows,
        // so the file itself is checked too.
        QVERIFY(QFileInfo(url.toLocalFile()).isFile());
    }

    // Three pages cover the three cases: help1 lies in both places and the one in bin is chosen,
    // help2 lies in the data folder alone, and help3 in neither.
    void helpPageBesideTheProgramWins()
    {
        QTemporaryDir install;
        const QString bin = install.filePath(QStringLiteral("bin"));
        const QString data = install.filePath(QStringLiteral("share/tarvelo"));
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
        QVERIFY(writeFile(bin + QStringLiteral("/help1.htm"), "beside"));
        QVERIFY(writeFile(data + QStringLiteral("/help1.htm"), "installed"));
        QVERIFY(writeFile(data + QStringLiteral("/help2.htm"), "installed"));
        // No such file is made: the look-up needs the path to derive the two folders, not a
        // program to run.
        const QString program = bin + QStringLiteral("/tarvelo");
        QCOMPARE(helpPageUrl(program, 1), QUrl::fromLocalFile(bin + QStringLiteral("/help1.htm")));
        QCOMPARE(helpPageUrl(program, 2), QUrl::fromLocalFile(data + QStringLiteral("/help2.htm")));
        // In neither place: the address beside the program, as always.
        QCOMPARE(helpPageUrl(program, 3), QUrl::fromLocalFile(bin + QStringLiteral("/help3.htm")));
    }

    void textInTheWorkingFolderWins_data()
    {
        // An empty message marks the row in which the lesson must start. In the others something
        // named Step1.txt is present but cannot be opened as a file.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString none;
        const QString cannot = QStringLiteral("Cannot open file Step1.txt");
        QTest::addRow("a readable text") << QStringLiteral("file") << none;
        QTest::addRow("a text without read permission") << QStringLiteral("unreadable") << cannot;
        QTest::addRow("a folder of that name") << QStringLiteral("folder") << cannot;
        QTest::addRow("a link to nothing") << QStringLiteral("dangling link") << cannot;
    }
    void textInTheWorkingFolderWins()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString own = QStringLiteral("Step1.txt");
        const QString ownText = QStringLiteral("Своё задание учителя");
        if (kind == QLatin1String("file") || kind == QLatin1String("unreadable")) {
            // Written in the encoding of the supplied texts, so that the memo gives ownText back
            // unchanged.
            QVERIFY(writeFile(own, QStringEncoder("windows-1251").encode(ownText)));
            if (kind == QLatin1String("unreadable")) {
                if (geteuid() == 0) QSKIP("root reads a file without read permission");
                // Write permission alone leaves the owner unable to read the file, while the name
                // is still found in the folder.
                QVERIFY(QFile::setPermissions(own, QFileDevice::WriteOwner));
            }
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(own));
        } else {
            // The target is never created. QFile::exists() follows links and answers false here,
            // so a look-up that relied on it alone would pass on to the installed text.
            QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), own));
        }

        const QStringList shown = start();
        if (message.isEmpty()) {
            QCOMPARE(shown, QStringList());
            QCOMPARE(memo(), ownText);
        } else {
            // Reported, never replaced by the installed text: the lesson does not start.
            QCOMPARE(shown, QStringList{message});
            // The number is already 1 after a failed start, so it cannot tell whether the lesson
            // runs; the two visibility checks below do.
            QCOMPARE(form->CurrentStep, quint8(1));
            QVERIFY(form->Step0Frame->isVisible());
            QVERIFY(!form->TheoryFrame->isVisible());
            QVERIFY(!memo().contains(suppliedTaskText(1)));
        }
        // The texts the working folder lacks still come from the install.
        if (message.isEmpty()) {
            ModalCloser closer;
            form->passStep();
            QCOMPARE(closer.closed, QStringList());
            QCOMPARE(memo(), suppliedTaskText(2));
        }
    }

    void partlyMissingDataGivesTheMessage()
    {
        // An install whose data folder holds the first text only.
        QTemporaryDir install;
        const QString data = install.filePath(QStringLiteral("share/tarvelo"));
        QVERIFY(QDir().mkpath(install.filePath(QStringLiteral("bin"))) && QDir().mkpath(data));
        QVERIFY(QFile::copy(StagedData + QStringLiteral("/Step1.txt"),
                            data + QStringLiteral("/Step1.txt")));
        // Replaces the path that init set. As the data folder is found from this path, the staged
        // install is no longer searched.
        form->executablePath = install.filePath(QStringLiteral("bin/tarvelo"));
        QCOMPARE(start(), QStringList());
        QCOMPARE(memo(), suppliedTaskText(1));
        {
            ModalCloser closer;
            form->passStep();
            QCOMPARE(closer.closed, QStringList{QStringLiteral("Cannot open file Step2.txt")});
        }
        // A pass whose text cannot be loaded leaves both the step and the text on show as they
        // were.
        QCOMPARE(form->CurrentStep, quint8(1));
        QCOMPARE(memo(), suppliedTaskText(1));

        // No data folder at all.
        QVERIFY(QDir(data).removeRecursively());
        // The lesson has already started in this window, so a new one is opened to try the first
        // start again. The new window needs its path set once more.
        QVERIFY(closeMainWindow());
        QVERIFY(openMainWindow());
        form->executablePath = install.filePath(QStringLiteral("bin/tarvelo"));
        QCOMPARE(start(), QStringList{QStringLiteral("Cannot open file Step1.txt")});
        QVERIFY(form->Step0Frame->isVisible());
    }

    void oneVersionEverywhere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");
        // In each row the pattern goes on right after %1 with a quote, a bracket or "<". Version
        // 1.2 is therefore not found in a file that says 1.20.
        QTest::addRow("metainfo") << Staged +
                                         "/share/metainfo/io.github.tarvelo.Tarvelo.metainfo.xml"
                                  << "<release version=\"%1\"";
        QTest::addRow("manual page") << TARVELO_SOURCE_DIR "/resources/package/tarvelo.1"
                                     << "\"Tarvelo %1\"";
        QTest::addRow("changelog") << TARVELO_SOURCE_DIR "/resources/package/changelog"
                                   << "tarvelo (%1)";
        QTest::addRow("About window") << TARVELO_SOURCE_DIR "/resources/layouts/AboutForm.ui"
                                      << "О программе Tarvelo %1<";
    }
    void oneVersionEverywhere()
    {
        QFETCH(QString, file);
        QFETCH(QString, says);
        QProcess program;
        program.start(StagedProgram, {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(30000));
        // An output of "Tarvelo 1.2" and a line end becomes "1.2", which is then put into the
        // row's pattern.
        const QString version = QString::fromUtf8(program.readAllStandardOutput())
                                    .trimmed()
                                    .remove(QStringLiteral("Tarvelo "));
        QVERIFY(!version.isEmpty());
        QFile text(file);
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(file));
        QVERIFY2(QString::fromUtf8(text.readAll()).contains(says.arg(version)),
                 qPrintable(says.arg(version)));
    }

    void theClassIsDocumented_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");
        QTest::addRow("README installed") << Staged + "/share/doc/tarvelo/README.md.gz"
                                          << "locked=true";
        QTest::addRow("record format installed") << Staged + "/share/doc/tarvelo/classRecord.md.gz"
                                                 << "~/.local/share/Tarvelo/outbox/";
        QTest::addRow("metainfo") << Staged +
                                         "/share/metainfo/io.github.tarvelo.Tarvelo.metainfo.xml"
                                  << "class folder";
    }
    void theClassIsDocumented()
    {
        QFETCH(QString, file);
        QFETCH(QString, says);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QProcess reader;
        // With -f, zcat passes uncompressed input through unchanged, so one command reads both the
        // .gz documents and the plain metainfo file.
        reader.start(QStringLiteral("zcat"), {QStringLiteral("-f"), file});
        QVERIFY(reader.waitForFinished(30000));
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(text.contains(says), qPrintable(says));
        // The two absent phrases mean something because the check above has shown that text was
        // really read.
        QVERIFY(!text.contains(QStringLiteral("keeps no records")));
        QVERIFY(!text.contains(QStringLiteral("tarvelo/Tarvelo/outbox")));
    }

    void desktopEntryAndIconsMatchTheProgram_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << QStringLiteral("%1x%1/apps").arg(size) << size;
        // Size 0 stands for the drawing without a fixed size and makes the test expect an svg file
        // instead of a png.
        QTest::addRow("scalable") << QStringLiteral("scalable/apps") << 0;
    }
    void desktopEntryAndIconsMatchTheProgram()
    {
        QFETCH(QString, icon);
        QFETCH(int, size);
        // The window names the same desktop entry that the menu shows.
        const QString id = QGuiApplication::desktopFileName();
        QVERIFY(!id.isEmpty());
        QFile entry(Staged + QStringLiteral("/share/applications/%1.desktop").arg(id));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        // Split into lines so that Icon= and Exec= must match a whole line; a longer value or an
        // added argument would not pass.
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("Icon=%1").arg(id)));
        QVERIFY(lines.contains(QStringLiteral("Exec=%1").arg(QFileInfo(StagedProgram).fileName())));
        QVERIFY(
            QFileInfo::exists(Staged + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(id)));

        const QString ext = size ? QStringLiteral("png") : QStringLiteral("svg");
        const QString path =
            Staged + QStringLiteral("/share/icons/hicolor/%1/%2.%3").arg(icon, id, ext);
        if (size) {
            // Each size drawn for itself, at exactly its size.
            QImageReader reader(path);
            // size() is taken from the file without decoding the picture. A missing or unreadable
            // file gives an invalid size, which fails the comparison as well.
            QCOMPARE(reader.size(), QSize(size, size));
        } else {
            QFile svg(path);
            QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(path));
            QVERIFY(svg.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included below it,
// where the class is already known.
TARVELO_TEST_MAIN(TestInstall)
#include "tst_install.moc"
