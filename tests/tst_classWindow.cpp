// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The class through its windows: the pupil's name dialog, the lesson writing its record
// (and, with no class folder set, doing nothing new at all), the teacher's class window,
// and the command line.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "classroom/ClassWindow.h"
#include "classroom/classLesson.h"
#include "classroom/classPictures.h"
#include "classroom/classSummary.h"
#include "classroom/classTableModel.h"
#include "classroom/patternPicture.h"
#include "classroom/pupilNameDialog.h"
#include "classroom/stepChart.h"
#include "controls/letterCell.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "pages/Step3FrameUnit.h"
#include "pages/letterCells.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"
#include "tests/classTableLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Opening with WriteOnly truncates an old file, and success means that write() took the full
// length. An empty array counts as success too (0 == 0) and leaves an empty file, which the
// account tests use for "no settings". The parent folder must exist already, so callers run
// mkpath() first.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList filesUnder(const QString &folder)
{
    // Lists files at any depth, dot files and system entries included, but not folders. An empty
    // folder therefore does not show: the bare etc/tarvelo that configure() leaves when no class
    // is set still gives an empty list.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The names of the process's threads, sorted, so that a failure names the new ones. Qt's own
// pool threads ("Thread (pooled)"), which its image scaling may start, are left out: the
// class's writer is a thread of its own.
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // Linux keeps one folder per thread here, with the thread's name in its comm file. A thread
    // may end between the listing and the open; it then shows as "?" instead of stopping the
    // listing.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        const QString name = comm.open(QIODevice::ReadOnly)
                                 ? QString::fromUtf8(comm.readAll()).trimmed()
                                 : QStringLiteral("?");
        if (name != QLatin1String("Thread (pooled)")) names << name;
    }
    names.sort();
    return names;
}

// Builds a pupil's record as it would stand at the given step: earlier steps passed, the current
// one open. attemptsNow counts the try still in progress, so 4 on an open step means 3 wrong
// answers. The login stays empty, and a test that needs one sets it.
PupilRecord record(const QString &pupil, int step, int attemptsNow, bool withPattern)
{
    PupilRecord r;
    // The run identifies the record and gives its file name. A fresh one per call keeps two
    // records of the same pupil in two files, while a copy of a record keeps the run and so
    // overwrites the same file.
    r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.revision = 1;
    r.pupil = pupil;
    // Twenty minutes ago leaves room for tests to add later runs that still lie in the past, and
    // makes the record's own time differ from the file's time.
    r.started = QDateTime::currentDateTime().addSecs(-1200);
    r.updated = r.started;
    r.step = step;
    // Step s is kept at index s - 1. For step 6 the loop fills steps 1 to 5, and step 4, if it
    // asks a question, gets 1 + 4 % 3 = 2 attempts. The bound of 13 stops the loop at step 12 for
    // a finished lesson, whose step number lies past the last one.
    for (int s = 1; s < qMin(step, 13); ++s)
        r.steps[size_t(s - 1)] = StepRecord{asksQuestion(s) ? 1 + s % 3 : 0, s == 5, 40, true};
    // A step number past StepCount has no entry of its own, so attemptsNow is ignored for a
    // finished lesson; without this test the index would run out of the steps.
    if (step <= StepCount)
        r.steps[size_t(step - 1)] =
            StepRecord{asksQuestion(step) ? attemptsNow : 0, false, 60, false};
    if (withPattern) {
        // The key's pattern with its first line left out, checked as the lesson checks it.
        QList<pattern::Line> drawing = pattern::boxKey().lines;
        drawing.removeFirst();
        r.drawing = drawing;
        r.pattern = patternResult(pattern::checkPattern(drawing));
    }
    return r;
}

QString writeRecord(const QString &folder, const PupilRecord &r)
{
    // Returns the path so that a test can go on to change the file, or an empty string when the
    // write failed, hence the isEmpty() checks at the calls. Writing a changed copy of a record
    // replaces the earlier file, since the name depends on the run alone.
    const QString path = QDir(folder).filePath(recordFileName(r.run));
    return writeBytes(path, recordToJson(r)) ? path : QString();
}

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Keeps a plain pointer to the caller's list, so the list must outlive the catcher.
    // QDesktopServices finds the slot by its name, which is why this small class needs Q_OBJECT
    // and a slot called open.
    explicit UrlCatcher(QList<QUrl> *urls) : m_urls(urls) {}
public slots:
    void open(const QUrl &url) { *m_urls << url; }

private:
    QList<QUrl> *m_urls;
};

// Types a text as the keyboard would, Cyrillic included.
void typeText(QWidget *widget, const QString &text)
{
    // The key code is that of the upper-case letter, as Qt's codes for Latin letters are, while
    // the event's text carries the letter in its given case. A line edit inserts the text, so
    // Cyrillic arrives although Qt::Key has no names for it.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Answers the name dialog when it opens, as a pupil would type.
void answerNameDialog(const QString &name, const QString &login)
{
    // Must be called before StartExecute(), which does not return until the name dialog is
    // answered. The timer fires in the event loop that runs meanwhile. Name and login are captured
    // by value because this function has returned by then.
    QTimer::singleShot(0, [name, login] {
        // The timer may fire before the dialog is up, so the check is repeated while events run.
        // On failure it leaves just this lambda; the dialog is then still unanswered.
        QTRY_VERIFY(qobject_cast<PupilNameDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<PupilNameDialog *>(QApplication::activeModalWidget());
        auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("PupilNameEdit"));
        auto *loginEdit = dialog->findChild<QLineEdit *>(QStringLiteral("PupilLoginEdit"));
        // The dialog may open with a remembered name or login, and typing would add to it; both
        // fields are emptied first.
        nameEdit->clear();
        typeText(nameEdit, name);
        loginEdit->clear();
        typeText(loginEdit, login);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("StartLessonButton")),
                          Qt::LeftButton);
    });
}

} // namespace

// All tests share one temporary folder: etc for the machine's settings, home for the account's,
// data for the program's own files and 7b for the class. cleanup() clears data and 7b after each
// test or data row, but settings stay until the next configure(), so a test that depends on them
// must set them itself.
class TestClassWindow : public MainWindowTest
{
    Q_OBJECT

private:
    QTemporaryDir m_space;
    // Just the path: neither initTestCase() nor configure() creates the folder. Tests make it
    // themselves, and some remove it to act out a share that has gone away.
    QString m_classFolder;

    // The machine's settings as a test wants them: `folder` empty sets no class.
    void configure(const QString &folder)
    {
        // Removes both levels of settings, so that no remembered pupil or accepted record of an
        // earlier test shows through. The etc/tarvelo folder is made even when no class is set,
        // because some tests then write a file of their own there. A failed QVERIFY here returns
        // from this helper, not from the test that called it.
        const QString etc = m_space.filePath(QStringLiteral("etc"));
        QDir(etc).removeRecursively();
        QDir(m_space.filePath(QStringLiteral("home"))).removeRecursively();
        QVERIFY(QDir().mkpath(etc + QStringLiteral("/tarvelo")));
        if (!folder.isEmpty())
            QVERIFY(writeBytes(etc + QStringLiteral("/tarvelo/tarvelo.conf"),
                               QStringLiteral("[class]\nfolder=%1\n").arg(folder).toUtf8()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_space.isValid());
        useSettingsUnder(m_space.path());
        // Set before any window opens, so that what the program keeps in its data folder lands in
        // the temporary space, where filesUnder() can see it and cleanup() removes it, and not in
        // the home of whoever runs the tests.
        qputenv("XDG_DATA_HOME", m_space.filePath(QStringLiteral("data")).toLocal8Bit());
        m_classFolder = m_space.filePath(QStringLiteral("7b"));
    }

    void cleanup()
    {
        // The main window goes first: while it is open, its lesson may still write, and could put
        // a file back into a folder that has just been removed.
        QVERIFY(closeMainWindow());
        QDir(m_classFolder).removeRecursively();
        QDir(m_space.filePath(QStringLiteral("data"))).removeRecursively();
    }

    // --- the pupil's side --------------------------------------------------------------

    void theNameDialog()
    {
        // The offered name carries a control character and a line end, as a settings file edited
        // by hand could. The two empty members leave the dialog without a roster, so it shows the
        // fields for typing.
        PupilNameDialog dialog(
            NameChoice{{QStringLiteral("Орлов\u0007 Глеб\n"), QStringLiteral("orlov")}, {}, {}});
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("PupilNameEdit"));
        auto *start = dialog.findChild<QPushButton *>(QStringLiteral("StartLessonButton"));
        QVERIFY(showActive(&dialog));
        QCOMPARE(name->text(), QStringLiteral("Орлов Глеб")); // remembered, shown cleaned
        QVERIFY(start->isEnabled());
        name->clear();
        typeText(name, QStringLiteral("   "));
        QVERIFY(!start->isEnabled()); // no lesson without a name
        // This is typed after the three blanks still in the field and ends with a blank of its
        // own, so the comparison below covers trimming at both ends. The login was not touched and
        // must still be the remembered one.
        typeText(name, QStringLiteral("Белова Ася "));
        QVERIFY(start->isEnabled());
        QCOMPARE(dialog.pupil().name, QStringLiteral("Белова Ася"));
        QCOMPARE(dialog.pupil().login, QStringLiteral("orlov"));
    }

