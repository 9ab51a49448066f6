// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The class folder without a window: the record, the writer and its outbox on real
// folders (several lessons at once, the folder gone, read-only, full), the reader and
// every kind of bad file, the mark, the CSV and the class PDF.

#include "classroom/classFolder.h"
#include "classroom/classLesson.h"
#include "classroom/classPdf.h"
#include "classroom/classSettings.h"
#include "classroom/classSummary.h"
#include "classroom/recordWriter.h"
#include "files/atomicFile.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"
#include "tests/plantedFiles.h"
#include "tests/testSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Builds a lesson caught in the middle: steps 1 to 4 passed, step 5 open after a wrong try, and a
// checked drawing. Several tests lean on these very numbers. The bad-file table edits the texts
// "revision":7, "step":5, and "attempts":3 in its JSON, and the chart and PDF tests count its step
// 3 and its pattern lines. Change a value here only together with those tests.
PupilRecord
sampleRecord(const QString &run = QStringLiteral("0b6f4a52-7c1e-4d8a-9f3b-2a51c0e4d7a9"))
{
    PupilRecord r;
    r.run = run;
    r.revision = 7;
    r.pupil = QStringLiteral("Иванова Мария");
    r.login = QStringLiteral("ivanova.m");
    r.machine = QStringLiteral("lab-07");
    r.version = QStringLiteral("0.1a");
    // The quarter of a second is deliberate input for the round trip: recordReadsBackAsWritten
    // compares the whole record, so the start time is tried with a part smaller than a second.
    r.started = QDateTime(QDate(2026, 12, 16), QTime(9, 45, 12, 250));
    r.updated = r.started.addSecs(600);
    r.step = 5;
    // The index counts from 0 and steps from 1, so i == 2 is step 3: three attempts, help opened,
    // 32.5 seconds. The other three get one attempt, no help and 30.5, 31.5 and 33.5 seconds. All
    // four are passed.
    for (int i = 0; i < 4; ++i)
        r.steps[size_t(i)] = StepRecord{i == 2 ? 3 : 1, i == 2, 30.5 + i, true};
    // Step 5 is the one r.step points at: a second attempt is running and it is not passed. The
    // stuck and idle test overwrites its attempts, and the PDF test expects it to be reported as a
    // step with mistakes.
    r.steps[4] = StepRecord{2, false, 12.5, false};
    r.drawing = {{{2, 2}, {8, 2}, pattern::LineKind::Contour},
                 {{2, 5}, {8, 5}, pattern::LineKind::Fold}};
    // One line for each of the four results, so that a record holds all of them when it is written
    // and read. Three belong to the key (right, wrong kind, missing) and the fourth is extra,
    // which is why the pattern statistics later find three key lines and not four.
    r.pattern = PatternResult{QStringLiteral("почти верно"),
                              80,
                              {{{{2, 2}, {3, 2}, pattern::LineKind::Contour}, LineResult::Right},
                               {{{2, 5}, {3, 5}, pattern::LineKind::Fold}, LineResult::WrongKind},
                               {{{4, 4}, {5, 4}, pattern::LineKind::Contour}, LineResult::Missing},
                               {{{9, 9}, {10, 9}, pattern::LineKind::Contour}, LineResult::Extra}}};
    return r;
}

// A finished lesson as the program writes it: every question step passed at the first
// attempt, the drawing `drawing` and its check as the lesson made it.
PupilRecord finishedRecord(const QString &run, const QString &pupil, const QString &login,
                           const QList<pattern::Line> &drawing, const QDateTime &started)
{
    // The record agrees with itself: the steps, the position and the pattern score all tell the
    // same story. Tests that need a doubtful record take this one and spoil a single part of it,
    // so that the doubt can have one cause only.
    PupilRecord r;
    r.run = run;
    r.revision = 14;
    r.pupil = pupil;
    r.login = login;
    r.machine = QStringLiteral("lab-03");
    r.started = started;
    r.updated = started.addSecs(1500);
    // ResultsStep is the position behind the last step; with it the record counts as finished. The
    // loop below runs over step numbers from 1, hence the step - 1 in the array index. Steps
    // without a question get 0 attempts but are passed too.
    r.step = ResultsStep;
    for (int step = 1; step <= StepCount; ++step)
        r.steps[size_t(step - 1)] = StepRecord{asksQuestion(step) ? 1 : 0, false, 60, true};
    r.drawing = drawing;
    // The score is worked out from the drawing and not passed in. With the key's own lines the
    // whole lesson comes to 100; with an empty drawing the pattern brings nothing and it comes to
    // 90. The tables of marks further down rest on these two sums.
    r.pattern = patternResult(pattern::checkPattern(drawing));
    return r;
}

QString runId(int n)
{
    // The number is padded with zeros to twelve digits, so runId(7) ends in 000000000007 and the
    // whole keeps the shape of a version 4 UUID. Being fixed, the id is the same in this process
    // and in a child started from it, which the drop-box test needs to find the child's file.
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The common start time of the made-up lessons. Later runs are given as Nine plus some seconds,
// which makes clear which run is first and which is newest without depending on the clock.
const QDateTime Nine(QDate(2026, 12, 16), QTime(9, 0));

// The lines of the CSV file as Moodle's csv_import_reader splits them: fields separated by
// commas, a field in double quotes may hold commas, "" is one quote.
QList<QStringList> csvRows(const QByteArray &csv)
{
    QList<QStringList> rows;
    // Lines are cut before quotes are looked at, so a line break inside a quoted field would split
    // the row. Empty lines are dropped, among them the piece after the last line break.
    for (const QString &line :
         QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            // This case has to come before the plain quote below. Inside quotes, "" adds one quote
            // and the extra ++i steps over its twin: "a""b" gives a"b. Handled as two plain
            // quotes, the pair would close and reopen the field and the quote would be lost.
            if (quoted && c == QLatin1Char('"') && i + 1 < line.size() &&
                line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                // A single quote only switches the state and is not part of the text. While it is
                // on, the comma below is ordinary text: "a,b",c gives the two fields a,b and c.
                quoted = !quoted;
            } else if (c == QLatin1Char(',') && !quoted) {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // No comma follows the last field, so it is added here. A line that ends in a comma
        // therefore gets an empty last field: a,b, has three.
        rows << (fields << field);
    }
    return rows;
}

// Moodle's grade import (grade/import/csv/classes/load_data.php, prepare_import_grade_data
// and the functions it calls) applied to the file, the login column mapped to "username"
// and the mark to a grade item; empty if the import succeeds, else why it stops. The rules,
// as its code states them:
//  - "if (count($line) <= 1) { // There is no data on this line, move on."
//  - every value: "$value = clean_param($value, PARAM_RAW); $value = trim($value);"
//  - the user column: "// Skip invalid row with blank user field. if (!empty($value)) {
//    $this->studentid = $this->check_user_exists(...)" — a blank login keeps the student
//    of the row before;
//  - check_user_exists: "$user = $DB->get_record('user', array($userfields['field'] =>
//    $value));" and, with no user, "$this->cleanup_import(get_string('usermappingerror',
//    ...))": the whole import stops;
//  - user names are kept as clean_param(PARAM_USERNAME) makes them: "$param =
//    trim($param); // Convert uppercase to lowercase MDL-16919. $param =
//    core_text::strtolower($param);" and "eliminate all chars EXCEPT: alphanum, dash (-),
//    underscore (_), at sign (@) and period (.)", so `users` holds such names only and the
//    lookup is exact;
//  - the grade: "if ($value === '' or $value == '-') { $value = null; // No grade." else
//    "$validvalue = unformat_float($value, true); if ($validvalue !== false) ... else
//    cleanup_import(get_string('badgrade', 'grades'))"; insert_grade_record stops at a
//    grade over "$gradepointmaximum = 100".
// `graded` gets user -> grade as the import would store them.
QString moodleImport(const QByteArray &csv, const QSet<QString> &users,
                     QHash<QString, double> *graded)
{
    const QList<QStringList> rows = csvRows(csv);
    if (rows.isEmpty()) return QStringLiteral("no header");
    // The columns are found by their headings, so their order in the file does not matter. A
    // heading that is renamed or carries stray characters gives -1, and the import ends before it
    // reads a row.
    const qsizetype user = rows[0].indexOf(QStringLiteral("Логин"));
    const qsizetype grade = rows[0].indexOf(QStringLiteral("Оценка"));
    if (user < 0 || grade < 0) return QStringLiteral("no login or grade column");
    // Lives outside the loop on purpose: a row with a blank login goes to the pupil of the row
    // before. With kotov,90 followed by a blank login and 100, the second mark would land on
    // kotov.
    QString student;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows[i].size() <= 1) continue;
        const QString login = rows[i].value(user).trimmed();
        const QString value = rows[i].value(grade).trimmed();
        if (!login.isEmpty()) {
            // The look-up is exact, as `users` is said to hold names in their cleaned form. A
            // login written with a capital letter is therefore not found and stops the import, so
            // the CSV has to carry logins in lower case.
            if (!users.contains(login)) return QStringLiteral("usermappingerror: %1").arg(login);
            student = login;
        }
        // Reached when the first rows have no login: there is no earlier pupil to take over.
        if (student.isEmpty()) return QStringLiteral("usermappingerrorusernotfound");
        if (value.isEmpty() || value == QLatin1String("-")) continue;
        bool number = false;
        const double mark = value.toDouble(&number);
        if (!number) return QStringLiteral("badgrade: %1").arg(value);
        if (mark > 100) return QStringLiteral("gradevaluetoobig: %1").arg(value);
        // A stop of this test's own, beyond the rules quoted above. It brings to light a mark that
        // went to the wrong pupil through a blank login, and a pupil with two rows. Entries
        // already in the hash count as well, since it is not cleared here.
        if (graded->contains(student))
            return QStringLiteral("a second grade for %1: the row before's pupil").arg(student);
        graded->insert(student, mark);
    }
    return {};
}

