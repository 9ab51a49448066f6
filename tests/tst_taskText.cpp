// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Reading a task text: bounded, regular files only, never blocking the window; and the
// breaking of overlong lines for the task memo.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/taskText.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Small enough for the rows to sit exactly at the limit and one byte past it.
constexpr qint64 SmallLimit = 16;

} // namespace

// The earlier tests call the reading, decoding and line-breaking functions directly. The last
// three write or create Step1.txt in a temporary folder, make that the working folder and start
// the lesson through the main window.
class TestTaskText : public MainWindowTest
{
    Q_OBJECT

private slots:
    // Runs after every row, also after those that opened no window, so closeMainWindow() has to
    // succeed then too.
    void cleanup() { QVERIFY(closeMainWindow()); }

    void linesLongerThanTheMemoTakesAreBroken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("broken");
        // A line of 8 at most, so the cases stay readable.
        QTest::addRow("short line untouched") << "abc def"
                                              << "abc def";
        // The limit is inclusive: a line of exactly 8 gets no break.
        QTest::addRow("line of exactly the length untouched") << "abcdefgh\nabcdefgh"
                                                              << "abcdefgh\nabcdefgh";
        QTest::addRow("no space: hard breaks") << "abcdefghijklmnopqrst"
                                               << "abcdefgh\nijklmnop\nqrst";
        // The first 8 characters are "aaaaa bb". Their last space, at index 5, lies in the second
        // half, so the break goes after it and the space stays on the upper line. The ten letters
        // left have no space and split into 8 and 2.
        QTest::addRow("after the last space of the second half") << "aaaaa bbbbbbbbbb"
                                                                 << "aaaaa \nbbbbbbbb\nbb";
        // Spaces stand at 3 and 6 within the first 8 characters; the break follows the one at 6.
        QTest::addRow("the last space, not the first") << "aaa bb cccc"
                                                       << "aaa bb \ncccc";
        // The only space is at index 2, in the first half. Breaking there would leave a very short
        // line, so the line is cut hard at 8.
        QTest::addRow("a space in the first half is not used") << "ab cdefghijk"
                                                               << "ab cdefg\nhijk";
        QTest::addRow("a space of an earlier line is not used") << "a b\nccccccccccc"
                                                                << "a b\ncccccccc\nccc";
        // Only the middle line, 9 long, is broken. Its leftover "i" stays a line of its own and is
        // not joined to "ab".
        QTest::addRow("line ends restart the count") << "abcdef\nabcdefghi\nab"
                                                     << "abcdef\nabcdefgh\ni\nab";
        // Length is counted in characters, not in UTF-8 bytes: the break follows the space at
        // index 6, and the nine letters after it split into 8 and 1.
        QTest::addRow("Cyrillic") << "Лист и развертка"
                                  << "Лист и \nразвертк\nа";
        QTest::addRow("empty") << ""
                               << "";
    }
    void linesLongerThanTheMemoTakesAreBroken()
    {
        QFETCH(QString, text);
        QFETCH(QString, broken);
        QCOMPARE(breakOverlongLines(text, 8), broken);
    }

    void breakingKeepsEveryCharacter()
    {
        // Random words and line ends: every line fits afterwards, and taking out the
        // added line ends gives the text back.
        QRandomGenerator random(11);
        QString text;
        while (text.size() < 200000) {
            // Of the values 0 to 99, 80 give a letter, 18 a space and 2 a line end. Line ends are
            // then about 50 characters apart on average, so lines both shorter and longer than 64
            // occur. The fixed seed gives the same text on every run.
            const int kind = random.bounded(100);
            text += kind < 80   ? QChar(u'а' + random.bounded(32))
                    : kind < 98 ? QChar(u' ')
                                : QChar(u'\n');
        }
        const QString broken = breakOverlongLines(text, 64);
        const QStringList lines = broken.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            QVERIFY2(line.size() <= 64, qPrintable(line));
        // The text had one line more than its line ends. Strictly more lines now means that at
        // least one break was added, so the checks around this one are not met by an unchanged
        // text.
        QVERIFY(lines.size() > text.count(QLatin1Char('\n')) + 1);
        // remove() changes the string in place, hence the copies. Line ends are taken out of both,
        // since an added one cannot be told from one that was there.
        QString joined = broken;
        QString original = text;
        QCOMPARE(joined.remove(QLatin1Char('\n')), original.remove(QLatin1Char('\n')));
    }

    void regularFilesAreReadUpToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<bool>("cut");
        QTest::addRow("empty") << QByteArray() << QByteArray() << false;
        // The carriage return is kept: reading returns raw bytes, and line ends are only converted
        // by taskTextFromBytes().
        QTest::addRow("short") << QByteArray("abc\r\n") << QByteArray("abc\r\n") << false;
        // A file that just fills the limit is whole. The reader has to tell this case from the
        // next row, where 16 of 17 bytes are returned and cut is set.
        QTest::addRow("exactly the limit")
            << QByteArray(SmallLimit, 'x') << QByteArray(SmallLimit, 'x') << false;
        QTest::addRow("one byte more")
            << QByteArray(SmallLimit, 'x') + "y" << QByteArray(SmallLimit, 'x') << true;
        QTest::addRow("far more") << QByteArray(100000, 'z') << QByteArray(SmallLimit, 'z') << true;
    }
    void regularFilesAreReadUpToTheLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, read);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Step1.txt"));
        QVERIFY(writeFile(path, content));
        const OutsideFile file = readOutsideFile(path, SmallLimit);
        QVERIFY(file.ok());
        QCOMPARE(file.bytes, read);
        QCOMPARE(file.cut, cut);
    }

    void onlyRegularFilesAreOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe without a writer") << "fifo";
        QTest::newRow("socket") << "socket";
        QTest::newRow("device") << "device";
        QTest::newRow("unreadable") << "unreadable";
    }
    void onlyRegularFilesAreOpened()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Step1.txt"));
        int socketFd = -1;
        // A failing QVERIFY returns from the function at once, so the descriptor is closed by a
        // guard. It captures by reference because the socket is opened later; -1 means there is
        // none.
        const auto closeSocket = qScopeGuard([&] {
            if (socketFd >= 0) ::close(socketFd);
        });
        // No branch handles "missing": nothing is created, and the path names no file.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Step1.txt")));
        } else if (kind == QLatin1String("fifo")) {
            // Opened for reading the usual way, this waits for a writer for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(socketFd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            // Strictly less, so that the terminating zero written by qstrcpy() fits as well.
            QVERIFY(size_t(name.size()) < sizeof(address.sun_path));
            qstrcpy(address.sun_path, name.constData());
            // Binding is what creates the socket's entry in the folder; until then the path does
            // not exist.
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero"); // endless: reading it would never finish
        } else if (kind == QLatin1String("unreadable")) {
            // Permission bits do not stop root, so the file would open and the check below would
            // fail for the wrong reason.
            if (geteuid() == 0) QSKIP("root reads every file");
            QVERIFY(writeFile(path, "text"));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        QVERIFY(!readOutsideFile(path, SmallLimit).ok());
    }

    void textIsDecodedAndACutTextSaysSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("text");
        const QString note = taskTextCutNote();
        // A pair "\r\n", a lone "\r" and a lone "\n" each become one line end.
        QTest::addRow("whole, Windows line ends")
            << QByteArray("\xD7\xE5\xF0\xF2\xE5\xE6\r\n2\r3\n") << false << "Чертеж\n2\n3\n";
        // The note starts on a line of its own: a line end is added after "В" here, but not in the
        // next row, whose text already ends with one.
        QTest::addRow("cut mid-line") << QByteArray("\xC0\xC1\r\n\xC2") << true << "АБ\nВ\n" + note;
        QTest::addRow("cut after a line end") << QByteArray("ab\r\n") << true << "ab\n" + note;
        QTest::addRow("cut to nothing") << QByteArray() << true << note;
        // At most TaskTextMaxLines lines reach the memo, whatever the shape of the file.
        const QString lines = taskTextLinesCutNote();
        // The rows below spell the limit out as 1000, so a changed constant is reported here
        // first.
        QCOMPARE(TaskTextMaxLines, 1000);
        const QString most = QStringLiteral("a\n").repeated(1000);
        QTest::addRow("exactly the most lines")
            << QByteArray("a\r\n").repeated(1000) << false << most;
        QTest::addRow("the most lines, the last without a line end")
            << QByteArray("a\r\n").repeated(999) + "a" << false << most.chopped(1);
        QTest::addRow("one line more, without a line end")
            << QByteArray("a\r\n").repeated(1000) + "b" << false << most + lines;
        // An empty line past the limit counts as much as one with text.
        QTest::addRow("one empty line more") << QByteArray("a\r\n").repeated(1000) + "\r\n"
                                             << false << most + lines;
        QTest::addRow("a megabyte of line ends")
            << QByteArray(1024 * 1024, '\n') << false << QString(1000, QLatin1Char('\n')) + lines;
        QTest::addRow("a megabyte of carriage returns")
            << QByteArray(1024 * 1024, '\r') << false << QString(1000, QLatin1Char('\n')) + lines;
        // Both limits apply to this row, yet only the note about lines appears.
        QTest::addRow("many short lines, and cut: the lines are named")
            << QByteArray("\xC0\r\n").repeated(5000) << true
            << QStringLiteral("А\n").repeated(1000) + lines;
    }
    void textIsDecodedAndACutTextSaysSo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(QString, text);
        QCOMPARE(taskTextFromBytes(OutsideFile{bytes, cut}), text);
    }

    // Through the window: the lesson runs from a working folder that holds only the
    // task text under test.
    void hugeTaskTextIsShownCut()
    {
        QTemporaryDir dir;
        // Long lines, fewer of them than the memo takes: the megabyte is what cuts.
        const QString line =
            QStringLiteral("Построй развертку коробочки по чертежу.").repeated(50) +
            QStringLiteral("\r\n");
        // In Windows-1251 a line takes 39 × 50 + 2 = 1952 bytes, so 2000 of them make 3,904,000.
        const QByteArray bytes =
            QByteArray(QStringEncoder("windows-1251").encode(line)).repeated(2000);
        // The whole file has too many lines for the memo, but the part within TaskTextLimit has
        // fewer than the maximum. This keeps the line limit from cutting first, which would show
        // the other note.
        QVERIFY(bytes.count('\n') > TaskTextMaxLines);
        QVERIFY(TaskTextLimit / line.size() < TaskTextMaxLines);
        QVERIFY(bytes.size() > 3 * TaskTextLimit);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Step1.txt")), bytes));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(openMainWindow());
        form->StartExecute(nullptr);
        // The working folder belongs to the whole process. It is put back before the results are
        // checked, so a failed check there does not leave later tests in a deleted folder.
        QDir::setCurrent(before);

        QCOMPARE(form->CurrentStep, quint8(1));
        QVERIFY(form->TheoryFrame->isVisible());
        const QString memo = form->TheoryFrame->taskMemo()->toPlainText();
        QVERIFY(memo.startsWith(line.trimmed() + QLatin1Char('\n')));
        QVERIFY(memo.endsWith(QLatin1Char('\n') + taskTextCutNote()));
        // One character per byte in Windows-1251, less the carriage returns, plus the note.
        QVERIFY(memo.size() <= TaskTextLimit + taskTextCutNote().size() + 1);
        // Only the carriage returns are lost, one in 1952 bytes, so a much shorter memo would mean
        // that more than the excess was dropped.
        QVERIFY(memo.size() > TaskTextLimit * 9 / 10);
    }

    // A megabyte of line ends or of very short lines: the memo holds no more blocks than a
    // short text would, and says that the text was cut.
    void manyLinesReachTheMemoBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        QTest::addRow("line ends only") << QByteArray(1024 * 1024, '\n') << QString();
        QTest::addRow("Windows line ends only")
            << QByteArray("\r\n").repeated(512 * 1024) << QString();
        // Integer division gives 349,525 lines of three bytes, 1,048,575 bytes in all, one short
        // of a full megabyte.
        QTest::addRow("one letter a line")
            << QByteArray("\xC0\r\n").repeated(1024 * 1024 / 3) << QStringLiteral("А");
    }
    void manyLinesReachTheMemoBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Step1.txt")), bytes));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(openMainWindow());
        form->StartExecute(nullptr);
        QDir::setCurrent(before);

        QCOMPARE(form->CurrentStep, quint8(1));
        const QPlainTextEdit *memo = form->TheoryFrame->taskMemo();
        // Each line end starts a new block, so 1000 lines are followed by one more block, which
        // holds the note.
        QCOMPARE(memo->document()->blockCount(), int(TaskTextMaxLines) + 1);
        QCOMPARE(memo->document()->firstBlock().text(), first);
        QCOMPARE(memo->document()->lastBlock().text(), taskTextLinesCutNote());
    }

    void pipeInPlaceOfTheTaskTextIsRefusedAtOnce()
    {
        QTemporaryDir dir;
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Step1.txt"))).constData(),
                          0600),
                 0);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(openMainWindow());
        // Must exist before the lesson starts: the refusal is shown in a modal dialog, which would
        // otherwise wait for a user.
        ModalCloser closer;
        form->StartExecute(nullptr);
        QDir::setCurrent(before);

        // Comparing the whole list also proves that exactly one dialog appeared.
        QCOMPARE(closer.closed, QStringList{QStringLiteral("Cannot open file Step1.txt")});
        QVERIFY(form->Step0Frame->isVisible());
        QVERIFY(!form->TheoryFrame->isVisible());
    }
};

TARVELO_TEST_MAIN(TestTaskText)
#include "tst_taskText.moc"