    void identitiesAndWhatTheDialogOffers_data()
    {
        QTest::addColumn<QString>("machine");    // the machine's settings
        QTest::addColumn<QString>("remembered"); // the account's own file
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("roster"); // roster.csv; empty: none
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("loginAsked");
        QTest::addColumn<QString>("offeredName"); // pre-filled, or chosen in the list
        QTest::addColumn<QString>("login");       // what the record gets on Start
        // The account's name can stand for the pupil when ownAccounts is set. sharedAccounts takes
        // out accounts that many pupils use, where neither the account nor the remembered name
        // says who is sitting there.
        const QString own = QStringLiteral("[class]\nownAccounts=true\n");
        const QString shared =
            QStringLiteral("[class]\nownAccounts=true\nsharedAccounts=lab1, lab2\n");
        // The login here differs from the account on purpose. A row can then tell where its login
        // came from: "kotov" is the account's name, "typed.by.hand" the remembered entry.
        const QString kotov =
            QStringLiteral("[pupil]\nname=Котов Лев\nlogin=typed.by.hand\naccount=kotov\n");
        // Has a header line and one quoted name with a comma inside. That name must stay in one
        // field, and it differs from the remembered "Котов Лев", so a match can come from the
        // login alone.
        const QByteArray roster = "Имя,Логин\nБелова Ася,belova\n\"Котов, Лев\",kotov\n";
        QTest::addRow("own account")
            << own << kotov << "kotov" << QByteArray() << false << false << "Котов Лев"
            << "kotov";
        // A [logins] entry replaces the account's name: account kotov gives l.kotov, and the
        // remembered login is again passed over.
        QTest::addRow("own account, login mapped")
            << own + QStringLiteral("[logins]\nkotov=l.kotov\n") << kotov << "kotov" << QByteArray()
            << false << false << "Котов Лев"
            << "l.kotov";
        // The remembered entry names account kotov but petrov is logged in, so the name is not
        // offered. The login still comes from the account and is not asked for.
        QTest::addRow("remembered by another account")
            << own << kotov << "petrov" << QByteArray() << false << false << ""
            << "petrov";
        // Only the account line of the remembered entry matches the replaced text, so it now reads
        // account=lab2. The account is thus the same one and still nothing is offered, because
        // lab2 is shared; the login field shows and stays empty.
        QTest::addRow("shared account") << shared << QString(kotov).replace("kotov\n", "lab2\n")
                                        << "lab2" << QByteArray() << false << true << ""
                                        << "";
        // Without ownAccounts an account proves nothing about the pupil, so the remembered login
        // is used as it was typed and can still be changed in the dialog.
        QTest::addRow("no own accounts, same account")
            << "" << kotov << "kotov" << QByteArray() << false << true << "Котов Лев"
            << "typed.by.hand";
        QTest::addRow("roster") << ""
                                << QStringLiteral(
                                       "[pupil]\nname=Котов Лев\nlogin=kotov\naccount=kotov\n")
                                << "kotov" << roster << true << false << "Котов, Лев"
                                << "kotov";
        QTest::addRow("roster, own account") << own << ""
                                             << "belova" << roster << true << false << "Белова Ася"
                                             << "belova";
        // The remembered login kotov is on the roster, yet nobody is preselected, because lab1 is
        // shared. The test then picks the first entry, which is where the expected "belova" comes
        // from.
        QTest::addRow("roster, shared account")
            << shared << QStringLiteral("[pupil]\nname=Котов Лев\nlogin=kotov\naccount=lab1\n")
            << "lab1" << roster << true << false << ""
            << "belova"; // chosen in the list
    }
    void identitiesAndWhatTheDialogOffers()
    {
        QFETCH(QString, machine);
        QFETCH(QString, remembered);
        QFETCH(QString, account);
        QFETCH(QByteArray, roster);
        QFETCH(bool, listShown);
        QFETCH(bool, loginAsked);
        QFETCH(QString, offeredName);
        QFETCH(QString, login);
        // Gives empty settings folders; the row's own text is written into them below. An empty
        // text makes an empty settings file, which must act like no setting.
        configure(QString());
        QVERIFY(writeBytes(m_space.filePath(QStringLiteral("etc/tarvelo/tarvelo.conf")),
                           machine.toUtf8()));
        QVERIFY(QDir().mkpath(m_space.filePath(QStringLiteral("home/tarvelo"))));
        QVERIFY(writeBytes(m_space.filePath(QStringLiteral("home/tarvelo/tarvelo.conf")),
                           remembered.toUtf8()));
        // Stays without a value when the row has no roster. That is a different case from a roster
        // with no names, and it is what keeps the dialog on its typing fields.
        std::optional<QList<RosterEntry>> list;
        if (!roster.isEmpty()) {
            QVERIFY(QDir().mkpath(m_classFolder));
            QVERIFY(writeBytes(QDir(m_classFolder).filePath(RosterFileName), roster));
            list = readRoster(m_classFolder);
            QVERIFY(list);
            QCOMPARE(list->size(), 2); // the header line is not a pupil
        }

        // The settings are read at this call, so both files must be on disk before it.
        PupilNameDialog dialog(nameChoice(configuredAccounts(), account, list));
        QVERIFY(showActive(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("PupilNameEdit"));
        auto *loginEdit = dialog.findChild<QLineEdit *>(QStringLiteral("PupilLoginEdit"));
        auto *names = dialog.findChild<QListWidget *>(QStringLiteral("PupilRosterList"));
        auto *start = dialog.findChild<QPushButton *>(QStringLiteral("StartLessonButton"));
        // isVisible() is false for children of a window that is not shown, so these checks mean
        // something only after showActive().
        QCOMPARE(names->isVisible(), listShown);
        QCOMPARE(name->isVisible(), !listShown);
        QCOMPARE(loginEdit->isVisible(), loginAsked);
        const QString shown =
            listShown ? (names->selectedItems().isEmpty() ? QString()
                                                          : names->selectedItems().front()->text())
                      : name->text();
        QCOMPARE(shown, offeredName);
        // Nothing offered: Enter starts no lesson under someone else's name.
        QCOMPARE(start->isEnabled(), !offeredName.isEmpty());
        // With nothing offered the test acts as the pupil: it takes the first name in the list or
        // types one. The login expected below must hold after that step, which is why a row can
        // expect a login together with an empty offered name.
        if (offeredName.isEmpty()) {
            if (listShown)
                names->setCurrentRow(0);
            else
                typeText(name, QStringLiteral("Новикова Вера"));
        }
        QVERIFY(start->isEnabled());
        QCOMPARE(dialog.pupil().login, login);
        if (!listShown && offeredName.isEmpty())
            QCOMPARE(dialog.pupil().name, QStringLiteral("Новикова Вера"));
        if (listShown && offeredName.isEmpty())
            QCOMPARE(dialog.pupil().name, QStringLiteral("Белова Ася"));
    }

    void aRosterArrivingLateTurnsTheDialogIntoAList()
    {
        configure(QString());
        // Starts with no name, no login and no roster, as when the class folder has not yet been
        // read at the moment the dialog opens.
        PupilNameDialog dialog(NameChoice{});
        QVERIFY(showActive(&dialog));
        auto *names = dialog.findChild<QListWidget *>(QStringLiteral("PupilRosterList"));
        QVERIFY(!names->isVisible());
        // The entries use semicolons and have no header, so the first line must count as a pupil.
        // Two lines give two names, and none is chosen until the pupil picks one.
        dialog.setRoster(parseRoster("Белова Ася;belova\nКотов Лев;kotov\n"));
        QVERIFY(names->isVisible());
        QCOMPARE(names->count(), 2);
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("StartLessonButton"))->isEnabled());
        names->setCurrentRow(1);
        QCOMPARE(dialog.pupil().name, QStringLiteral("Котов Лев"));
        QCOMPARE(dialog.pupil().login, QStringLiteral("kotov"));
    }

    void withoutAClassFolderTheLessonIsAsToday()
    {
        configure(QString());
        // Taken before the main window exists, so that a thread started by the window or by the
        // lesson shows up as a difference at the end.
        const QStringList threadsBefore = threadNames();
        QVERIFY(openMainWindow());
        ModalCloser closer;
        QVERIFY(reachStep(2));
        // Wrong answers and the help window are things a class lesson would put in its record;
        // here they must leave no trace. The closer dismisses modal windows, and its count of one
        // also shows that no name dialog was opened at the start.
        form->Step2CheckFrameExecute(nullptr); // nothing chosen: a wrong answer
        form->Step2CheckFrameExecute(nullptr);
        form->TheoryFrameHelpButtonClick(nullptr);
        QVERIFY(reachStep(LastStep));
        form->ClickNextExecute(nullptr);
        QCOMPARE(form->CurrentStep, ResultsStep);
        QTRY_COMPARE(closer.closed.size(), 1); // the help window alone
        QVERIFY(!form->classLesson());
        QVERIFY2(threadNames() == threadsBefore,
                 qPrintable(QStringLiteral("threads before: %1; now: %2")
                                .arg(threadsBefore.join(QLatin1Char(',')),
                                     threadNames().join(QLatin1Char(',')))));
        // Looks through the whole temporary space: class folder, outbox and both levels of
        // settings. Qt Test runs tests in the order they are declared, and later ones leave files
        // such as marks.csv there that cleanup() does not remove, so this test has to stay ahead
        // of them.
        QVERIFY(filesUnder(m_space.path()).isEmpty());
    }

    void theLessonWritesItsRecord()
    {
        configure(m_classFolder);
        // configure() has only written the folder's path into the settings. The folder itself must
        // exist before the lesson starts for the first record to reach it.
        QVERIFY(QDir().mkpath(m_classFolder));
        QVERIFY(openMainWindow());
        QVERIFY(form->classLesson());
        // Queued first, because StartExecute() opens the dialog and returns only once it has been
        // answered.
        answerNameDialog(QStringLiteral("Зайцева Ирина"), QStringLiteral("zaitseva"));
        form->StartExecute(nullptr);
        QCOMPARE(form->CurrentStep, 1);
        const QString run = form->classLesson()->record().run;
        const QString path = QDir(m_classFolder).filePath(recordFileName(run));
        // The record is written on the writer's thread, so the file may appear a moment after the
        // step has changed.
        QTRY_VERIFY(QFileInfo::exists(path));

        QVERIFY(reachStep(3));
        // The first try with one letter typed, the others with none: each wrong answer kept
        // as given, the letters of each word's open cells, "_" for an empty one.
        const LetterCells cells(Step3Page, form->TheoryFrame->page<TStep3Frame>()->cellBox(),
                                form->TheoryFrame->nextButton(),
                                {form->AnswerMask, form->GoCharState, form->GoCharEdit});
        QVERIFY(cells.cell(Step3Page.words[0][0]));
        cells.cell(Step3Page.words[0][0])->setText(QStringLiteral("Д"));
        QStringList typed, empty;
        // Builds the expected texts from the page itself. A word with four open cells gives "____"
        // in both lists, and the letter typed into its first cell then turns the first list's
        // entry into "Д___". The words are joined by a comma and a blank further down.
        for (const std::span<const quint8> word : Step3Page.words) {
            empty << QString(qsizetype(word.size()), QLatin1Char('_'));
            typed << empty.back();
        }
        typed[0][0] = QChar(u'Д');
        {
            ModalCloser closer;
            // Three wrong checks in a row. The first also empties the cell that was typed into, so
            // the second and third are recorded with blanks alone.
            form->Step3CheckFrameExecute(nullptr);
            form->Step3CheckFrameExecute(nullptr);
            form->Step3CheckFrameExecute(nullptr);
            form->TheoryFrameHelpButtonClick(nullptr);
            // The one window closed is the help; wrong answers on this step open none. The closer
            // ends with this block and does not meet the delivery message tested later.
            QTRY_COMPARE(closer.closed.size(), 1);
        }
        // Waits until the writer has nothing left to do, so that the reader below sees the last
        // state and not one from between two answers.
        QVERIFY(form->classLesson()->writer()->waitIdle(10000));
        ClassFolderReader reader(m_classFolder);
        ClassSnapshot snapshot = reader.scan();
        QCOMPARE(snapshot.runs.size(), 1);
        const PupilRecord &now = snapshot.runs.front().record;
        QCOMPARE(now.pupil, QStringLiteral("Зайцева Ирина"));
        QCOMPARE(now.login, QStringLiteral("zaitseva"));
        QCOMPARE(now.step, 3);
        // Index 2 is step 3. Three wrong answers make four attempts, as the one now open is
        // counted.
        QCOMPARE(now.steps[2].attempts, 4);
        QCOMPARE(now.steps[2].wrongAnswers,
                 (QStringList{typed.join(QStringLiteral(", ")), empty.join(QStringLiteral(", ")),
                              empty.join(QStringLiteral(", "))}));
        QVERIFY(now.steps[2].help);
        QVERIFY(now.steps[1].passed);
        // Three wrong answers on a step not yet passed are enough for the teacher's row to be
        // marked.
        QVERIFY(runRow(snapshot.runs.front(), QDateTime::currentDateTime()).stuck);

        // The share goes away: the pupil is told once, the lesson goes on.
        QVERIFY(QDir(m_classFolder).removeRecursively());
        QVERIFY(reachStep(5));
        // Moving on makes the lesson write again, and that write fails. The box must come up
        // without being modal, since a modal one would hold up the pupil's work; the check below
        // makes sure of it.
        QTRY_VERIFY(
            form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox")) &&
            form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(reachStep(7));
        // Steps 5 to 7 bring further failing writes, but there is still a single box, so the
        // trouble is not announced anew at each step.
        QCOMPARE(form->findChildren<QMessageBox *>(QStringLiteral("ClassDeliveryBox")).size(), 1);
        const QString told =
            form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->text();
        QVERIFY2(told.contains(QStringLiteral("сохранён на этом компьютере")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("папки нет")), qPrintable(told));
        form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->close();

        // Back again: the record and the teacher's report arrive at the next write, and the
        // pupil, told of the trouble, is told that too.
        QVERIFY(QDir().mkpath(m_classFolder));
        QVERIFY(reachStep(LastStep));
        {
            // Two checks of the drawing: step 12's attempts in the record.
            ModalCloser closer;
            form->StepCCheckPatternExecute(nullptr);
            form->StepCCheckPatternExecute(nullptr);
            QTRY_COMPARE(closer.closed.size(), 2);
        }
        // The counter keeps running over the whole program, and the two checks above have already
        // raised it, so the test compares the difference. Another call to checkPattern() on the
        // way to the results would make it 2.
        const int checksBefore = pattern::checksMade();
        form->ClickNextExecute(nullptr);
        QVERIFY(form->classLesson()->writer()->waitIdle(10000));
        // One check of the drawing serves the results, the record and the report in it.
        QCOMPARE(pattern::checksMade(), checksBefore + 1);
        // The earlier box was closed and not destroyed; the lookup by name finds the good news in
        // the box now shown.
        QTRY_COMPARE(form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->text(),
                     QStringLiteral("Результат урока записан в папку класса."));
        QVERIFY(form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->isVisible());
        form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"))->close();
        // Besides the record and its report, no other visible file may be left behind. The list
        // matches in this order because entryList() sorts by name.
        QCOMPARE(QDir(m_classFolder).entryList(QDir::Files),
                 (QStringList{recordFileName(run), run + QStringLiteral(".pdf")}));
        snapshot = reader.scan();
        QVERIFY(snapshot.runs.front().record.finished());
        QCOMPARE(snapshot.runs.front().record.steps[size_t(LastStep - 1)].attempts, 2);
        // The empty board, checked: the key's lines all missing, so the picture shows them.
        QVERIFY(snapshot.runs.front().record.pattern);
        // A score of 0 comes from a drawing that was checked and found empty. That differs from a
        // record without a pattern, which the line above rules out.
        QCOMPARE(snapshot.runs.front().record.pattern->score, 0);
        QVERIFY(!patternStats(snapshot.runs).keyLines.isEmpty());
        QFile pdf(QDir(m_classFolder).filePath(run + QStringLiteral(".pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // What the pupil is told when the record cannot reach the class folder, and what is on
    // disk then: kept in the outbox (the folder gone or read-only), or kept nowhere (a
    // file-size limit stops the outbox too), said as plainly.
    void thePupilIsToldWhatBecameOfTheResult_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("told");    // what the box must say; empty: no box
        QTest::addColumn<QString>("notTold"); // what it must not say
        QTest::addColumn<bool>("inOutbox");
        QTest::addRow("folder writable") << "none"
                                         << ""
                                         << "" << false;
        QTest::addRow("folder gone") << "gone"
                                     << "сохранён на этом компьютере"
                                     << "не удалось сохранить" << true;
        QTest::addRow("folder read-only") << "readonly"
                                          << "сохранён на этом компьютере"
                                          << "не удалось сохранить" << true;
        // The outbox lies outside the class folder, on another disk than the small one mounted for
        // this row, so the record is still kept although the folder has no room.
        QTest::addRow("folder's disk full") << "full"
                                            << "диск заполнен"
                                            << "не удалось сохранить" << true;
        // The size limit belongs to the process and not to a disk, so it stops the write to the
        // folder and the write to the outbox alike.
        QTest::addRow("file-size limit: folder and outbox fail")
            << "limit"
            << "Результат урока не удалось сохранить"
            << "сохранён на этом компьютере" << false;
    }
    void thePupilIsToldWhatBecameOfTheResult()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, told);
        QFETCH(QString, notTold);
        QFETCH(bool, inOutbox);
        configure(m_classFolder);
        QVERIFY(QDir().mkpath(m_classFolder));
        // Read-only for root too: a read-only disk mounted at the folder.
        const QByteArray folder8 = QFile::encodeName(m_classFolder);
        bool mounted = false;
        // Runs on any way out, a failed check or a skip included, and ahead of cleanup(). The
        // unmount comes first, so that the mode is then set on the folder itself and not on the
        // mounted disk; MNT_DETACH works even while something still holds a file open there.
        const auto unmount = qScopeGuard([&] {
            if (mounted) ::umount2(folder8.constData(), MNT_DETACH);
            ::chmod(folder8.constData(), 0755);
        });
        // Permission bits do not stop root, so the read-only row needs a real mount when run as
        // root and makes do with chmod otherwise. A full disk needs the mount in either case, and
        // without root that row is skipped.
        if ((trouble == QLatin1String("readonly") && ::geteuid() == 0) ||
            trouble == QLatin1String("full")) {
            mounted = ::geteuid() == 0 &&
                      ::mount("tarvelo-test", folder8.constData(), "tmpfs", 0, "size=64k") == 0;
            if (!mounted) QSKIP("no small disk can be mounted here (root and a tmpfs needed)");
        }
        QVERIFY(openMainWindow());
        answerNameDialog(QStringLiteral("Зайцева Ирина"), QStringLiteral("zaitseva"));
        form->StartExecute(nullptr);
        const QString run = form->classLesson()->record().run;
        const QString record = QDir(m_classFolder).filePath(recordFileName(run));
        QVERIFY(form->classLesson()->writer()->waitIdle(10000));
        // The first record must arrive before the trouble begins. Each row thus starts from a
        // working delivery, and the message tested can come only from the later write.
        QVERIFY(QFileInfo::exists(record));
        const QString outbox = form->classLesson()->writer()->outbox();

        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        // By default SIGXFSZ ends the process when a write passes the file-size limit. Ignored, it
        // lets the write fail with an error, which the program can then report.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        // Puts the limit back before the signal's handler; in the other order a write in between
        // could still end the process.
        const auto lift = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, handler);
        });
        if (trouble == QLatin1String("gone")) {
            QVERIFY(QDir(m_classFolder).removeRecursively());
        } else if (trouble == QLatin1String("readonly")) {
            // The disk is remounted read-only with the first record on it. Without a mount, mode
            // 0555 lets an ordinary account read the folder but create nothing in it.
            if (mounted)
                QCOMPARE(::mount("tarvelo-test", folder8.constData(), "tmpfs",
                                 MS_REMOUNT | MS_RDONLY, nullptr),
                         0);
            else
                QCOMPARE(::chmod(folder8.constData(), 0555), 0);
        } else if (trouble == QLatin1String("full")) {
            // Filled to the last block: a filler as large as the disk allows.
            QFile filler(QDir(m_classFolder).filePath(QStringLiteral("filler")));
            // Unbuffered, so that write() itself meets the full disk instead of a later flush. At
            // 64k the disk holds at most 16 blocks of 4096 bytes, some already taken by the
            // record; the loop ends at the first short or failed write.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
        } else if (trouble == QLatin1String("limit")) {
            // Lowers the soft limit alone. The hard limit is kept from the copy, so the process
            // may raise the soft one again without being root.
            rlimit small = before;
            small.rlim_cur = 300; // less than a record
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        // Gives the lesson something new to write: step 1 now stands at 2 attempts, the number
        // looked for in the outbox copy at the end.
        form->classLesson()->wrongAnswer(1, 2);
        // The result is kept and tested only after the limit is lifted, because a failing QVERIFY
        // writes to the test log, which the 300-byte limit could cut short.
        const bool idle = form->classLesson()->writer()->waitIdle(10000);
        // Lets events already queued for this thread run, so that a box due by now is there when
        // the row without trouble checks that there is none.
        QCoreApplication::processEvents();
        ::setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(idle);

        auto *box = form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox"));
        if (told.isEmpty()) {
            QVERIFY(!box);
        } else {
            // The assignment inside the check is intended: the lookup is repeated until the box
            // exists, and the pointer is then used below.
            QTRY_VERIFY(box = form->findChild<QMessageBox *>(QStringLiteral("ClassDeliveryBox")));
            QVERIFY(box->isVisible());
            QVERIFY2(box->text().contains(told), qPrintable(box->text()));
            QVERIFY2(!box->text().contains(notTold), qPrintable(box->text()));
            box->close();
        }
        const QString kept = QDir(outbox).filePath(recordFileName(run));
        // Checked for the untroubled row as well: a record that reached the folder must not remain
        // in the outbox.
        QCOMPARE(QFileInfo::exists(kept), inOutbox);
        if (inOutbox) {
            // Being there is not enough: the kept file must parse as a record and hold the answer
            // given after the trouble began, not the state from the start.
            const RecordParse parse = readRecordFile(kept, recordFileName(run));
            QVERIFY(parse.record);
            QCOMPARE(parse.record->steps[0].attempts, 2);
        }
    }

    void cancellingTheNameDialogStartsNothing()
    {
        configure(m_classFolder);
        QVERIFY(QDir().mkpath(m_classFolder));
        QVERIFY(openMainWindow());
        ModalCloser closer; // rejects the dialog
        form->StartExecute(nullptr);
        // The title shows that the window rejected was the name dialog. After that the step is
        // still 0, the lesson is not running and the folder is empty, so cancelling happens before
        // anything is written.
        QCOMPARE(closer.closed, QStringList{QStringLiteral("Урок для класса")});
        QCOMPARE(form->CurrentStep, 0);
        QVERIFY(!form->classLesson()->running());
        QVERIFY(QDir(m_classFolder).isEmpty());
    }

    // --- the teacher's side ------------------------------------------------------------

    void theClassWindowShowsTheClassLive()
    {
        QVERIFY(QDir().mkpath(m_classFolder));
        const PupilRecord working = record(QStringLiteral("Андреев Борис"), 4, 2, false);
        const PupilRecord stuck = record(QStringLiteral("Волкова Дарья"), 6, 4, false);
        PupilRecord quiet = record(QStringLiteral("Гусев Егор"), 9, 1, false);
        quiet.machine = QStringLiteral("kab12-pc07");
        const PupilRecord done = record(QStringLiteral("Дёмина Жанна"), ResultsStep, 0, true);
        QVERIFY(!writeRecord(m_classFolder, working).isEmpty());
        QVERIFY(!writeRecord(m_classFolder, stuck).isEmpty());
        // The time is set after the content, since writing would renew it. ReadWrite opens the
        // file without truncating it, and setFileTime() needs an open file.
        QFile quietFile(writeRecord(m_classFolder, quiet));
        QVERIFY(quietFile.open(QIODevice::ReadWrite));
        QVERIFY(quietFile.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                      QFileDevice::FileModificationTime));
        quietFile.close();
        QVERIFY(!writeRecord(m_classFolder, done).isEmpty());
        // A record cut off in the middle, with an escape character in its name. It must give a
        // note and not a row, which is why four rows are expected, and the escape must not reach
        // the label.
        QVERIFY(writeBytes(QDir(m_classFolder).filePath(QStringLiteral("\x1b[2Jсломан.json")),
                           "{\"format\""));

        ClassWindow window(m_classFolder);
        QVERIFY(showActive(&window));
        const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
        QTRY_COMPARE(table->rowCount(), 4);
        // Looked up anew at each use, because the rows are ordered by who needs help and a fresh
        // reading may move them.
        const auto rowOf = [table](const QString &pupil) { return table.rowOf(pupil); };
        QCOMPARE(table->item(rowOf(working.pupil), 1)->text(), QStringLiteral("4"));
        QCOMPARE(table->item(rowOf(done.pupil), 1)->text(), QStringLiteral("готово"));
        // One line of the key is missing from this drawing, so the score must lie strictly between
        // the ends. Otherwise the column could show a fixed 0 or 100 and still pass.
        QVERIFY(done.pattern->score > 0 && done.pattern->score < 100);
        QCOMPARE(table->item(rowOf(done.pupil), 4)->text(), QString::number(done.pattern->score));
        // record() was given 4 attempts on the open step 6, which makes 3 wrong answers. The
        // expected text also fixes the Russian plural for 3.
        QCOMPARE(table->item(rowOf(stuck.pupil), 7)->text(),
                 QStringLiteral("3 неверных ответа на шаге 6"));
        // Who needs help comes first.
        QCOMPARE(rowOf(stuck.pupil), 0);
        // Not written for ten minutes: its lesson no longer writes, which is not a pupil
        // sitting idle; its computer is named.
        const QString silentText = table->item(rowOf(quiet.pupil), 7)->text();
        QVERIFY2(silentText.contains(QStringLiteral("записи не приходят с")) &&
                     silentText.contains(QStringLiteral("kab12-pc07")) &&
                     !silentText.contains(QStringLiteral("нет действий")),
                 qPrintable(silentText));
        QVERIFY(table->item(rowOf(quiet.pupil), 0)->background().style() != Qt::NoBrush);
        // Its lesson writes the same record again (as it does every minute): still on, but
        // nothing has changed for ten minutes.
        QVERIFY(!writeRecord(m_classFolder, quiet).isEmpty());
        // The ten minutes come from the file's first age of 600 seconds. The record's own times
        // lie 1200 seconds back, so counting from them would show 20, and counting from the new
        // write would show none.
        QTRY_COMPARE_WITH_TIMEOUT(table->item(rowOf(quiet.pupil), 7)->text(),
                                  QStringLiteral("нет действий 10 мин"), 3000);
        // Marked rows stand out; the others keep the table's own colour.
        QVERIFY(table->item(rowOf(stuck.pupil), 0)->background().style() != Qt::NoBrush);
        QVERIFY(table->item(rowOf(quiet.pupil), 0)->background().style() != Qt::NoBrush);
        QCOMPARE(table->item(rowOf(working.pupil), 0)->background().style(), Qt::NoBrush);
        auto *notes = window.findChild<QLabel *>(QStringLiteral("ClassNotesLabel"));
        QVERIFY(notes->text().contains(QStringLiteral("сломан.json")));
        QVERIFY(!notes->text().contains(QChar(0x1b)));

        // A pupil moves on and a new one starts: both show within two seconds.
        PupilRecord later = working;
        // The copy keeps its run, so this replaces the same file and changes a row instead of
        // adding one. Index 3 is step 4, now passed, and index 4 is step 5, the new current step.
        later.step = 5;
        later.revision = 2;
        later.steps[3].passed = true;
        later.steps[4].attempts = 1;
        QVERIFY(!writeRecord(m_classFolder, later).isEmpty());
        QVERIFY(!writeRecord(m_classFolder, record(QStringLiteral("Ершов Иван"), 1, 1, false))
                     .isEmpty());
        // The fifth row is the new pupil's. No rescan() is called here: the window must notice
        // both changes by its own readings.
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 5, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(table->item(rowOf(working.pupil), 1)->text(), QStringLiteral("5"),
                                  2000);

        const QString saved = m_space.filePath(QStringLiteral("marks.csv"));
        // saveCsv() and savePdf() return the error as text, so an empty string means success. The
        // call with a folder that does not exist checks the other outcome.
        QVERIFY(window.saveCsv(saved).isEmpty());
        QFile csv(saved);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readLine(), QByteArray("\"Ученик\",\"Логин\",\"Оценка\",\"Отзыв\"\n"));
        const QString pdfPath = m_space.filePath(QStringLiteral("class.pdf"));
        QVERIFY(window.savePdf(pdfPath).isEmpty());
        QVERIFY(QFileInfo(pdfPath).size() > 1000);
        QVERIFY(!window.saveCsv(m_space.filePath(QStringLiteral("no/such/folder.csv"))).isEmpty());

        // The pictures: a bar on the hard step, the missed line of the key in red.
        auto *chart = window.findChild<StepChart *>();
        auto *picture = window.findChild<PatternPicture *>();
        QVERIFY(chart->isVisible() && picture->isVisible());
        // With this variable set, the run also leaves a picture of the window and the PDF in the
        // named folder for a person to look at. Nothing in the test depends on it.
        const QString shots = qEnvironmentVariable("TARVELO_CLASS_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(QDir(shots).filePath(QStringLiteral("classWindow.png")));
            QFile::copy(pdfPath, QDir(shots).filePath(QStringLiteral("class.pdf")));
        }
        // Searches the drawn picture for one pixel of exactly the strongest trouble colour and
        // stops at the first. The single finished pupil left out the key's first line, so that
        // line is missed by the whole of those checked.
        const QImage drawn = picture->grab().toImage();
        bool red = false;
        for (int y = 0; y < drawn.height() && !red; ++y)
            for (int x = 0; x < drawn.width() && !red; ++x)
                red = drawn.pixel(x, y) == troubleColour(1.0).rgb();
        QVERIFY(red);
    }

    // The table sorts by any column and shows, at a tick, only who needs help; the chart
    // chooses a step and its wrong answers show ranked; a row opens its pupil's report.
    void theTeacherSeesWhoNeedsHelpAndWhatWasAnswered_data()
    {
        // A column of -1 means the order at opening. That row also runs the rest of the test,
        // while the sorting rows stop after comparing the names.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("pupils");
        // Анна: step 5, 3 wrong; Борис: finished; Вера: step 5, 1 wrong; Глеб: step 2, 5 wrong.
        QTest::addRow("at opening: who needs help most first")
            << -1 << 0
            << QStringList{QStringLiteral("Глеб"), QStringLiteral("Анна"), QStringLiteral("Вера"),
                           QStringLiteral("Борис")};
        QTest::addRow("by name") << int(ClassTableModel::Pupil) << int(Qt::AscendingOrder)
                                 << QStringList{QStringLiteral("Анна"), QStringLiteral("Борис"),
                                                QStringLiteral("Вера"), QStringLiteral("Глеб")};
        // Анна and Вера are both on step 5 and keep the order they had at opening. The same holds
        // in the row by mark for the three pupils without a mark.
        QTest::addRow("by step, most first")
            << int(ClassTableModel::Step) << int(Qt::DescendingOrder)
            << QStringList{QStringLiteral("Борис"), QStringLiteral("Анна"), QStringLiteral("Вера"),
                           QStringLiteral("Глеб")};
        QTest::addRow("by mark") << int(ClassTableModel::Mark) << int(Qt::AscendingOrder)
                                 << QStringList{QStringLiteral("Глеб"), QStringLiteral("Анна"),
                                                QStringLiteral("Вера"), QStringLiteral("Борис")};
    }

    void theTeacherSeesWhoNeedsHelpAndWhatWasAnswered()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, pupils);
        QVERIFY(QDir().mkpath(m_classFolder));
        // Four attempts on the open step make three wrong answers, and 45° is among them twice.
        // That repetition matters for the ranking, which counts pupils and not answers.
        PupilRecord anna = record(QStringLiteral("Анна"), 5, 4, false);
        anna.steps[4].wrongAnswers = {QStringLiteral("1: 30°"), QStringLiteral("1: 45°"),
                                      QStringLiteral("1: 45°")};
        PupilRecord boris = record(QStringLiteral("Борис"), ResultsStep, 0, true);
        // Replaces what record() put there: one wrong answer, then passed. Борис has finished but
        // still counts among those who went wrong on step 5.
        boris.steps[4].attempts = 2;
        boris.steps[4].wrongAnswers = {QStringLiteral("1: 45°")};
        PupilRecord vera = record(QStringLiteral("Вера"), 5, 2, false);
        vera.steps[4].wrongAnswers = {QStringLiteral("1: 60°")};
        PupilRecord gleb = record(QStringLiteral("Глеб"), 2, 6, false);
        for (const PupilRecord &r : {anna, boris, vera, gleb})
            QVERIFY(!writeRecord(m_classFolder, r).isEmpty());
        // Борис's report beside his record; Вера's is a link to a file outside.
        QVERIFY(writeBytes(QDir(m_classFolder).filePath(boris.run + QStringLiteral(".pdf")),
                           "%PDF-1.4\n"));
        const QString outside = m_space.filePath(QStringLiteral("outside.pdf"));
        QVERIFY(writeBytes(outside, "%PDF-1.4\n"));
        QVERIFY(
            QFile::link(outside, QDir(m_classFolder).filePath(vera.run + QStringLiteral(".pdf"))));

        ClassWindow window(m_classFolder);
        QVERIFY(showActive(&window));
        const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
        QTRY_COMPARE(table->rowCount(), 4);
        if (column >= 0) table.view()->sortByColumn(column, Qt::SortOrder(order));
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            shown << table->item(r, 0)->text();
        QCOMPARE(shown, pupils);
        if (column >= 0) return;

        // Each flag says why; only those who need help at a tick, the rest back at another.
        QCOMPARE(table->item(table.rowOf(QStringLiteral("Глеб")), ClassTableModel::State)->text(),
                 QStringLiteral("5 неверных ответов на шаге 2"));
        QCOMPARE(table->item(table.rowOf(QStringLiteral("Анна")), ClassTableModel::State)->text(),
                 QStringLiteral("3 неверных ответа на шаге 5"));
        QCOMPARE(table->item(table.rowOf(QStringLiteral("Вера")), ClassTableModel::State)->text(),
                 QStringLiteral("работает"));
        auto *onlyHelp = window.findChild<QCheckBox *>(QStringLiteral("NeedsHelpOnlyBox"));
        // Clicks near the left edge, on the tick itself. The widget may be wider than its text,
        // and a click in the empty part of a check box does nothing.
        QTest::mouseClick(onlyHelp, Qt::LeftButton, {}, QPoint(8, onlyHelp->height() / 2));
        QVERIFY(onlyHelp->isChecked());
        // Глеб with 5 wrong answers and Анна with 3 remain. Вера with one wrong answer counts as
        // working and is hidden.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Глеб"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Анна"));
        QTest::mouseClick(onlyHelp, Qt::LeftButton, {}, QPoint(8, onlyHelp->height() / 2));
        QCOMPARE(table->rowCount(), 4);

        // The chart: at first the hardest step; a click on step 5 shows its answers ranked.
        auto *chart = window.findChild<StepChart *>();
        auto *answers = window.findChild<QLabel *>(QStringLiteral("StepAnswersLabel"));
        auto *title = window.findChild<QLabel *>(QStringLiteral("StepAnswersTitle"));
        QCOMPARE(window.chosenStep(), 2); // 5 wrong of 4 pupils beats 4 wrong of 3
        // Walks along the chart at half its height until stepAt() reports step 5, so the test
        // needs no knowledge of the bar widths. The click then lands 4 pixels further in, off the
        // edge.
        int x = 0;
        while (x < chart->width() && chart->stepAt(QPoint(x, chart->height() / 2)) != 5)
            ++x;
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(x + 4, chart->height() / 2));
        QCOMPARE(window.chosenStep(), 5);
        QCOMPARE(title->text(), QStringLiteral("Шаг 5: дошли 3, ошибались 3"));
        // The share is of the 3 pupils who reached the step. Анна gave 45° twice but counts once,
        // so with Борис it is 2 of 3, or 67%; the other two answers have one pupil each, 33%.
        QCOMPARE(answers->text(), QStringLiteral("«1: 45°» — 2 из 3 (67%): Анна, Борис\n"
                                                 "«1: 30°» — 1 из 3 (33%): Анна\n"
                                                 "«1: 60°» — 1 из 3 (33%): Вера"));
        // Step 7 asks nothing.
        window.chooseStep(7);
        QCOMPARE(answers->text(), QStringLiteral("На этом шаге нет вопроса."));

        // The report opens from the row: a regular file of the folder only.
        QList<QUrl> opened;
        UrlCatcher catcher(&opened);
        // From here on, file URLs go to the catcher instead of the desktop's PDF viewer. The
        // handler holds for the whole process, so it is taken back at the end, while the local
        // catcher still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        auto *button = window.findChild<QPushButton *>(QStringLiteral("OpenReportButton"));
        const auto openFor = [&](const QString &pupil) {
            table.selectRow(table.rowOf(pupil));
            QTest::mouseClick(button, Qt::LeftButton);
        };
        openFor(QStringLiteral("Борис"));
        QTRY_VERIFY(window.reportNote().startsWith(QStringLiteral("Отчёт открыт")));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(
                             QDir(m_classFolder).filePath(boris.run + QStringLiteral(".pdf")))});
        openFor(QStringLiteral("Вера"));
        // Вера's report has the right name but is a link leading out of the class folder, so it
        // must be refused with a note. The count of opened URLs below stays at Борис's one.
        QTRY_VERIFY(window.reportNote().contains(QStringLiteral("не обычный файл")));
        openFor(QStringLiteral("Анна"));
        QTRY_VERIFY(window.reportNote().startsWith(
            QStringLiteral("Отчёта этого урока в папке класса нет")));
        QCOMPARE(opened.size(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // A reading with nothing new leaves the table alone; a change updates only its row.
    void aReadingUpdatesOnlyWhatChanged()
    {
        QVERIFY(QDir().mkpath(m_classFolder));
        QList<PupilRecord> class7b;
        for (int i = 0; i < 30; ++i) {
            // The number is padded to two digits, so the names run from "Ученик 00" to "Ученик
            // 29", all different and in the same order as the list.
            class7b << record(QStringLiteral("Ученик %1").arg(i, 2, 10, QLatin1Char('0')), 3, 1,
                              false);
            QVERIFY(!writeRecord(m_classFolder, class7b.back()).isEmpty());
        }
        ClassWindow window(m_classFolder);
        QVERIFY(showActive(&window));
        const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
        QTRY_COMPARE(table->rowCount(), 30);
        // Readings with nothing new: the table is not touched, and most are not even sent
        // (every ten seconds one is summed again, to count idle minutes).
        QSignalSpy scans(&window, &ClassWindow::scanned);
        // Connected once the table is filled, so the first reading's changes are not counted and
        // whatever it records comes from a reading that had nothing new.
        QSignalSpy untouched(table.view()->model(), &QAbstractItemModel::dataChanged);
        window.rescan();
        QTRY_VERIFY(scans.size() >= 2);
        QTRY_VERIFY(window.lastUpdate().skipped);
        QCOMPARE(untouched.size(), 0);

        // The pupil the teacher chose stays chosen, with their runs, through the readings.
        table.selectRow(table.rowOf(class7b[3].pupil));
        auto *runs = window.findChild<QListWidget *>(QStringLiteral("PupilRunsList"));
        QTRY_COMPARE(runs->count(), 1);

        QAbstractItemModel *model = table.view()->model();
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // A copy with the same run, so the file of one pupil is replaced. The next reading should
        // find one changed row and no new one.
        PupilRecord moved = class7b[7];
        moved.revision = 2;
        moved.step = 4;
        moved.steps[2].passed = true;
        moved.steps[3].attempts = 1;
        QVERIFY(!writeRecord(m_classFolder, moved).isEmpty());
        QTRY_COMPARE(table->item(table.rowOf(moved.pupil), ClassTableModel::Step)->text(),
                     QStringLiteral("4"));
        QCOMPARE(window.lastUpdate().changed, 1);
        QCOMPARE(window.lastUpdate().inserted, 0);
        // A reset would show the same data but lose the teacher's selection. The chosen row and
        // its list of runs are checked after this for that reason.
        QCOMPARE(reset.size(), 0);
        QVERIFY(changed.size() >= 1);
        QCOMPARE(table->item(table.currentRow(), 0)->text(), class7b[3].pupil);
        QCOMPARE(runs->count(), 1);
        QCOMPARE(runs->item(0)->data(Qt::UserRole).toString(), class7b[3].run);
    }

    void theTeacherSeesForgedRecordsAndAcceptsOne()
    {
        // Pupils have their own accounts; this test's account is pupil "kotov".
        configure(QString());
        // The owner of a record's file tells which pupil wrote it. All files here belong to the
        // account running the test, and this entry maps that account to kotov, so a record with
        // any other login stands out.
        QVERIFY(writeBytes(m_space.filePath(QStringLiteral("etc/tarvelo/tarvelo.conf")),
                           QStringLiteral("[class]\nownAccounts=true\n[logins]\n%1=kotov\n")
                               .arg(currentAccount())
                               .toUtf8()));
        QVERIFY(QDir().mkpath(m_classFolder));
        PupilRecord own = record(QStringLiteral("Котов Лев"), ResultsStep, 0, true);
        own.login = QStringLiteral("kotov");
        // A classmate's record in another pupil's name, written from kotov's account.
        PupilRecord forged = record(QStringLiteral("Белова Ася"), ResultsStep, 0, true);
        forged.login = QStringLiteral("belova");
        // Starts are spread after the first run's, which lies 1200 seconds back: 600 seconds later
        // for this record and 900 for the raised one. All remain in the past, and the raised run
        // is kotov's newest.
        forged.started = own.started.addSecs(600);
        forged.updated = forged.started.addSecs(60);
        // Kotov's second run, its score raised by hand.
        PupilRecord raised = own;
        // The copy needs a run of its own; with the old one it would overwrite the honest record
        // instead of standing beside it.
        raised.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
        raised.started = own.started.addSecs(900);
        raised.updated = raised.started.addSecs(60);
        const int honestScore = raised.pattern->score;
        // Only the stated score is changed. The drawing still lacks a line of the key, so the
        // score worked out from it no longer agrees with the number in the file.
        raised.pattern->score = 100;
        for (const PupilRecord &r : {own, forged, raised})
            QVERIFY(!writeRecord(m_classFolder, r).isEmpty());

        ClassWindow window(m_classFolder);
        window.resize(1180, 700);
        QVERIFY(showActive(&window));
        // One row per pupil, the newest run shown; the runs behind it in the pupil's list.
        const TableLook table(window.findChild<QTableView *>(QStringLiteral("ClassTable")));
        QTRY_COMPARE(table->rowCount(), 2);
        auto *runs = window.findChild<QListWidget *>(QStringLiteral("PupilRunsList"));
        // The name column shows the login in brackets when there is one. The honest and the raised
        // record share name and login, so both lead to the same row.
        const auto rowOf = [&table](const PupilRecord &r) {
            return table.rowOf(QStringLiteral("%1 (%2)").arg(r.pupil, r.login));
        };
        const auto state = [table, rowOf](const PupilRecord &r) {
            return table->item(rowOf(r), 7)->text();
        };
        const auto runItem = [runs](const QString &run) -> QListWidgetItem * {
            for (int i = 0; i < runs->count(); ++i)
                if (runs->item(i)->data(Qt::UserRole).toString() == run) return runs->item(i);
            return nullptr;
        };
        // Reads the verdict afresh from the window's current snapshot, because accepting a record
        // or a new reading may change it. An unknown run gives a default verdict.
        const auto verdictOf = [&window](const QString &run) {
            for (const ClassRun &r : window.snapshot().runs)
                if (r.record.run == run) return r.verdict;
            return RunVerdict{};
        };
        QVERIFY2(state(forged).contains(QStringLiteral("изменена другой учётной записью")),
                 qPrintable(state(forged)));
        QVERIFY(state(raised).contains(QStringLiteral("не сходятся")));
        QVERIFY(table->item(rowOf(raised), 0)
                    ->toolTip()
                    .contains(QStringLiteral("по чертежу %1").arg(honestScore)));
        QVERIFY(!table->item(rowOf(raised), 0)->toolTip().contains(QStringLiteral("раньше")));
        table.selectRow(rowOf(own));
        QTRY_COMPARE(runs->count(), 2);
        QVERIFY(runItem(raised.run)->text().contains(QStringLiteral("не в оценках")));
        QVERIFY(!runItem(own.run)->text().contains(QStringLiteral("не в оценках")));
        QVERIFY(table->item(rowOf(forged), 0)->background().style() != Qt::NoBrush);
        // The raised run's mark is its content's, as the honest run's.
        QCOMPARE(verdictOf(raised.run).mark, verdictOf(own.run).mark);
        auto *summary = window.findChild<QLabel *>(QStringLiteral("ClassSummaryLabel"));
        QVERIFY(summary->text().contains(QStringLiteral("под сомнением: 2")));
        auto *leftOut = window.findChild<QLabel *>(QStringLiteral("ClassLeftOutLabel"));
        QVERIFY(leftOut->isVisible());
        QVERIFY(leftOut->text().contains(QStringLiteral("Белова Ася (belova): изменена")));
        // Two records are in doubt: the one in Белова's name and the raised run. Her row then has
        // nothing that counts, and kotov falls back to his older honest run although a newer one
        // exists.
        QCOMPARE(window.marks().rows.size(), 1);
        QCOMPARE(window.marks().rows[0].run, own.run);
        const QString shots = qEnvironmentVariable("TARVELO_CLASS_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(QDir(shots).filePath(QStringLiteral("classWindowForged.png")));
            // The folder itself, to open in the program under a real window manager.
            const QString copy = QDir(shots).filePath(QStringLiteral("forgedClass"));
            // QFile::copy() does not overwrite, so a copy from an earlier run is removed first.
            QDir(copy).removeRecursively();
            QDir().mkpath(copy);
            for (const QString &name : QDir(m_classFolder).entryList(QDir::Files))
                QFile::copy(QDir(m_classFolder).filePath(name), QDir(copy).filePath(name));
        }

        // The teacher accepts the raised run: it counts, with its content's mark.
        auto *accept = window.findChild<QPushButton *>(QStringLiteral("AcceptRecordButton"));
        // Accepting is offered just for a run that is in doubt; for the honest one the button
        // stays off.
        runs->setCurrentItem(runItem(own.run));
        QVERIFY(!accept->isEnabled());
        runs->setCurrentItem(runItem(raised.run));
        QVERIFY(accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        QVERIFY(state(raised).contains(QStringLiteral("принята учителем")));
        QCOMPARE(window.marks().rows.size(), 1);
        QCOMPARE(window.marks().rows[0].run, raised.run); // the newest finished run now
        // Accepting makes the run count but does not bring the raised 100 into the marks: the mark
        // still follows from the drawing and equals the honest run's.
        QCOMPARE(window.marks().rows[0].mark, verdictOf(own.run).mark);

        // The teacher's word is kept, for this content only.
        ClassWindow again(m_classFolder);
        // A second window on the same folder has to find the decision already stored. Its first
        // reading runs in the background, hence the wait for all three runs.
        QTRY_COMPARE(again.snapshot().runs.size(), 3);
        QCOMPARE(again.marks().rows[0].run, raised.run);
        // With a new revision the file no longer holds what the teacher accepted. The decision
        // must lapse, and the next window goes back to the honest run.
        raised.revision += 1;
        raised.steps[2].attempts = 1;
        QVERIFY(!writeRecord(m_classFolder, raised).isEmpty());
        ClassWindow changed(m_classFolder);
        QTRY_COMPARE(changed.snapshot().runs.size(), 3);
        QCOMPARE(changed.marks().rows[0].run, own.run);

        // A classmate replaces kotov's first record by a file of their own, same content: a
        // window opened later still knows whose file it was.
        const QString ownPath = QDir(m_classFolder).filePath(recordFileName(own.run));
        // Only root may give a file to another account, so this part is left out for ordinary
        // users.
        if (geteuid() == 0) {
            // Changes the owner and nothing else, so neither the content nor the run can give the
            // swap away.
            QVERIFY(chown(QFile::encodeName(ownPath).constData(), 4242, 4242) == 0);
            // Without own accounts, so that only the window's memory can tell.
            QVERIFY(writeBytes(m_space.filePath(QStringLiteral("etc/tarvelo/tarvelo.conf")), ""));
            ClassWindow later(m_classFolder);
            QTRY_COMPARE(later.snapshot().runs.size(), 3);
            const auto replaced =
                std::find_if(later.snapshot().runs.begin(), later.snapshot().runs.end(),
                             [&own](const ClassRun &r) { return r.record.run == own.run; });
            QVERIFY(replaced->verdict.otherAccount);
            QVERIFY(QFile::exists(m_space.filePath(QStringLiteral("home/tarvelo/owners.conf"))));
            // Gives the file back to the test's account; the checks that follow expect the honest
            // run to count again.
            QVERIFY(chown(QFile::encodeName(ownPath).constData(), geteuid(), getegid()) == 0);
        }

        // Which run counts is the teacher's choice.
        auto *choice = window.findChild<QComboBox *>(QStringLiteral("RunChoiceBox"));
        // The entry is found by its stored value, so the order of the choices may change. Of
        // kotov's two runs the honest one started first.
        choice->setCurrentIndex(choice->findData(int(RunChoice::First)));
        QCOMPARE(window.runChoice(), RunChoice::First);
        QCOMPARE(window.marks().rows[0].run, own.run);
    }

    void aMissingFolderIsShownAndAwaited()
    {
        ClassWindow window(m_space.filePath(QStringLiteral("not/mounted")));
        QVERIFY(showActive(&window));
        auto *summary = window.findChild<QLabel *>(QStringLiteral("ClassSummaryLabel"));
        // The window opens even though the path does not exist and says so in its summary. The
        // text appears once the first reading is done, so the test waits for it.
        QTRY_VERIFY(summary->text().contains(QStringLiteral("нет или она недоступна")));
    }

    // --- the command line --------------------------------------------------------------

    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The action travels as a plain int, which Qt Test can store and print without the enum
        // being registered as a type.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("csv");
        QTest::addRow("nothing") << QStringList{} << int(CommandLine::Lesson) << ""
                                 << "";
        // The folder stays empty here: parseCommandLine() reports just what was typed, and the
        // configured folder is filled in later by resolveClassFolder().
        QTest::addRow("class, configured folder")
            << QStringList{"--class"} << int(CommandLine::ClassWindow) << ""
            << "";
        QTest::addRow("class with folder") << QStringList{"--class", "/mnt/class/7b"}
                                           << int(CommandLine::ClassWindow) << "/mnt/class/7b"
                                           << "";
        QTest::addRow("folder first") << QStringList{"/mnt/class/7b", "--class"}
                                      << int(CommandLine::ClassWindow) << "/mnt/class/7b"
                                      << "";
        QTest::addRow("csv") << QStringList{"--class", "/mnt/7b", "--csv", "marks.csv"}
                             << int(CommandLine::ClassCsv) << "/mnt/7b"
                             << "marks.csv";
        QTest::addRow("csv with =")
            << QStringList{"--csv=m.csv", "--class"} << int(CommandLine::ClassCsv) << ""
            << "m.csv";
        QTest::addRow("help") << QStringList{"--help"} << int(CommandLine::ShowHelp) << ""
                              << "";
        QTest::addRow("-h") << QStringList{"-h"} << int(CommandLine::ShowHelp) << ""
                            << "";
        QTest::addRow("version") << QStringList{"--version"} << int(CommandLine::ShowVersion) << ""
                                 << "";
        // Qt's own options are refused like any other unknown word, and so is -style with its
        // value in the next row.
        QTest::addRow("Qt's -reverse") << QStringList{"-reverse"} << int(CommandLine::Error) << ""
                                       << "";
        QTest::addRow("Qt's -style")
            << QStringList{"-style", "fusion"} << int(CommandLine::Error) << ""
            << "";
        QTest::addRow("folder without --class")
            << QStringList{"/tmp"} << int(CommandLine::Error) << ""
            << "";
        QTest::addRow("two folders")
            << QStringList{"--class", "/a", "/b"} << int(CommandLine::Error) << ""
            << "";
        QTest::addRow("--csv without a file")
            << QStringList{"--class", "--csv"} << int(CommandLine::Error) << ""
            << "";
        // A bare "--" ends the options, so the "--csv" after it is taken as the folder and the
        // action stays the class window.
        QTest::addRow("a folder named like an option")
            << QStringList{"--class", "--", "--csv"} << int(CommandLine::ClassWindow) << "--csv"
            << "";
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, folder);
        QFETCH(QString, csv);
        // The parser expects the program's path as the first argument, as in argv, and skips it;
        // without it the first real argument would be lost.
        const CommandLine command =
            parseCommandLine(QStringList{QStringLiteral("/usr/bin/tarvelo")} + arguments);
        QCOMPARE(int(command.action), action);
        QCOMPARE(command.folder, folder);
        QCOMPARE(command.csvFile, csv);
        // The message must lead the user on: either it names the --help option or it is the help
        // text itself, recognised by its line for --csv.
        if (action == CommandLine::Error || action == CommandLine::ShowHelp)
            QVERIFY(command.message.contains(QStringLiteral("tarvelo --help")) ||
                    command.message.contains(QStringLiteral("--csv ФАЙЛ")));
    }

    void theConfiguredFolderStandsIn()
    {
        configure(QStringLiteral("/mnt/class/7b"));
        CommandLine command =
            parseCommandLine({QStringLiteral("tarvelo"), QStringLiteral("--class")});
        // Fills in the folder from the settings when none was typed. The path need not exist at
        // this point.
        resolveClassFolder(command);
        QCOMPARE(int(command.action), int(CommandLine::ClassWindow));
        QCOMPARE(command.folder, QStringLiteral("/mnt/class/7b"));
        configure(QString());
        command = parseCommandLine({QStringLiteral("tarvelo"), QStringLiteral("--class")});
        resolveClassFolder(command);
        // The window says so itself (the desktop menu's action has no terminal); --csv fails.
        QCOMPARE(int(command.action), int(CommandLine::ClassWindow));
        QVERIFY(command.folder.isEmpty());
        QVERIFY(command.message.contains(QStringLiteral("Папка класса не задана")));
        QVERIFY(command.message.contains(QStringLiteral("folder=")));
        std::unique_ptr<QMessageBox> box(noClassFolderBox(command.message));
        QVERIFY(showActive(box.get()));
        QCOMPARE(box->windowTitle(), QStringLiteral("Сводка по классу"));
        QVERIFY(box->text().contains(QStringLiteral("/etc/xdg/tarvelo/tarvelo.conf")));
        command = parseCommandLine({QStringLiteral("tarvelo"), QStringLiteral("--class"),
                                    QStringLiteral("--csv"), QStringLiteral("marks.csv")});
        resolveClassFolder(command);
        // With no folder configured, the same lack now ends in an error, because a script that
        // waits for a CSV file cannot be helped by a window.
        QCOMPARE(int(command.action), int(CommandLine::Error));
        QVERIFY(command.message.contains(QStringLiteral("Папка класса не задана")));
    }

    void theProgramWritesTheCsvWithoutADisplay()
    {
        QVERIFY(QDir().mkpath(m_classFolder));
        // Step 13 lies past the last step, so steps 1 to 12 are filled in as passed. The name
        // begins with "=", which a spreadsheet would take for a formula.
        PupilRecord formula = record(QStringLiteral("=cmd|' /C calc'!A0"), 13, 0, true);
        formula.login = QStringLiteral("calc");
        QVERIFY(!writeRecord(m_classFolder, formula).isEmpty());
        // No login: never a row (Moodle would give its mark to the row before's pupil).
        QVERIFY(!writeRecord(m_classFolder, record(QStringLiteral("Яковлев Юрий"), 13, 0, true))
                     .isEmpty());
        const QString out = m_space.filePath(QStringLiteral("out.csv"));
        QProcess program;
        // Copies the test's environment, with the data folder set in initTestCase(), and drops the
        // display variables. QT_QPA_PLATFORM goes too, since it could otherwise supply a platform
        // that hides the need for a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvelo")),
            {QStringLiteral("--class"), m_classFolder, QStringLiteral("--csv"), out});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QFile csv(out);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // Each line ends with a line feed, so splitting header and one pupil gives a third, empty
        // part. A row for the pupil without a login would make it four.
        QCOMPARE(lines.size(), 3); // header, one pupil, the final line end
        // The apostrophe put before the name makes a spreadsheet read the cell as text. The quotes
        // are part of the file, as all fields are quoted.
        QVERIFY(lines[1].startsWith("\"'=cmd|' /C calc'!A0\",\"calc\",\""));
        // Whoever is left out is named in a note beside the CSV and counted on standard error, so
        // a missing mark does not go unnoticed.
        QFile note(csvNotePath(out));
        QVERIFY(note.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(note.readAll()).contains(QStringLiteral("Яковлев Юрий")));
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                    .contains(QStringLiteral("Не вошли в оценки: 1")));

        // The same QProcess is used again and keeps its environment, so the version and the
        // refusal of a bad option are also tested without a display.
        program.start(program.program(), {QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("Tarvelo 0.1a\n"));
        program.start(program.program(), {QStringLiteral("-reverse")});
        QVERIFY(program.waitForFinished(30000));
        // A wrong command line ends with code 2, which a script can tell from the 0 of a
        // successful call.
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                    .contains(QStringLiteral("неизвестный параметр «reverse»")));
    }
};

TARVELO_TEST_MAIN(TestClassWindow)

#include "tst_classWindow.moc"