QString uuidName()
{
    // The name has the right form for a record but a run id that no record in the tests carries.
    // What the reader then says about such a file comes from its bytes, or from the clash between
    // the name and the run inside.
    return recordFileName(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // A plain write straight to the final name, without the temporary file and renaming of an
    // atomic write. The tests use it to lay down what is in a folder beforehand. A file that
    // cannot be opened or a short write gives false.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are asked for so that leftover temporary files would show up in
    // the counts, whatever they are called. Folders are not listed. The order by name lets the
    // tests compare whole lists, and a folder that does not exist gives an empty list, the same as
    // an empty folder.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// --- the child: one pupil's lesson in a process of its own -------------------------------
//
// tst_classRecord --child FOLDER OUTBOX TROUBLE NAME: passes two steps, then meets the
// trouble (none, removed, readonly, full) for three changes, then has it mended and
// finishes the lesson. Prints "run=<id> revision=<n> told=<news> outbox=<n>": the writer's
// news in order (kept, lost, delivered; "-" for none) and the files in the outbox while
// the trouble lasted.

int runChild(int argc, char *argv[])
{
    // The lesson runs in a process of its own because its troubles belong to a whole process: the
    // file-size limit, the ignored signal and the account it runs under. Each way to fail returns
    // its own code from 3 to 13, which childResult prints, so the code tells at which point the
    // lesson stopped.
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString outbox = QString::fromLocal8Bit(argv[3]);
    const QByteArray trouble = argv[4];
    const QString name = QString::fromLocal8Bit(argv[5]);
    // What start-up does: a write past the file-size limit fails like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The read-only folder has to be made by the child itself. The parent may be root while the
    // child runs as another account, and only a folder's owner (or root) may change its mode
    // further down.
    if (trouble == "readonly" && !QDir().mkpath(folder)) return 3;

    // Declared before the lesson, so it is destroyed after it: the handler below keeps a reference
    // to this list and may be called for as long as the lesson lives.
    QStringList told;
    ClassLesson lesson(folder, outbox);
    QObject::connect(&lesson, &ClassLesson::delivery, [&told](RecordWriter::Delivery outcome) {
        told << (outcome == RecordWriter::Delivery::Delivered      ? QStringLiteral("delivered")
                 : outcome == RecordWriter::Delivery::KeptInOutbox ? QStringLiteral("kept")
                                                                   : QStringLiteral("lost"));
    });
    // Waits until the writer has nothing left to do, for 20 seconds at most; false means it did
    // not get there. Records queued behind a slow write may be overtaken by later ones, so the
    // steps below call this wherever a certain revision must have been tried on disk.
    const auto settle = [&lesson] { return lesson.writer()->waitIdle(20000); };
    lesson.start({name, name.toLower()});
    lesson.stepPassed(1);
    // Busy rounds, so that several children write at the same moments.
    for (int i = 2; i <= 20; ++i)
        lesson.wrongAnswer(2, i);
    // The rounds above end with attempt 20 on step 2. severalLessonsWriteAtOnce looks for exactly
    // this number in the finished records, which shows that the last round was not lost.
    lesson.stepPassed(2);
    // Everything so far must have reached the class folder before the trouble starts. The check
    // made during the trouble expects precisely this record to be there still.
    if (!settle()) return 4;

    // The limits in force are kept whole, so that the mending further down can put them back as
    // they were.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    if (trouble == "removed" && !QDir(folder).removeRecursively()) return 5;
    if (trouble == "readonly" && chmod(QFile::encodeName(folder).constData(), 0555) != 0) return 6;
    // Only the soft limit is lowered. The hard one stays, so an account without privileges may
    // raise the soft limit again later. 200 bytes are too few for a record, and the limit holds
    // for every file of the process, so the class folder and the outbox fail together.
    if (trouble == "full") {
        rlimit small = limit;
        small.rlim_cur = 200;
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 7;
    }
    // Waiting after each change makes the writer meet the trouble three times, once for each
    // revision. Without the wait the three could melt into one write. Together they leave step 3
    // at attempt 2 with help opened, one wrong text and passed, which the parent checks in the
    // record that arrives.
    for (const auto &change : std::initializer_list<std::function<void()>>{
             [&] { lesson.wrongAnswer(3, 2, QStringLiteral("ГОЛЕНЬ")); },
             [&] { lesson.helpOpened(3); }, [&] { lesson.stepPassed(3); }}) {
        change();
        if (!settle()) return 8;
    }
    // Meanwhile the teacher still reads the last whole record, never a cut one.
    if (trouble == "readonly" || trouble == "full") {
        // Asked only where the folder is still there; after "removed" there is nothing to read.
        // The three changes raised the revision by three in memory while the folder could take
        // none of them, so the copy on disk must be exactly three behind, and still readable.
        const RecordParse there =
            readRecordFile(QDir(folder).filePath(recordFileName(lesson.record().run)),
                           recordFileName(lesson.record().run));
        if (!there.record || there.record->revision != lesson.record().revision - 3) return 13;
    }
    // Lets news that comes through the event loop reach `told` while the trouble lasts. Otherwise
    // "kept" or "lost" could still be waiting when the folder is mended.
    QCoreApplication::processEvents();
    // Counted before the mending, since a mended folder lets the writer empty the outbox. Three
    // revisions of one lesson share one file name, so a kept record counts as 1 and not 3.
    const qsizetype inOutbox = filesIn(lesson.writer()->outbox()).size();
    if (trouble == "removed" && !QDir().mkpath(folder)) return 9;
    if (trouble == "readonly" && chmod(QFile::encodeName(folder).constData(), 0755) != 0) return 10;
    if (trouble == "full" && setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;

    // The rest of the lesson runs with the folder whole again. The call that finishes it brings
    // the drawing, its result and the report, so the run leaves two files in the folder, the
    // record and the PDF.
    for (int step = 4; step <= 11; ++step)
        lesson.stepPassed(step);
    lesson.finished({{{1, 1}, {5, 1}, pattern::LineKind::Contour}},
                    PatternResult{QStringLiteral("верно"), 100, {}}, QByteArray("%PDF-1.4 report"));
    if (!settle()) return 12;
    QCoreApplication::processEvents();
    // The parent takes this line apart with a regular expression whose fields are runs of
    // characters without blanks. An empty list of news is therefore written as "-", which also
    // keeps it apart from output that is missing.
    QTextStream(stdout) << "run=" << lesson.record().run << " revision=" << lesson.record().revision
                        << " told=" << (told.isEmpty() ? QStringLiteral("-") : told.join(','))
                        << " outbox=" << inOutbox << Qt::endl;
    return 0;
}

// What the parent learns from a child's one line of output. The -1 values cannot come from a
// parsed line, as its pattern takes digits only.
struct ChildResult {
    QString run;
    qint64 revision = -1;
    QString told;
    int outbox = -1;
};

std::optional<ChildResult> childResult(QProcess &child)
{
    // The child must have finished before this is called, as the exit code means nothing earlier;
    // the tests wait for it first. Output that does not fit counts as a failure even with exit
    // code 0, and the warning shows the code and both outputs, which is all there is to go by when
    // a child breaks.
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    static const QRegularExpression line(
        QStringLiteral("run=(\\S+) revision=(\\d+) told=(\\S+) outbox=(\\d+)"));
    const QRegularExpressionMatch m = line.match(out);
    if (child.exitCode() != 0 || !m.hasMatch()) {
        qWarning() << "child failed" << child.exitCode() << out << child.readAllStandardError();
        return std::nullopt;
    }
    return ChildResult{m.captured(1), m.captured(2).toLongLong(), m.captured(3),
                       m.captured(4).toInt()};
}

} // namespace

// Each private slot is one test, and a slot ending in _data fills the table that its namesake goes
// through row by row. The tests make their own temporary folders, so they can run in any order.
// Where another account or a process limit is needed, they start this same program again with a
// switch that main() looks for.
class TestClassRecord : public QObject
{
    Q_OBJECT

private slots:
    void recordReadsBackAsWritten()
    {
        const PupilRecord written = sampleRecord();
        const RecordParse parse = parseRecord(recordToJson(written));
        QVERIFY2(parse.record, qPrintable(parse.error));
        QCOMPARE(*parse.record, written);

        // A lesson whose drawing was not checked has no result at all. It must come back as absent
        // and not as a result with score 0, because the marks and the class picture treat the two
        // differently.
        PupilRecord unchecked = written;
        unchecked.pattern.reset();
        const RecordParse again = parseRecord(recordToJson(unchecked));
        QVERIFY(again.record);
        QVERIFY(!again.record->pattern);
    }

    void namesAreShownCleaned_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        // Three rules in one name: the bell sign inside the word vanishes without a gap, the line
        // break between the words becomes a space, and the tab at the end goes altogether.
        QTest::addRow("control characters")
            << QStringLiteral("Ива\u0007нов\nПётр\t") << QStringLiteral("Иванов Пётр");
        // U+202E makes the text after it show from right to left, so that a name could look like
        // something else on the teacher's screen. Only the sign is taken out; the letters after it
        // stay in their stored order.
        QTest::addRow("right-to-left override")
            << QStringLiteral("Петров\u202Egpj.exe") << QStringLiteral("Петровgpj.exe");
        // Only the escape character goes. What is left, [31m, is ordinary text and no longer a
        // command to a terminal.
        QTest::addRow("escape sequence")
            << QStringLiteral("\x1b[31mКрасный") << QStringLiteral("[31mКрасный");
        QTest::addRow("overlong") << QString(500, QLatin1Char('a'))
                                  << QString(MaxRecordText, QLatin1Char('a'));
        // The cut after MaxRecordText characters lands on a space, or on a surrogate pair
        // after a space: no trailing space is left (it would be gone when read again).
        const QString cutWord = QStringLiteral("Иванова") + QString(192, QChar(u'я'));
        // 7 + 192 = 199 characters, so the space is the 200th and the last one inside the limit.
        // Cutting alone would leave it at the end, and a second reading would then trim it and
        // give a different name. The expected text is the 199 characters without it.
        QTest::addRow("overlong, cut on a space") << cutWord + QStringLiteral(" Мария") << cutWord;
        // 198 letters and a space make 199, and the emoji takes two UTF-16 units, the 200th and
        // the 201st. The cut would fall between them, and half a pair is no character, so the
        // first half has to go as well. That bares the space, which goes too, and 198 letters are
        // left.
        QTest::addRow("overlong, cut in a pair after a space")
            << QString(198, QChar(u'я')) + QStringLiteral(" \U0001F600x")
            << QString(198, QChar(u'я'));
    }
    void namesAreShownCleaned()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        PupilRecord r = sampleRecord();
        r.pupil = given; // as a foreign program might write it
        const RecordParse parse = parseRecord(recordToJson(r));
        QVERIFY(parse.record);
        QCOMPARE(parse.record->pupil, shown);
    }

    void badFilesAreSkippedWithANote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("note");

        // The broken files are made by replacing text in a good record, so each differs from it in
        // one place. This rests on the JSON being written without blanks around its colons; a
        // change in how it is written would make the replacements miss.
        const QByteArray good = recordToJson(sampleRecord());
        QByteArray otherVersion = good;
        otherVersion.replace("\"schema\":2", "\"schema\":3");
        QByteArray wrongType = good;
        wrongType.replace("\"revision\":7", "\"revision\":\"7\"");
        QByteArray wrongStepType = good;
        wrongStepType.replace("\"attempts\":3", "\"attempts\":true");
        QByteArray fraction = good;
        // The comma belongs to the searched text, so that only the whole number 5 is matched. The
        // file stays valid JSON, and what must be refused is the fraction where a whole step
        // number is expected.
        fraction.replace("\"step\":5,", "\"step\":5.5,");
        QByteArray tooFewSteps = good;
        // The real entries are moved to a key called x and "steps" becomes an empty list. The file
        // is still well-formed JSON, so it has to fail on the number of steps and not on its
        // syntax.
        tooFewSteps.replace("\"steps\":[", "\"steps\":[],\"x\":[");
        // Each edit must have found its place in the record.
        for (const QByteArray *edited :
             {&otherVersion, &wrongType, &wrongStepType, &fraction, &tooFewSteps})
            QVERIFY(*edited != good);
        // Blanks after a JSON document are allowed, so this file would read as a good record if
        // its size were not looked at. The row shows that the size limit itself turns it away.
        QByteArray huge = good;
        huge.append(QByteArray(MaxRecordBytes, ' '));

        QTest::addRow("other version") << uuidName() << otherVersion << "другой версии";
        QTest::addRow("truncated") << uuidName() << good.left(good.size() / 2) << "оборван";
        QTest::addRow("empty") << uuidName() << QByteArray() << "пустой";
        QTest::addRow("not JSON") << uuidName() << QByteArray("%PDF-1.4 \x01\x02") << "не JSON";
        QTest::addRow("JSON, not a record") << uuidName() << QByteArray("[1, 2, 3]") << "не запись";
        QTest::addRow("over 1 MB") << uuidName() << huge << "больше 1 МБ";
        // Each bracket opens a list inside the last one, 100000 deep, and all are closed again. A
        // reader that went down one call per level could run out of stack, so the depth has to end
        // in a note.
        QTest::addRow("deeply nested")
            << uuidName() << QByteArray(100000, '[') + QByteArray(100000, ']') << "вложенность";
        QTest::addRow("revision a text") << uuidName() << wrongType << "revision";
        QTest::addRow("attempts a boolean") << uuidName() << wrongStepType << "attempts";
        QTest::addRow("step a fraction") << uuidName() << fraction << "«step»";
        QTest::addRow("steps missing") << uuidName() << tooFewSteps << "шагов";
        // The content is a faultless record. It is refused only because the file name does not
        // belong to the run written inside, so a copy cannot add a second run to the class.
        QTest::addRow("copied under another name") << uuidName() << good << "не совпадает";
        // This row is about the name rather than the bytes: the name ends up in a note that is
        // shown to the teacher, so it must come out there without its control characters.
        QTest::addRow("control characters in the file name")
            << QStringLiteral("\x01\x1b[2Jзапись\n.json") << QByteArray("{") << "оборван";
    }
    // Each bad file lies beside a good record. The good one has to come out whole every time and
    // the bad one as exactly one note, so that one spoiled file neither hides the rest of the
    // class nor passes unnoticed.
    void badFilesAreSkippedWithANote()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, note);
        QTemporaryDir folder;
        const PupilRecord good = sampleRecord();
        QVERIFY(writeBytes(folder.filePath(recordFileName(good.run)), recordToJson(good)));
        QVERIFY(writeBytes(folder.filePath(name), bytes));

        ClassFolderReader reader(folder.path());
        const ClassSnapshot snapshot = reader.scan();
        QCOMPARE(snapshot.runs.size(), 1);
        QCOMPARE(snapshot.runs.front().record, good);
        QCOMPARE(snapshot.notes.size(), 1);
        QVERIFY2(snapshot.notes.front().text.contains(note),
                 qPrintable(snapshot.notes.front().text));
        QCOMPARE(snapshot.notes.front().file, cleanedText(name));
        for (const QChar c : snapshot.notes.front().file)
            QVERIFY(c.category() != QChar::Other_Control);
    }

    void specialFilesNeverBlockTheReader()
    {
        QTemporaryDir folder;
        // A FIFO opened for reading would wait for a writer for ever.
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(uuidName())).constData(), 0644), 0);
        QVERIFY(QDir(folder.path()).mkdir(uuidName())); // a folder named like a record
        const ClassSnapshot snapshot = ClassFolderReader(folder.path()).scan();
        // Neither entry is a record, so there are no runs, and the two together give a single
        // note. A reader that opened the FIFO in the ordinary way would not get as far as this
        // line.
        QCOMPARE(snapshot.runs.size(), 0);
        QCOMPARE(snapshot.notes.size(), 1);
        QCOMPARE(snapshot.notes.front().text, QStringLiteral("не обычный файл"));
    }

    void aFileThatVanishesIsNotedAndForgotten()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(uuidName());
        // The path was never created, which is the same to the reading function as a file deleted
        // after the folder was listed. The text is compared in full because the teacher sees it.
        QCOMPARE(readRecordFile(path, QFileInfo(path).fileName()).error,
                 QStringLiteral("файл исчез, пока его читали"));

        // Gone between two scans: the second scan no longer shows it.
        const PupilRecord r = sampleRecord();
        const QString recordPath = folder.filePath(recordFileName(r.run));
        QVERIFY(writeBytes(recordPath, recordToJson(r)));
        // Both scans must go through the same reader. A new one would know nothing of the first
        // scan, and the test would not show that a run seen earlier is dropped again. The loss is
        // also no fault, so no note is expected.
        ClassFolderReader reader(folder.path());
        QCOMPARE(reader.scan().runs.size(), 1);
        QVERIFY(QFile::remove(recordPath));
        const ClassSnapshot after = reader.scan();
        QCOMPARE(after.runs.size(), 0);
        QCOMPARE(after.notes.size(), 0);
    }

    void aChangedFileIsReadAgain()
    {
        QTemporaryDir folder;
        PupilRecord r = sampleRecord();
        const QString path = folder.filePath(recordFileName(r.run));
        QVERIFY(writeBytes(path, recordToJson(r)));
        ClassFolderReader reader(folder.path());
        QCOMPARE(reader.scan().runs.front().record.step, 5);
        r.step = 6;
        r.revision = 8;
        // The added line break makes the file one byte longer. Step 5 to 6 and revision 7 to 8
        // leave the length of the JSON as it was, and both writes may fall into the same tick of
        // the file's time stamp, so a reader that goes by size and time could not tell them apart.
        QVERIFY(writeBytes(path, recordToJson(r) + "\n"));
        QCOMPARE(reader.scan().runs.front().record.step, 6);
    }

    void aMissingFolderIsSaidSo()
    {
        QTemporaryDir parent;
        const ClassSnapshot snapshot = ClassFolderReader(parent.filePath("7b")).scan();
        QVERIFY(snapshot.runs.isEmpty());
        // The missing folder is reported in a field of its own and not as a note about a file, so
        // an empty class and a folder that is not there can be told apart.
        QVERIFY(!snapshot.folderError.isEmpty());
    }

    void tenThousandRecords()
    {
        QTemporaryDir folder;
        PupilRecord r = sampleRecord();
        for (int i = 0; i < 10000; ++i) {
            // Each file needs a new run id, because the name is made from it: with one id, each
            // write would replace the last. The rest is the sample record, so every lesson has
            // help on step 3 and a checked pattern, which gives the share 1.0 and the count 10000
            // below.
            r.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.pupil = QStringLiteral("Ученик %1").arg(i);
            QVERIFY(writeBytes(folder.filePath(recordFileName(r.run)), recordToJson(r)));
        }
        const ClassSnapshot snapshot = ClassFolderReader(folder.path()).scan();
        QCOMPARE(snapshot.runs.size(), 10000);
        QVERIFY(snapshot.notes.isEmpty());
        QCOMPARE(stepStats(snapshot.runs)[2].helpShare, 1.0);
        QCOMPARE(patternStats(snapshot.runs).checkedRuns, 10000);
    }

    // --- the writer -------------------------------------------------------------------

    void severalLessonsWriteAtOnce()
    {
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        QVERIFY(QDir().mkpath(folder));
        // The processes share the class folder, but each has its own outbox, like pupils on
        // separate accounts. All three are started before the first is waited for; waiting inside
        // this loop would run them one after the other and test nothing.
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--child"), folder,
                                    space.filePath(QStringLiteral("outbox%1").arg(i)),
                                    QStringLiteral("none"), QStringLiteral("Ученик %1").arg(i)});
        }
        QStringList runs;
        for (auto &child : children) {
            QVERIFY(child->waitForFinished(60000));
            const std::optional<ChildResult> result = childResult(*child);
            QVERIFY(result);
            // A lesson that meets no trouble gives no news at all, not even "delivered". That word
            // is kept for results which had been in doubt before.
            QCOMPARE(result->told, QStringLiteral("-"));
            runs << result->run;
        }
        const ClassSnapshot snapshot = ClassFolderReader(folder).scan();
        QVERIFY(snapshot.notes.isEmpty());
        QCOMPARE(snapshot.runs.size(), 3);
        for (const ClassRun &run : snapshot.runs) {
            QVERIFY(runs.contains(run.record.run));
            QVERIFY(run.record.finished());
            // Step 2 sits at index 1. The child went through attempts 2 to 20 on it, so anything
            // less would mean that an older revision was the last to land.
            QCOMPARE(run.record.steps[1].attempts, 20);
        }
        // Nothing but the three records and their reports: no temporary file left.
        QCOMPARE(filesIn(folder).size(), 6);
    }

    // What the pupil is told and what is on disk, through each trouble: the record waits
    // in the outbox while the folder is gone or read-only; under a file-size limit the
    // outbox fails too, and the news says the result is not kept (it waits in memory).
    void everyRecordArrivesOnceThroughTrouble_data()
    {
        // The `told` column has one word for each change of state and not for each write: three
        // records kept in a row give a single "kept", and the first success after them gives
        // "delivered". `inOutbox` is the number of files there while the trouble lasted.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("inOutbox");
        QTest::addRow("folder removed") << "removed"
                                        << "kept,delivered" << 1;
        QTest::addRow("folder read-only") << "readonly"
                                          << "kept,delivered" << 1;
        QTest::addRow("file-size limit: folder and outbox fail") << "full"
                                                                 << "lost,delivered" << 0;
        QTest::addRow("no trouble") << "none"
                                    << "-" << 0;
    }
    void everyRecordArrivesOnceThroughTrouble()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, told);
        QFETCH(int, inOutbox);
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        const QString outboxRoot = space.filePath("outbox");
        QString program = QCoreApplication::applicationFilePath();
        QStringList arguments = {QStringLiteral("--child"), folder, outboxRoot, trouble,
                                 QStringLiteral("Сидоров Илья")};
        if (trouble == QLatin1String("readonly") && geteuid() == 0) {
            // Root writes into a read-only folder anyway: the lesson runs as nobody.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty()) QSKIP("running as root without setpriv: no read-only folder");
            // A temporary folder is open to its owner alone. The lesson is about to run under
            // another account and has to make both the class folder and the outbox in here, so
            // others get the right to enter and to write.
            QVERIFY(QFile::setPermissions(space.path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther));
            // Builds the command from the back: first this program goes in front of its own
            // arguments, then the options of setpriv go in front of that. The result is setpriv,
            // its options, this program, --child and the rest. Supplementary groups are cleared so
            // that none of root's groups lends the child any rights.
            arguments.prepend(program);
            arguments =
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups")} +
                arguments;
            program = setpriv;
        } else if (trouble != QLatin1String("readonly")) {
            // For "readonly" the folder is left to the child, which must own it to change its
            // mode. In the other cases it has to be there before the lesson starts, or the first
            // steps would already count as trouble.
            QVERIFY(QDir().mkpath(folder));
        }
        QProcess child;
        child.start(program, arguments);
        QVERIFY(child.waitForFinished(60000));
        const std::optional<ChildResult> result = childResult(child);
        QVERIFY(result);
        QCOMPARE(result->told, told);
        QCOMPARE(result->outbox, inOutbox);

        // Once: one record and one report, under the run's own names; the outbox empty.
        QCOMPARE(filesIn(folder), (QStringList{result->run + QStringLiteral(".json"),
                                               result->run + QStringLiteral(".pdf")}));
        // The outbox of a class folder is worked out from the outbox root and the folder's path,
        // so the parent finds the child's outbox without being told where it was.
        QVERIFY(filesIn(outboxFolder(outboxRoot, folder)).isEmpty());
        const RecordParse parse = readRecordFile(QDir(folder).filePath(recordFileName(result->run)),
                                                 recordFileName(result->run));
        QVERIFY2(parse.record, qPrintable(parse.error));
        // The child printed the revision it ended with. The same number in the folder shows that
        // the last state arrived, and not merely one of those kept during the trouble.
        QCOMPARE(parse.record->revision, result->revision);
        QVERIFY(parse.record->finished());
        // The seconds depend on how fast the child ran, so they are copied from the record itself.
        // The other values are fixed, and they come from the three changes made while the folder
        // was out of order, so none of those got lost.
        QCOMPARE(parse.record->steps[2],
                 (StepRecord{
                     2, true, parse.record->steps[2].seconds, true, {QStringLiteral("ГОЛЕНЬ")}}));
        QCOMPARE(parse.record->pupil, QStringLiteral("Сидоров Илья"));
    }

    // A classmate plants something at the name of the pupil's record or report in the
    // class folder, or (with the folder gone) in the outbox. It is left alone, nothing is
    // written through it, and the pupil is told the truth: kept in the outbox, or not kept.
    void whatIsPlantedAtARecordsNameIsLeftAlone_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<RecordWriter::Delivery>("told");
        // Each kind of planted thing is tried at three places. In the class folder the outbox
        // remains as a second place, so the news is "kept". In the outbox the class folder is gone
        // as well, so nowhere is left and the news is "lost".
        for (const QString &kind : plantedKinds()) {
            QTest::addRow("record in the folder, %s", qPrintable(kind))
                << "record" << kind << RecordWriter::Delivery::KeptInOutbox;
            QTest::addRow("report in the folder, %s", qPrintable(kind))
                << "report" << kind << RecordWriter::Delivery::KeptInOutbox;
            QTest::addRow("record in the outbox, %s", qPrintable(kind))
                << "outbox" << kind << RecordWriter::Delivery::Lost;
        }
    }
    void whatIsPlantedAtARecordsNameIsLeftAlone()
    {
        QFETCH(QString, where);
        QFETCH(QString, kind);
        QFETCH(RecordWriter::Delivery, told);
        // Making a file that belongs to somebody else takes root's rights. The remaining kinds are
        // tested under an ordinary account too.
        if (kind == QLatin1String("classmate's file") && ::geteuid() != 0)
            QSKIP("only root can give a file to another account");
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        const QString outboxRoot = space.filePath("outbox");
        const QString victim = space.filePath("home/own.txt");
        QVERIFY(QDir().mkpath(space.filePath("home")));
        const PupilRecord r = sampleRecord();
        // The report case differs from the record case in the file name alone; the posted bytes
        // are the record's JSON in both. Here the writer is asked only to put given bytes under a
        // given name.
        const QString name = where == QLatin1String("report") ? r.run + QStringLiteral(".pdf")
                                                              : recordFileName(r.run);
        const QString box = outboxFolder(outboxRoot, folder);
        const QString planted =
            QDir(where == QLatin1String("outbox") ? box : folder).filePath(name);
        // In the outbox case the class folder stays missing, which forces the writer on to the
        // outbox and so to the planted thing. The outbox folder is made in every case, since
        // something may have to be planted in it before the writer starts.
        if (where != QLatin1String("outbox")) QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(box));
        QVERIFY(plant(kind, planted, victim));

        RecordWriter writer(folder, outboxRoot);
        QSignalSpy news(&writer, &RecordWriter::delivery);
        writer.post(name, recordToJson(r), r.revision);
        QVERIFY(writer.waitIdle(10000));
        // The writer can be idle before its news has come through the event loop, so this waits
        // for it. Exactly one piece of news is expected for one posted file.
        QTRY_COMPARE(news.size(), 1);
        QCOMPARE(news.front().at(0).value<RecordWriter::Delivery>(), told);
        verifyUntouched(kind, planted, victim);
        // The news carries three values: the outcome, why the class folder failed, and why the
        // outbox failed. The refusal must stand with the place where the thing was planted, so its
        // position differs. Where the outbox could take the record, the bytes there must also be
        // exactly those posted.
        if (where == QLatin1String("outbox")) {
            QVERIFY2(news.front().at(2).toString().contains(QStringLiteral("не тронут")),
                     qPrintable(news.front().at(2).toString()));
        } else {
            QVERIFY2(news.front().at(1).toString().contains(QStringLiteral("не тронут")),
                     qPrintable(news.front().at(1).toString()));
            QCOMPARE(contentOf(QDir(box).filePath(name)), recordToJson(r));
        }
    }

    void theOutboxIsDeliveredAtTheNextStart()
    {
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        const QString outboxRoot = space.filePath("outbox");
        // The block below plays the first run of the program. The class folder does not exist yet,
        // so the record goes to the outbox, and the end of the block destroys the writer as
        // closing the program would.
        const PupilRecord r = sampleRecord();
        {
            RecordWriter writer(folder, outboxRoot);
            QSignalSpy told(&writer, &RecordWriter::delivery);
            writer.post(recordFileName(r.run), recordToJson(r), r.revision);
            QVERIFY(writer.waitIdle(10000));
            QCOMPARE(filesIn(writer.outbox()), QStringList{recordFileName(r.run)});
            QTRY_COMPARE(told.size(), 1);
            QCOMPARE(told.front().front().value<RecordWriter::Delivery>(),
                     RecordWriter::Delivery::KeptInOutbox);
            QVERIFY(told.front().at(1).toString().startsWith(QStringLiteral("папки нет")));
        }
        QVERIFY(QDir().mkpath(folder));
        // Nothing is posted to this second writer. That the record appears in the folder all the
        // same shows that a writer looks through its outbox by itself when it starts.
        RecordWriter nextStart(folder, outboxRoot);
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder), QStringList{recordFileName(r.run)}, 10000);
        // The record may be seen in the folder before its copy has left the outbox, so the outbox
        // is looked at only once the writer is idle.
        QVERIFY(nextStart.waitIdle(10000));
        QVERIFY(filesIn(nextStart.outbox()).isEmpty());
    }

    void anOlderCopyNeverReplacesANewerOne()
    {
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        const QString outboxRoot = space.filePath("outbox");
        QVERIFY(QDir().mkpath(folder));
        PupilRecord newer = sampleRecord();
        newer.revision = 9;
        PupilRecord older = newer;
        older.revision = 4;
        older.step = 2;
        // Both copies must lie in place before the writer is created, as it begins with the outbox
        // at once. They carry the same run and so the same file name; revision 9 in the folder
        // against 4 in the outbox is what decides.
        QVERIFY(writeBytes(QDir(folder).filePath(recordFileName(newer.run)), recordToJson(newer)));
        const QString box = outboxFolder(outboxRoot, folder);
        QVERIFY(QDir().mkpath(box));
        QVERIFY(writeBytes(QDir(box).filePath(recordFileName(older.run)), recordToJson(older)));

        RecordWriter writer(folder, outboxRoot);
        // An empty outbox is the sign that the old copy has been dealt with. Only then does the
        // look into the folder mean something: the copy must have been dropped, not written over
        // revision 9.
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(box).isEmpty(), 10000);
        const RecordParse there = readRecordFile(QDir(folder).filePath(recordFileName(newer.run)),
                                                 recordFileName(newer.run));
        QVERIFY(there.record);
        QCOMPARE(there.record->revision, 9);
    }

    // A link at the record's name in the folder, to a copy of a later revision, is no newer
    // copy: the outbox keeps its record instead of dropping it.
    void aLinkPosingAsANewerCopyDropsNothing()
    {
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        const QString outboxRoot = space.filePath("outbox");
        QVERIFY(QDir().mkpath(folder));
        PupilRecord kept = sampleRecord();
        kept.revision = 4;
        PupilRecord forged = kept;
        // 99 against 4, with the same run id: if the writer read through the link, it would take
        // its own record for the older one and drop it. The link has to be in place before the
        // writer starts.
        forged.revision = 99;
        const QString elsewhere = space.filePath("forged.json");
        QVERIFY(writeBytes(elsewhere, recordToJson(forged)));
        const QString name = recordFileName(kept.run);
        QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(),
                           QFile::encodeName(QDir(folder).filePath(name)).constData()),
                 0);
        const QString box = outboxFolder(outboxRoot, folder);
        QVERIFY(QDir().mkpath(box));
        QVERIFY(writeBytes(QDir(box).filePath(name), recordToJson(kept)));

        RecordWriter writer(folder, outboxRoot);
        // A file of the round that also goes through the outbox: idle after it, the outbox
        // has been seen to.
        writer.post(QStringLiteral("other.pdf"), "%PDF-");
        QVERIFY(writer.waitIdle(10000));
        QCOMPARE(contentOf(QDir(folder).filePath(QStringLiteral("other.pdf"))),
                 QByteArray("%PDF-"));
        // Three things must be as before: the record still waits in the outbox, the file behind
        // the link has its old bytes, and the name in the folder is still a link. A write through
        // the link would change the second, and a replacement the third.
        QCOMPARE(contentOf(QDir(box).filePath(name)), recordToJson(kept));
        QCOMPARE(contentOf(elsewhere), recordToJson(forged));
        QVERIFY(QFileInfo(QDir(folder).filePath(name)).isSymLink());
    }

    void aHangingShareNeitherBlocksNorLoses()
    {
        QTemporaryDir space;
        const QString folder = space.filePath("7b");
        QVERIFY(QDir().mkpath(folder));
        // A dead network mount: the write never returns until released.
        auto gate = std::make_shared<QSemaphore>(0);
        // Counts the writes that have begun. Both semaphores are shared pointers copied into the
        // function below, because the hanging thread can outlive the writer and this block and
        // still needs them.
        auto entered = std::make_shared<QSemaphore>(0);
        PupilRecord r = sampleRecord();
        {
            // The third argument takes the place of the function that writes a file. It announces
            // itself, waits at the gate and hands the permit straight back, so that a single
            // release at the end of the test opens the gate for this call and any later one.
            RecordWriter writer(
                folder, space.filePath("outbox"),
                [gate, entered](const QString &f, const QString &n, const QByteArray &b) {
                    entered->release();
                    gate->acquire();
                    gate->release();
                    return writeFileAtomically(f, n, b);
                });
            writer.post(recordFileName(r.run), recordToJson(r), r.revision);
            // Makes sure that the first write, revision 7, is really stuck before more is posted.
            // Otherwise the later records might overtake it in the queue and nothing would hang.
            QVERIFY(entered->tryAcquire(1, 10000));
            // The lesson goes on: later records only queue.
            for (int revision = 8; revision <= 12; ++revision) {
                r.revision = revision;
                writer.post(recordFileName(r.run), recordToJson(r), r.revision);
            }
            // A caller that waits gets its answer after 200 milliseconds instead of hanging with
            // the writer. False is the expected result, as the write cannot have ended while the
            // gate is shut.
            QVERIFY(!writer.waitIdle(200));
        } // the program ends with the share still hanging
        const QString box = outboxFolder(space.filePath("outbox"), folder);
        // Revisions 8 to 12 were posted while 7 hung. The outbox must hold the newest of them
        // under the run's one name, put there at the latest when the writer was destroyed,
        // although the share had not answered.
        const RecordParse kept =
            readRecordFile(QDir(box).filePath(recordFileName(r.run)), recordFileName(r.run));
        QVERIFY(kept.record);
        QCOMPARE(kept.record->revision, 12);
        gate->release(); // let the stranded thread finish
    }

    // --- settings ---------------------------------------------------------------------

    void theUserFileOverridesTheMachine_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("ownAccounts");
        QTest::addColumn<bool>("locked");
        QTest::addRow("nothing set") << ""
                                     << ""
                                     << "" << false << false;
        QTest::addRow("machine only") << "[class]\nfolder=/mnt/class/7b\n"
                                      << ""
                                      << "/mnt/class/7b" << false << false;
        QTest::addRow("user wins") << "[class]\nfolder=/mnt/class/7b\n"
                                   << "[class]\nfolder=/home/t/7v\n"
                                   << "/home/t/7v" << false << false;
        // A key that is there but empty differs from a key that is missing. "folder=" in the
        // user's file switches the class folder off, while an absent key, as in the row "machine
        // only", lets the machine's value through.
        QTest::addRow("user turns it off") << "[class]\nfolder=/mnt/class/7b\n"
                                           << "[class]\nfolder=\n"
                                           << "" << false << false;
        // With the lock in the machine's file, the user's folder, account setting and mapped
        // logins are all passed over, not just the folder.
        QTest::addRow("locked: the user cannot turn it off")
            << "[class]\nfolder=/mnt/class/7b\nlocked=true\nownAccounts=true\n"
            << "[class]\nfolder=\nownAccounts=false\n[logins]\npupil=someone.else\n"
            << "/mnt/class/7b" << true << true;
        QTest::addRow("locked: nor move it") << "[class]\nfolder=/mnt/class/7b\nlocked=true\n"
                                             << "[class]\nfolder=/home/t/7v\n"
                                             << "/mnt/class/7b" << false << true;
        // The lock counts only where the user cannot write it. In the user's own file it has no
        // effect, and the empty folder beside it still applies.
        QTest::addRow("a lock in the user's file locks nothing")
            << "[class]\nfolder=/mnt/class/7b\n"
            << "[class]\nfolder=\nlocked=true\n"
            << "" << false << false;
        QTest::addRow("locked=false") << "[class]\nfolder=/mnt/class/7b\nlocked=false\n"
                                      << "[class]\nfolder=\n[logins]\npupil=someone.else\n"
                                      << "" << false << false;
    }
    void theUserFileOverridesTheMachine()
    {
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(QString, folder);
        QFETCH(bool, ownAccounts);
        QFETCH(bool, locked);
        QTemporaryDir space;
        QVERIFY(QDir().mkpath(space.filePath("etc/tarvelo")));
        QVERIFY(QDir().mkpath(space.filePath("home/tarvelo")));
        // An empty text means that no file is made, so the first row tests missing files and not
        // empty ones.
        if (!system.isEmpty())
            QVERIFY(writeBytes(space.filePath("etc/tarvelo/tarvelo.conf"), system.toUtf8()));
        if (!user.isEmpty())
            QVERIFY(writeBytes(space.filePath("home/tarvelo/tarvelo.conf"), user.toUtf8()));
        // Points the settings at this test's folders, etc for the machine and home for the user.
        // It has to come before the first question below, which would otherwise be answered from
        // elsewhere.
        useSettingsUnder(space.path());
        QCOMPARE(configuredClassFolder(), folder);
        QCOMPARE(classSettingsLocked(), locked);
        const AccountSettings accounts = configuredAccounts();
        // A login without a mapping comes back unchanged. The two rows with a [logins] part differ
        // in the lock: with it "pupil" stays "pupil", without it the name becomes "someone.else".
        QCOMPARE(accounts.ownAccounts, ownAccounts);
        // Mapped logins are the class's settings too.
        QCOMPARE(accounts.loginOf(QStringLiteral("pupil")),
                 !locked && user.contains(QStringLiteral("[logins]"))
                     ? QStringLiteral("someone.else")
                     : QStringLiteral("pupil"));
        // The pupil's remembered name lives in the user's file, locked or not.
        rememberPupil({QStringLiteral("Котов Лев"), QStringLiteral("kotov")});
        QCOMPARE(rememberedPupil().login, QStringLiteral("kotov"));
        // Remembering a pupil writes to the same file that may hold the class folder, so the
        // folder is asked for again: the rest of the settings must have survived.
        QCOMPARE(configuredClassFolder(), folder);
    }

    // --- what the teacher gets ---------------------------------------------------------

    void theMark_data()
    {
        QTest::addColumn<int>("attempts"); // on every question step
        QTest::addColumn<bool>("help");    // on step 3
        QTest::addColumn<int>("lastPassed");
        QTest::addColumn<int>("pattern"); // -1: not checked
        QTest::addColumn<int>("checks");  // of the drawing on step 12
        QTest::addColumn<int>("mark");
        // The rows fit one sum: ten points a question step, 90 in all, and ten for the pattern,
        // with 2.5 off for each further attempt. Second attempts everywhere give 67.5 + 10 = 77.5,
        // rounded to 78. Third attempts give 45 + 10, less 2.5 for the help, so 52.5, rounded to
        // 53.
        QTest::addRow("all first time, pattern right") << 1 << false << 12 << 100 << 1 << 100;
        QTest::addRow("all first time, pattern 50") << 1 << false << 12 << 50 << 1 << 95;
        QTest::addRow("all first time, pattern not checked") << 1 << false << 12 << -1 << 0 << 90;
        QTest::addRow("second attempts everywhere") << 2 << false << 12 << 100 << 1 << 78;
        QTest::addRow("help on step 3 at its third attempt") << 3 << true << 12 << 100 << 1 << 53;
        QTest::addRow("fifth attempts: nothing left") << 5 << false << 12 << 0 << 1 << 0;
        QTest::addRow("stopped after step 4") << 1 << false << 4 << -1 << 0 << 40;
        // Each check after the first costs a quarter of the pattern's part, as a wrong try.
        QTest::addRow("pattern right at the second check") << 1 << false << 12 << 100 << 2 << 98;
        QTest::addRow("pattern right at the fourth check") << 1 << false << 12 << 100 << 4 << 93;
        // Half the pattern's ten points is 5, and two checks beyond the first take 2.5 each, which
        // leaves 0 of the part and 90 in all. With the full ten points, a second check leaves 7.5,
        // and 97.5 becomes 98.
        QTest::addRow("pattern 50 at the third check: nothing left")
            << 1 << false << 12 << 50 << 3 << 90;
        QTest::addRow("second attempts, pattern right at the second check")
            << 2 << false << 12 << 100 << 2 << 75;
        QTest::addRow("a pattern not checked on the board costs nothing")
            << 1 << false << 12 << 100 << 0 << 100;
    }
    void theMark()
    {
        QFETCH(int, attempts);
        QFETCH(bool, help);
        QFETCH(int, lastPassed);
        QFETCH(int, pattern);
        QFETCH(int, checks);
        QFETCH(int, mark);
        PupilRecord r = sampleRecord();
        // A lesson passed up to step 12 stands behind the last step; any other stands on the step
        // after the last one passed. Position and passed flags have to agree, as they do in a real
        // lesson.
        r.step = lastPassed == 12 ? ResultsStep : lastPassed + 1;
        r.pattern.reset();
        // -1 in the table means that there is no result at all. The record then has none, and the
        // score handed to lessonMark below is absent as well, not 0.
        if (pattern >= 0) r.pattern = PatternResult{QString(), pattern, {}};
        for (int step = 1; step <= StepCount; ++step)
            r.steps[size_t(step - 1)] = StepRecord{asksQuestion(step) ? attempts : 0,
                                                   help && step == 3, 10, step <= lastPassed};
        // On the last step the attempts count the checks of the drawing. This line has to follow
        // the loop, which has just written its own number there.
        r.steps[size_t(LastStep - 1)].attempts = checks;
        // The score is handed over apart from the record. The caller can thus give the score that
        // the drawing bears out instead of the one the record claims, and the tests of doubtful
        // records count on that.
        QCOMPARE(lessonMark(r, pattern >= 0 ? std::optional<int>(pattern) : std::nullopt), mark);
    }

    void stuckAndIdlePupilsAreMarked_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("quietSeconds");
        QTest::addColumn<bool>("stuck");
        QTest::addColumn<bool>("idle");
        QTest::addRow("working") << 3 << 60 << false << false;
        // The attempt number counts the try that is running, so attempt 4 means three wrong
        // answers behind it. The row above, attempt 3, has two and is not stuck yet.
        QTest::addRow("three wrong answers") << 4 << 60 << true << false;
        // 300 seconds is the limit itself and already counts as idle.
        QTest::addRow("five minutes quiet") << 1 << 300 << false << true;
        QTest::addRow("both") << 6 << 900 << true << true;
    }
    void stuckAndIdlePupilsAreMarked()
    {
        QFETCH(int, attempt);
        QFETCH(int, quietSeconds);
        QFETCH(bool, stuck);
        QFETCH(bool, idle);
        PupilRecord r = sampleRecord();
        // Index 4 is step 5, where the sample record stands. The attempts of the step in progress
        // decide whether a pupil is stuck; step 3 with its three attempts lies behind and only
        // shows up in the help column.
        r.steps[4].attempts = attempt;
        const QDateTime now = QDateTime::currentDateTime();
        // The second value is the time of the last sign of life. It is set back from the same
        // `now` that is passed on, so the quiet time is exact to the second and the clock cannot
        // blur the limit.
        const RunRow row = runRow(ClassRun{r, now.addSecs(-quietSeconds)}, now);
        QCOMPARE(row.stuck, stuck);
        QCOMPARE(row.idle, idle);
        QCOMPARE(row.stepText, QStringLiteral("5"));
        QCOMPARE(row.helpText, QStringLiteral("3"));

        r.step = ResultsStep; // a finished lesson is never stuck nor idle
        const RunRow done = runRow(ClassRun{r, now.addSecs(-quietSeconds)}, now);
        QVERIFY(!done.stuck && !done.idle);
    }

    // --- marks from what can be checked ------------------------------------------------

    void recordsAndWhatTheMarksShow_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<bool>("ownAccounts");
        QTest::addColumn<QStringList>("doubts"); // per run, by start: what the window says
        QTest::addColumn<QList<int>>("marks");   // per run: the mark the window shows
        QTest::addColumn<QStringList>("moodle"); // login=mark rows of the Moodle file
        QTest::addColumn<int>("leftOut");
        const QString other = QStringLiteral("изменена другой учётной записью");
        QTest::addRow("honest") << "honest" << false << QStringList{""} << QList<int>{100}
                                << QStringList{"ivanova=100"} << 0;
        QTest::addRow("honest, the drawing checked three times on the board")
            << "checkedThrice" << false << QStringList{""} << QList<int>{95}
            << QStringList{"ivanova=95"} << 0;
        // The board is empty, so the drawing earns 0, whatever the record says. The window shows
        // the mark the content bears, 90 for the questions alone, and the run stays out of the
        // Moodle file until the teacher accepts it.
        QTest::addRow("self-raised pattern score")
            << "raisedPattern" << false
            << QStringList{"развёртка: в записи 100 из 100, по чертежу 0"} << QList<int>{90}
            << QStringList{} << 1;
        // Step 8 is a question step worth ten points. Not passed, it brings nothing, and with the
        // empty board 90 becomes 80.
        QTest::addRow("self-raised steps: a step not passed claimed finished")
            << "raisedSteps" << false << QStringList{"шаг 8 позади, но не пройден"}
            << QList<int>{80} << QStringList{} << 1;
        // Steps 1 to 5 bring 50 points and the lone result on step 9 another ten, hence 60. The
        // mark is shown, but a result on a step the lesson has not reached makes the run doubtful.
        QTest::addRow("results on steps not reached")
            << "resultsAhead" << false << QStringList{"шаг 9 не начат, но в нём есть результаты"}
            << QList<int>{60} << QStringList{} << 1;
        // Accepting lifts the bar and not the mark: the Moodle file gets the 90 that the drawing
        // supports, not the claimed 100.
        QTest::addRow("accepted by the teacher: counts with the mark its content bears")
            << "accepted" << false << QStringList{"развёртка: в записи 100"} << QList<int>{90}
            << QStringList{"ivanova=90"} << 0;
        // Two accounts wrote under one login. The run that started first keeps its standing and
        // the later one is doubted, so a better result under another pupil's name neither replaces
        // nor harms the pupil's own 90.
        QTest::addRow("forged login, later start")
            << "forged" << false << QStringList{"", other} << QList<int>{90, 100}
            << QStringList{"kotov=90"} << 1;
        QTest::addRow("case-folded login from another account")
            << "caseForged" << false << QStringList{"", other} << QList<int>{90, 100}
            << QStringList{"kotov=90"} << 1;
        // One account wrote both runs, so the capital letter raises no doubt. Both belong to one
        // pupil, and the newer finished one counts with 100; the older is left out only because it
        // was not chosen.
        QTest::addRow("the same pupil, the login once in capitals")
            << "caseSame" << false << QStringList{"", ""} << QList<int>{90, 100}
            << QStringList{"kotov=100"} << 1;
        QTest::addRow("own accounts: the file's account is another pupil")
            << "ownOther" << true << QStringList{other} << QList<int>{100} << QStringList{} << 1;
        QTest::addRow("own accounts: a mapped login")
            << "ownMapped" << true << QStringList{""} << QList<int>{100}
            << QStringList{"p.petrov=100"} << 0;
    }
    void recordsAndWhatTheMarksShow()
    {
        QFETCH(QString, records);
        QFETCH(bool, ownAccounts);
        QFETCH(QStringList, doubts);
        QFETCH(QList<int>, marks);
        QFETCH(QStringList, moodle);
        QFETCH(int, leftOut);
        const QList<pattern::Line> key = pattern::boxKey().lines;
        // Makes a run as the folder reader would deliver it, with the number of the account owning
        // the file. The last part, the verdict, stays empty until judgeRuns fills it.
        const auto run = [](const PupilRecord &r, qint64 owner) {
            return ClassRun{r, r.updated, owner, {}};
        };
        QList<ClassRun> runs;
        ClassTrust trust;
        // Stands in for the system's list of accounts: 1001 is kotov, any other number petrov.
        // With a made-up table the test does not depend on the accounts of the machine.
        trust.accountOf = [](qint64 uid) {
            return uid == 1001 ? QStringLiteral("kotov") : QStringLiteral("petrov");
        };
        trust.accounts.ownAccounts = ownAccounts;
        PupilRecord r =
            finishedRecord(runId(1), QStringLiteral("Иванова Мария"), QStringLiteral("ivanova"), {},
                           Nine); // an empty board: 90 in all
        if (records == "honest") {
            runs << run(finishedRecord(runId(1), QStringLiteral("Иванова Мария"),
                                       QStringLiteral("ivanova"), key, Nine),
                        1001);
        } else if (records == "checkedThrice") {
            PupilRecord thrice = finishedRecord(runId(1), QStringLiteral("Иванова Мария"),
                                                QStringLiteral("ivanova"), key, Nine);
            thrice.steps[size_t(LastStep - 1)].attempts = 3;
            runs << run(thrice, 1001);
        } else if (records == "raisedPattern" || records == "accepted") {
            r.pattern->score = 100; // edited in a text editor
            runs << run(r, 1001);
        } else if (records == "raisedSteps") {
            r.steps[7].passed = false; // step 8: never passed, yet the lesson is finished
            r.steps[7].attempts = 4;
            runs << run(r, 1001);
        } else if (records == "resultsAhead") {
            // Step 6 is in progress, and the loop clears all steps after it, indexes 6 to 11.
            // Index 8, step 9, then gets a result back. Drawing and pattern are taken away too, so
            // that the stray result is the one thing that does not fit.
            r.step = 6;
            r.pattern.reset();
            r.drawing.clear();
            r.steps[5].passed = false;
            for (int i = 6; i < StepCount; ++i)
                r.steps[size_t(i)] = StepRecord{};
            r.steps[8] = StepRecord{1, false, 5, true};
            runs << run(r, 1001);
        } else if (records == "forged" || records == "caseForged" || records == "caseSame") {
            PupilRecord own = finishedRecord(runId(1), QStringLiteral("Котов Лев"),
                                             QStringLiteral("kotov"), {}, Nine);
            PupilRecord later = finishedRecord(runId(2), QStringLiteral("Котов Лев"),
                                               QStringLiteral("kotov"), key, Nine.addSecs(3600));
            // Only the first run's login gets the capital; the later one keeps "kotov". Logins are
            // compared without regard to case, or the two would count as two pupils and the second
            // account would go unnoticed.
            if (records != "forged") own.login = QStringLiteral("Kotov");
            runs << run(own, 1001) << run(later, records == "caseSame" ? 1001 : 1002);
        } else if (records == "ownOther") {
            runs << run(finishedRecord(runId(1), QStringLiteral("Петров Пётр"),
                                       QStringLiteral("petrov"), key, Nine),
                        1001); // written by kotov's account
        } else if (records == "ownMapped") {
            // The account is petrov, but the class uses p.petrov in Moodle. The comparison has to
            // go through this mapping first; by the bare account name the honest run would be
            // doubted.
            trust.accounts.logins.insert(QStringLiteral("petrov"), QStringLiteral("p.petrov"));
            runs << run(finishedRecord(runId(1), QStringLiteral("Петров Пётр"),
                                       QStringLiteral("p.petrov"), key, Nine),
                        1002);
        }
        // Accepting takes two rounds. The first judgement gives the run its fingerprint, which is
        // noted under the run's id as the teacher's consent, and the second judgement below then
        // finds it.
        if (records == "accepted") {
            judgeRuns(runs, trust);
            trust.accepted.insert(runs[0].record.run, runs[0].verdict.fingerprint);
        }
        judgeRuns(runs, trust);

        QCOMPARE(runs.size(), doubts.size());
        const QDateTime now = Nine.addSecs(7200);
        for (int i = 0; i < runs.size(); ++i) {
            const RunRow row = runRow(runs[i], now);
            QCOMPARE(row.mark, marks[i]);
            // An empty text in the table stands for a run without doubt. An accepted run is still
            // shown as doubtful and still gives its reason; only its state text says in addition
            // that the teacher accepted it.
            QCOMPARE(row.doubtful, !doubts[i].isEmpty());
            if (doubts[i].isEmpty()) {
                QVERIFY2(!row.stateText.contains(QStringLiteral("не в оценках")),
                         qPrintable(row.stateText));
            } else {
                QVERIFY2(row.doubtText.contains(doubts[i]), qPrintable(row.doubtText));
                QVERIFY2(row.stateText.contains(
                             doubts[i] == QStringLiteral("изменена другой учётной записью")
                                 ? doubts[i]
                                 : QStringLiteral("не сходятся")),
                         qPrintable(row.stateText));
                QCOMPARE(row.stateText.contains(QStringLiteral("принята учителем")),
                         records == "accepted");
            }
        }
        const ClassMarks result = classMarks(runs);
        QStringList rows;
        for (const MarkRow &m : result.rows)
            rows << QStringLiteral("%1=%2").arg(m.login).arg(m.mark);
        QCOMPARE(rows, moodle);
        QCOMPARE(result.leftOut.size(), leftOut);
        for (const LeftOutRun &out : result.leftOut)
            QVERIFY(!out.why.isEmpty());
        // A doubtful run adds nothing to the chart either, until accepted.
        int counted = 0;
        // counts() is a truth value, so the sum is the number of runs that count. Every lesson
        // here has reached step 1, so the chart's first column must show that same number.
        for (const ClassRun &c : runs)
            counted += c.verdict.counts();
        QCOMPARE(stepStats(runs)[0].pupils, counted);
    }

    void anOwnerChangedBetweenRevisionsIsCaught()
    {
        PupilRecord r = finishedRecord(runId(1), QStringLiteral("Котов Лев"),
                                       QStringLiteral("kotov"), {}, Nine);
        // The history is what remembers the owner from one judgement to the next. A single look at
        // the folder would show just one run with one owner and nothing to compare it with.
        RunHistory history;
        QList<ClassRun> runs{ClassRun{r, r.updated, 1001, {}}};
        judgeRuns(runs, ClassTrust{}, &history);
        QVERIFY(!runs[0].verdict.doubtful());
        // A classmate replaces the file by one of their own, same name, same content.
        runs[0].owner = 1002;
        // The content and the name are unchanged, and the account number alone has moved from 1001
        // to 1002. The history must also keep 1001 as the rightful owner during this round, or the
        // way back below would itself be taken for a change.
        judgeRuns(runs, ClassTrust{}, &history);
        QVERIFY(runs[0].verdict.otherAccount);
        QVERIFY(!runs[0].verdict.counts());
        // Back to the pupil's own file: trusted again.
        runs[0].owner = 1001;
        judgeRuns(runs, ClassTrust{}, &history);
        QVERIFY(!runs[0].verdict.doubtful());
    }

    void theOwnerComesFromTheFileRead()
    {
        QTemporaryDir folder;
        const PupilRecord r = finishedRecord(runId(1), QStringLiteral("Котов Лев"),
                                             QStringLiteral("kotov"), {}, Nine);
        QVERIFY(writeBytes(folder.filePath(recordFileName(r.run)), recordToJson(r)));
        ClassFolderReader reader(folder.path());
        const ClassSnapshot snapshot = reader.scan();
        QCOMPARE(snapshot.runs.size(), 1);
        // This process wrote the file, so the owner has to be its effective user. A new file
        // belongs to the effective account and not the real one, and the two can differ.
        QCOMPARE(snapshot.runs[0].owner, qint64(geteuid()));
    }

    void theTeacherIsToldOfRecordsThatCannotBeRead()
    {
        ClassSnapshot snapshot;
        snapshot.notes << FolderNote{QStringLiteral("a.json"), UnreadableRecordNote}
                       << FolderNote{QStringLiteral("b.json"), QStringLiteral("пустой файл")}
                       << FolderNote{QStringLiteral("c.json"), UnreadableRecordNote};
        // Only notes with the text for unreadable records are counted, here a.json and c.json. An
        // empty file is a different fault, and a change of rights would not help it. For 0 the
        // text is empty, so nothing is shown.
        QCOMPARE(unreadableRecords(snapshot), 2);
        QVERIFY(unreadableText(2).contains(QStringLiteral("нельзя прочитать: 2")));
        QVERIFY(unreadableText(2).contains(QStringLiteral("группе учителя")));
        QVERIFY(unreadableText(0).isEmpty());

        // A record of mode 0600 read by another account (umask 077, no group to share).
        QTemporaryDir folder;
        // Lets other accounts list the folder. The reading below may be made by one of them, and
        // what must fail is the one record and not the whole folder.
        QVERIFY(chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        const PupilRecord r = finishedRecord(runId(1), QStringLiteral("Котов Лев"),
                                             QStringLiteral("kotov"), {}, Nine);
        const PupilRecord open = finishedRecord(runId(2), QStringLiteral("Белова Ася"),
                                                QStringLiteral("belova"), {}, Nine);
        const QString path = folder.filePath(recordFileName(r.run));
        QVERIFY(writeBytes(path, recordToJson(r)));
        QVERIFY(writeBytes(folder.filePath(recordFileName(open.run)), recordToJson(open)));
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0600) == 0);
        if (geteuid() == 0) {
            // Root reads every file: the teacher's reading is made by another account.
            QProcess reader;
            reader.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--scan-as-nobody"), folder.path()});
            QVERIFY(reader.waitForFinished(30000));
            // The closed record is counted as unreadable and the open one is still read. Both
            // numbers matter: a scan that gave up at the first refusal could not report the run.
            QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray("runs=1 unreadable=1"));
        } else {
            // Mode 0600 would not stop the owner, who is the one reading here, so all rights are
            // taken away.
            QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);
            ClassFolderReader reader(folder.path());
            const ClassSnapshot snapshot = reader.scan();
            QCOMPARE(snapshot.runs.size(), 1);
            QCOMPARE(unreadableRecords(snapshot), 1);
        }
    }

    void theLessonReadsTheRosterApart()
    {
        QTemporaryDir folder, outbox;
        QVERIFY(writeBytes(folder.filePath(RosterFileName), "Белова Ася,belova\n"));
        ClassLesson lesson(folder.path(), outbox.path());
        // The spy is connected after the lesson was created and still has to get the signal once.
        // The reading may therefore not report from inside the constructor.
        QSignalSpy read(&lesson, &ClassLesson::rosterRead);
        QTRY_VERIFY(lesson.rosterDone());
        QCOMPARE(read.size(), 1);
        QVERIFY(lesson.roster());
        QCOMPARE(lesson.roster()->front().login, QStringLiteral("belova"));
        // A folder without a roster must end the waiting too. "Done" and "there is a roster" are
        // separate answers; a lesson that waited for the second would never go on here.
        ClassLesson without(folder.filePath(QStringLiteral("none")), outbox.path());
        QTRY_VERIFY(without.rosterDone());
        QVERIFY(!without.roster());
    }

    void aDropBoxTakesRecords()
    {
        // The folder of the administrator's recipe: set-group-ID, sticky, write and enter
        // for all, list and read for its owner alone.
        QTemporaryDir space;
        const QString box = space.filePath(QStringLiteral("7b"));
        QVERIFY(QDir().mkpath(box));
        // The account that writes below is not the owner and has to pass through this folder to
        // reach the drop box. A temporary folder would otherwise keep it out.
        QVERIFY(chmod(QFile::encodeName(space.path()).constData(), 0755) == 0);
        const QString name = recordFileName(runId(7));
        if (geteuid() == 0) {
            QVERIFY(chmod(QFile::encodeName(box).constData(), 03733) == 0);
            QProcess pupil;
            pupil.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--write-as-nobody"), box});
            QVERIFY(pupil.waitForFinished(30000));
            QCOMPARE(pupil.readAllStandardOutput().trimmed(), QByteArray("ok"));
        } else {
            // Its own folder without the right to read it: the same refusal of a listing.
            QVERIFY(chmod(QFile::encodeName(box).constData(), 0300) == 0);
            // With mode 0300 the folder can be entered and written to but not listed, so the
            // writer must do without looking through it. The right to read is given back right
            // after, as the temporary folder has to be emptied at the end.
            QVERIFY(writeFileAtomically(box, name, "{}").ok());
            QVERIFY(chmod(QFile::encodeName(box).constData(), 0700) == 0);
        }
        const QFileInfo written(QDir(box).filePath(name));
        QVERIFY(written.exists());
        // Readable by the folder's group (the teacher's), never by all.
        QCOMPARE(int(written.permissions() & (QFile::ReadOther | QFile::WriteOther)), 0);
        // The writing child has umask 077, which strips the group's rights from a newly made file.
        // For the group to be able to read the record, the writer has to grant that right itself.
        QVERIFY(written.permissions() & QFile::ReadGroup);
        // The set-group-ID bit makes new files take over the folder's group instead of the
        // writer's. The teacher reads the records through that group.
        QCOMPARE(written.groupId(), QFileInfo(box).groupId());
    }

    void onlyTheTeachersRosterCounts_data()
    {
        QTest::addColumn<bool>("pupilsOwn");
        QTest::addRow("the folder's owner's") << false;
        QTest::addRow("planted by a pupil") << true;
    }
    void onlyTheTeachersRosterCounts()
    {
        QFETCH(bool, pupilsOwn);
        QTemporaryDir folder;
        const QString path = folder.filePath(RosterFileName);
        QVERIFY(writeBytes(path, "Белова Ася,belova\n"));
        if (pupilsOwn) {
            if (geteuid() != 0) QSKIP("only root can give a file to another account");
            // 4242 is just an account other than the folder's owner. The file's content stays the
            // same, so the owner alone decides the outcome.
            QVERIFY(chown(QFile::encodeName(path).constData(), 4242, 4242) == 0);
        }
        const std::optional<QList<RosterEntry>> roster = readRoster(folder.path());
        // A roster from the wrong owner gives no roster at all, not an empty list. An empty one
        // would mean a class without pupils, and every login would then be missing from it.
        QCOMPARE(roster.has_value(), !pupilsOwn);
        if (roster) QCOMPARE(*roster, (QList<RosterEntry>{{"Белова Ася", "belova"}}));
    }

    // --- the Moodle file ------------------------------------------------------------------

    void runsAndWhatTheMoodleFileHolds_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("roster");
        QTest::addColumn<QStringList>("moodle"); // login=mark
        QTest::addColumn<QStringList>("why");    // of the runs left out, by pupil and start
        const int newest = int(RunChoice::NewestFinished), best = int(RunChoice::BestFinished),
                  first = int(RunChoice::First);
        QTest::addRow("no login") << "noLogin" << newest << false << QStringList{"kotov=90"}
                                  << QStringList{"нет логина"};
        // The at sign is allowed in a Moodle user name, so @evil stays although it looks odd. The
        // Cyrillic login cannot exist there, and one such row would stop the import for everybody.
        QTest::addRow("a login no Moodle user has")
            << "oddLogins" << newest << false << QStringList{"@evil=100", "kotov=90"}
            << QStringList{"такого логина в Moodle не бывает"};
        QTest::addRow("a login not on the roster")
            << "unknown" << newest << true << QStringList{"kotov=90"}
            << QStringList{"нет в списке класса"};
        // There are in fact three lessons: finished with 90, finished with 100, then begun again.
        // The unfinished one is the newest but does not count as finished, so 100 stays, and the
        // other two are listed as not chosen.
        QTest::addRow("two runs, newest finished: a fresh start keeps the mark")
            << "twoRuns" << newest << false << QStringList{"kotov=100"}
            << QStringList{"не выбран", "не выбран"};
        QTest::addRow("two runs, best finished")
            << "twoRuns" << best << false << QStringList{"kotov=100"}
            << QStringList{"не выбран", "не выбран"};
        QTest::addRow("two runs, first") << "twoRuns" << first << false << QStringList{"kotov=90"}
                                         << QStringList{"не выбран", "не выбран"};
        // Here the better result came first, 100 and then 90. This is what separates the two
        // choices: the newest gives 90, the best, in the next row, gives 100.
        QTest::addRow("newest finished against best finished")
            << "worseLater" << newest << false << QStringList{"kotov=90"}
            << QStringList{"не выбран"};
        QTest::addRow("best finished against newest finished")
            << "worseLater" << best << false << QStringList{"kotov=100"}
            << QStringList{"не выбран"};
    }
    void runsAndWhatTheMoodleFileHolds()
    {
        QFETCH(QString, runs);
        QFETCH(int, choice);
        QFETCH(bool, roster);
        QFETCH(QStringList, moodle);
        QFETCH(QStringList, why);
        const QList<pattern::Line> key = pattern::boxKey().lines;
        QList<ClassRun> list;
        const auto add = [&list](const PupilRecord &r) {
            list << ClassRun{r, r.updated, 1001, {}};
        };
        // Kotov's run with 90 is the base of the cases, and other runs are added to it.
        // "worseLater" is the exception: it clears the list and sets up both of its runs itself.
        add(finishedRecord(runId(1), QStringLiteral("Котов Лев"), QStringLiteral("kotov"), {},
                           Nine));
        if (runs == "noLogin") {
            add(finishedRecord(runId(2), QStringLiteral("Яковлев Юрий"), QString(), key, Nine));
        } else if (runs == "oddLogins") {
            // Not on any list: a login Moodle may have is written as it is, without a quote.
            add(finishedRecord(runId(2), QStringLiteral("Жуков"), QStringLiteral("@evil"), key,
                               Nine));
            add(finishedRecord(runId(3), QStringLiteral("Зуев"), QStringLiteral("зуев"), key,
                               Nine));
        } else if (runs == "unknown") {
            add(finishedRecord(runId(2), QStringLiteral("Гость"), QStringLiteral("guest"), key,
                               Nine));
        } else if (runs == "twoRuns") {
            // Finished at 90; finished again at 100 later; then started once more.
            add(finishedRecord(runId(2), QStringLiteral("Котов Лев"), QStringLiteral("Kotov"), key,
                               Nine.addSecs(3600)));
            // Made as a finished lesson and then taken back to step 2: the pattern goes, all steps
            // after the first are cleared, and step 2 gets one running attempt. All its parts must
            // agree, or it would be doubted instead of being just unfinished.
            PupilRecord again = finishedRecord(runId(3), QStringLiteral("Котов Лев"),
                                               QStringLiteral("kotov"), {}, Nine.addSecs(7200));
            again.step = 2;
            again.pattern.reset();
            for (int i = 1; i < StepCount; ++i)
                again.steps[size_t(i)] = StepRecord{};
            again.steps[0].passed = true;
            again.steps[1] = StepRecord{1, false, 3, false};
            add(again);
        } else if (runs == "worseLater") {
            list.clear();
            add(finishedRecord(runId(1), QStringLiteral("Котов Лев"), QStringLiteral("kotov"), key,
                               Nine));
            add(finishedRecord(runId(2), QStringLiteral("Котов Лев"), QStringLiteral("kotov"), {},
                               Nine.addSecs(3600)));
        }
        judgeRuns(list, ClassTrust{});
        // The roster writes KOTOV in capitals, while the row is expected as kotov: logins are
        // matched without regard to case and written in small letters. Belova has no run, and a
        // pupil on the roster without a lesson gives no row.
        const std::optional<QList<RosterEntry>> rosterList =
            roster ? std::optional(QList<RosterEntry>{
                         {QStringLiteral("Котов Лев"), QStringLiteral("KOTOV")},
                         {QStringLiteral("Белова Ася"), QStringLiteral("belova")}})
                   : std::nullopt;
        const ClassMarks marks = classMarks(list, RunChoice(choice), rosterList);

        QStringList rows;
        for (const MarkRow &m : marks.rows)
            rows << QStringLiteral("%1=%2").arg(m.login).arg(m.mark);
        QCOMPARE(rows, moodle);
        QCOMPARE(marks.leftOut.size(), why.size());
        for (int i = 0; i < why.size(); ++i)
            QVERIFY2(marks.leftOut[i].why.contains(why[i]), qPrintable(marks.leftOut[i].why));

        // The file imports by Moodle's rules: every login known (the roster's, or the rows'
        // own where Moodle has such users), no row given to another pupil.
        const QByteArray csv = classCsv(marks);
        // Bytes that are not valid UTF-8 would be replaced on reading and come back different. The
        // byte order mark is ruled out separately on the raw bytes, as it would stick to the first
        // heading for a reader that does not strip it.
        QCOMPARE(QString::fromUtf8(csv).toUtf8(), csv); // valid UTF-8
        QVERIFY(!csv.startsWith("\xEF\xBB\xBF"));
        QSet<QString> users{QStringLiteral("kotov"), QStringLiteral("belova"),
                            QStringLiteral("@evil")};
        QHash<QString, double> graded;
        QCOMPARE(moodleImport(csv, users, &graded), QString());
        // As many grades as rows: none was skipped and no two fell to one pupil. The loop below
        // adds that each went to the right login with the right mark.
        QCOMPARE(graded.size(), marks.rows.size());
        for (const MarkRow &m : marks.rows)
            QCOMPARE(graded.value(m.login), double(m.mark));
        // With one pupil unknown to Moodle the import would stop: none is ever written.
        users.remove(QStringLiteral("kotov"));
        QVERIFY(!moodleImport(csv, users, &graded).isEmpty());
        // Logins are written as they are: never a quote before them.
        for (const QStringList &row : csvRows(csv).mid(1))
            QVERIFY2(!row.value(1).startsWith(QLatin1Char('\'')), qPrintable(row.value(1)));

        // The note beside the file names every run left out, with why.
        const QString note = QString::fromUtf8(classCsvNote(marks));
        for (const LeftOutRun &out : marks.leftOut) {
            QVERIFY(note.contains(out.run));
            QVERIFY(note.contains(out.why));
        }
    }

    void theMoodleFileAndItsNoteAreWrittenSideBySide()
    {
        QTemporaryDir folder;
        // These runs have not been through judgeRuns, so they carry an empty verdict, no time and
        // -1 for the owner. That is enough here: the first gets into the file, and the second is
        // left out for its missing login alone.
        QList<ClassRun> runs{
            ClassRun{finishedRecord(runId(1), QStringLiteral("Котов Лев"), QStringLiteral("kotov"),
                                    {}, Nine),
                     {},
                     -1,
                     {}},
            ClassRun{finishedRecord(runId(2), QStringLiteral("Яковлев Юрий"), QString(), {}, Nine),
                     {},
                     -1,
                     {}}};
        const QString path = folder.filePath(QStringLiteral("Оценки класса.csv"));
        // Saving returns the text of an error, so empty means that both files were written. The
        // name has Cyrillic letters and a space on purpose, and the note's name must be made from
        // it by adding to the base name and changing the ending.
        QVERIFY(saveClassCsv(classMarks(runs), path).isEmpty());
        QFile note(csvNotePath(path));
        QCOMPARE(QFileInfo(note).fileName(), QStringLiteral("Оценки класса — не вошли.txt"));
        QVERIFY(note.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(note.readAll());
        QVERIFY(text.contains(QStringLiteral("Яковлев Юрий")));
        QVERIFY(text.contains(QStringLiteral("нет логина")));
        QVERIFY(!text.contains(QStringLiteral("Котов")));
        QVERIFY(!text.contains(QStringLiteral("Не прочитано")));

        // A reading that left records unread says so in the note, with how many.
        ClassSnapshot partial;
        partial.runs = runs;
        partial.notRead = 7;
        QVERIFY(saveClassCsv(classMarks(partial, RunChoice::NewestFinished), path).isEmpty());
        // The note was opened before the second saving. An open QFile refuses to be opened again,
        // and the old handle need not lead to the new content, so it is closed and opened afresh.
        note.close();
        QVERIFY(note.open(QIODevice::ReadOnly));
        const QString partialText = QString::fromUtf8(note.readAll());
        QVERIFY2(partialText.contains(QStringLiteral("Не прочитано записей уроков: 7")),
                 qPrintable(partialText));
        QVERIFY(partialText.contains(QStringLiteral("Яковлев Юрий")));
    }

    void spreadsheetCellsStayText()
    {
        // A spreadsheet takes a cell beginning with =, + or - for a formula. The apostrophe in
        // front makes it text, even inside the quotes, and the quotes in the text are doubled. The
        // logins in the Moodle file go without the apostrophe, since there it would become part of
        // the name.
        QCOMPARE(csvCell(QStringLiteral("=HYPERLINK(\"x\")")),
                 QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\""));
        QCOMPARE(csvCell(QStringLiteral("-1")), QStringLiteral("\"'-1\""));
        QCOMPARE(csvCell(QStringLiteral("+7 900")), QStringLiteral("\"'+7 900\""));
        QCOMPARE(csvCell(QStringLiteral("Ок")), QStringLiteral("\"Ок\""));
    }

    void theChartAndThePictureCountTheClass()
    {
        PupilRecord a = sampleRecord(); // on step 5; help on 3; step 3 at attempt 3
        PupilRecord b = sampleRecord(QStringLiteral("00000000-0000-4000-8000-000000000002"));
        b.step = 2;
        // Clears all the sample's steps before step 1 is set again. b then stands on step 2
        // without a single attempt, and nothing of the sample's step 3 leaks into the averages.
        b.steps.fill(StepRecord{});
        b.steps[0] = StepRecord{1, false, 1, true};
        b.pattern.reset();
        const QList<ClassRun> runs{{a, {}}, {b, {}}};
        const auto steps = stepStats(runs);
        QCOMPARE(steps[0].pupils, 2);
        QCOMPARE(steps[0].averageAttempts, 1.0);
        // Only a has reached step 3, so the averages divide by one: three attempts and a help
        // share of 1.0. Dividing by both lessons would give 1.5 and 0.5. Nobody is on step 6,
        // index 5, and its count must be 0.
        QCOMPARE(steps[2].pupils, 1);
        QCOMPARE(steps[2].averageAttempts, 3.0);
        QCOMPARE(steps[2].helpShare, 1.0);
        QCOMPARE(steps[5].pupils, 0);

        const PatternStats pattern = patternStats(runs);
        QCOMPARE(pattern.checkedRuns, 1);
        QCOMPARE(pattern.keyLines.size(), 3); // the extra line is not the key's
        // The key lines keep the order in which the record lists them: right, wrong kind, missing.
        // That is why index 1 carries the wrong kind and index 2 the missed line.
        QCOMPARE(pattern.keyLines[1].wrongKind, 1);
        QCOMPARE(pattern.keyLines[2].missed, 1);
    }

    void thePatternCheckAsTheRecordKeepsIt()
    {
        using namespace pattern;
        // The key is taken as single steps in their normalised place, the form in which results
        // are expected back. At least four are demanded, although the test names the first three,
        // so that the key cannot shrink unnoticed.
        const QList<Step> key = normalise(boxKey().lines).steps;
        QVERIFY(key.size() > 3);
        // The pupil drew the pattern turned and moved: the record keeps the key's places.
        PatternCheck check;
        check.empty = false;
        check.placement = Placement{1, false, QPoint(3, 1)};
        // Takes a step from the key's place to where the pupil drew it. patternResult has to go
        // the opposite way, so both must agree on the direction in which the placement works.
        const auto placed = [&check](const Step &s, LineKind kind) {
            return Step{check.placement.place(s.a), check.placement.place(s.b), kind};
        };
        const LineKind other = key[2].kind == LineKind::Fold ? LineKind::Contour : LineKind::Fold;
        check.verdict = QStringLiteral("Развёртка начерчена с ошибками: 1 ошибка");
        check.score = 90;
        // Five marks go in and four lines are expected. Right, missing and wrong come back in the
        // key's place, and the wrong one with the key's kind, not the drawn one. The extra at 9,9
        // stays where it was drawn, and the one at -70 is left out.
        check.steps = {{placed(key[0], key[0].kind), StepMark::Right, false},
                       {placed(key[1], key[1].kind), StepMark::Missing, false},
                       {placed(key[2], other), StepMark::WrongKind, false}, // kind as drawn
                       {stepAt({9, 9}, StepDirection::Across), StepMark::Extra, false},
                       {stepAt({-70, 1}, StepDirection::Across), StepMark::Extra, true}};
        const PatternResult result = patternResult(check);
        QCOMPARE(result.verdict, check.verdict);
        QCOMPARE(result.score, 90);
        const auto line = [](const Step &s) { return Line{s.a, s.b, s.kind}; };
        const QList<CheckedLine> expected = {
            {line(key[0]), LineResult::Right},
            {line(key[1]), LineResult::Missing},
            {line(key[2]), LineResult::WrongKind},
            {{{9, 9}, {10, 9}, pattern::LineKind::Contour}, LineResult::Extra}};
        QCOMPARE(result.lines, expected);

        // An empty board: every step of the key missing.
        const PatternResult empty = patternResult(checkPattern(QList<Line>{}));
        // The drawing had no lines, yet the result has as many as the key. A record with this
        // longest list of missing lines must still be accepted by the parser, which the end of the
        // test tries.
        QCOMPARE(empty.lines.size(), key.size());
        for (const CheckedLine &checked : empty.lines)
            QCOMPARE(checked.result, LineResult::Missing);
        PupilRecord r = sampleRecord();
        r.pattern = empty;
        QVERIFY(parseRecord(recordToJson(r)).record);
    }

    void theClassPdf()
    {
        // Sixty pupils on step 5 after three tries at step 3: forty said "ДНО" twice, twenty
        // "ПОЛКА" then "ДНО".
        QList<ClassRun> runs;
        for (int i = 0; i < 60; ++i) {
            // Every run gets an id of its own, while the rest of the sample is shared. So all
            // sixty stand on step 5 and have the same pattern faults, which gives the 100% in the
            // lines expected below.
            PupilRecord r = sampleRecord(QUuid::createUuid().toString(QUuid::WithoutBraces));
            r.pupil = QStringLiteral("Ученик %1").arg(i, 2, 10, QLatin1Char('0'));
            r.login = QStringLiteral("pupil%1").arg(i);
            r.steps[2].wrongAnswers =
                i < 40 ? QStringList{QStringLiteral("ДНО"), QStringLiteral("ДНО")}
                       : QStringList{QStringLiteral("ПОЛКА"), QStringLiteral("ДНО")};
            runs << ClassRun{r, QDateTime::currentDateTime()};
        }
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("class.pdf"));
        const QByteArray pdf =
            classPdf(ClassSnapshot{runs, {}, {}}, QStringLiteral("/mnt/class/7b"),
                     QDateTime::currentDateTime());
        // The count below looks for "/Page" with a blank or line end behind it, because a PDF also
        // has a "/Pages" entry for its tree of pages, which must not be counted.
        QVERIFY(pdf.startsWith("%PDF-"));
        // The page of what went wrong, then sixty rows on two pages of table.
        QCOMPARE(
            pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
        QVERIFY(writeBytes(path, pdf));
        // Takes the text of the first page alone, where the summary of mistakes stands. Line
        // breaks and runs of blanks are made into single spaces, so that a sentence broken across
        // two lines is still found.
        const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                                       {QStringLiteral("-f"), QStringLiteral("1"),
                                                        QStringLiteral("-l"), QStringLiteral("1"),
                                                        path, QStringLiteral("-")}))
                                 .simplified();
        if (text.isEmpty()) QSKIP("pdftotext did not run (poppler-utils)");
        // Answers are counted by pupil, not by try: the forty who wrote ДНО twice count once each,
        // and with the other twenty that makes 60 of 60. ПОЛКА comes to 20 of 60, 33%. The pattern
        // lines come from the sample: the fold from 2,5 to 3,5 reads as row 5, columns 2 to 3.
        for (const QString &said :
             {QStringLiteral("Шаг 3: дошли 60, ошибались 60"),
              QStringLiteral("«ДНО» — 60 из 60 (100%)"), QStringLiteral("«ПОЛКА» — 20 из 60 (33%)"),
              QStringLiteral("Чаще всего ошибались:"),
              QStringLiteral(
                  "линия сгиба в строке 5, столбцы 2–3: 100% (пропущена 0, не того вида 60)"),
              QStringLiteral(
                  "контур в строке 4, столбцы 4–5: 100% (пропущена 60, не того вида 0)")})
            QVERIFY2(text.contains(said),
                     qPrintable(said + QStringLiteral(" not in: …") + text.right(400)));
        // Step 5, in progress, had a wrong try whose text no record holds: it is said so, and
        // no answer is made up for it.
        QVERIFY(text.contains(
            QStringLiteral("Шаг 5: дошли 60, ошибались 60 тексты ответов не записаны")));
        QVERIFY(!text.contains(QStringLiteral("«1")));
    }
};

int main(int argc, char *argv[])
{
    // The switches are looked at before Qt's test runner sees the arguments, which would not know
    // them. A child returns from here and so does not run the tests again.
    if (argc == 6 && qstrcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    // The group is changed before the user. Once the user id is given up, the process no longer
    // has the right to change its group, and the other order would leave it in root's.
    if (argc == 3 && qstrcmp(argv[1], "--write-as-nobody") == 0) {
        // A pupil of umask 077 writing into a drop box they may enter and write, not read.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
        umask(077);
        const FileWrite written =
            writeFileAtomically(QString::fromLocal8Bit(argv[2]), recordFileName(runId(7)), "{}");
        std::printf("%s\n", written.ok() ? "ok" : qPrintable(written.reason()));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--scan-as-nobody") == 0) {
        // The teacher's reading from an account that owns none of the records.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
        ClassFolderReader reader(QString::fromLocal8Bit(argv[2]));
        const ClassSnapshot snapshot = reader.scan();
        // The parent compares this line as a whole, so its wording and order are part of the
        // agreement between the two processes.
        std::printf("runs=%d unreadable=%d\n", int(snapshot.runs.size()),
                    unreadableRecords(snapshot));
        return 0;
    }
    // A QGuiApplication rather than the plain core one, although no window opens: the class PDF
    // contains text, and Qt's fonts need it. The children above do without.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("test"));
    TestClassRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classRecord.moc"
