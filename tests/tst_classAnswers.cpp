// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// What the teacher's window says of the class without a window: the answers as the record
// keeps them, the wrong answers of a step ranked, the chart's counts, who needs help and
// why, the numbers of the pattern's map.

#include "classroom/classAnswers.h"
#include "classroom/classLesson.h"
#include "classroom/classTableModel.h"
#include "pages/answerText.h"
#include "tests/testSupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Builds lesson runs in memory and checks what the classroom code computes from them: ranked
// answers, step counts, help reasons, table rows and pattern shares. Two helpers, runOn and
// passedAfter, make the runs, and the tests hand lists of them to the functions under test. Slots
// ending in _data supply rows to the slot of the same name without that ending. Times are counted
// back from one fixed moment, which is passed to pupilRows as the present, so idle minutes do not
// depend on the clock. The settings and lesson tests also write to temporary folders.
const QDateTime Now(QDate(2026, 12, 16), QTime(10, 0));

// A run on `step` (ResultsStep: finished) with `attempts` on it; earlier question steps
// passed at the first try.
ClassRun runOn(const QString &pupil, int step, int attempts = 1, const QStringList &wrong = {},
               int idleMinutes = 0)
{
    // Counts up across calls, so each run gets its own id and starts one second after the run made
    // before it. Tests that need a newest run rely on the order in which they make them.
    static int n = 0;
    ClassRun run;
    PupilRecord &r = run.record;
    // The counter is padded to twelve digits to fill the last group of a UUID. It is raised here,
    // before the start time below uses it.
    r.run = QStringLiteral("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
    r.pupil = pupil;
    // Runs made with the same name share a login, so they count as one pupil's runs.
    r.login = pupil.toLower();
    r.started = Now.addSecs(-3600 + n);
    r.step = step;
    // Steps are numbered from 1 and the array from 0. The second condition stops a finished run at
    // the last real step.
    for (int s = 1; s < step && s <= StepCount; ++s)
        r.steps[size_t(s - 1)] = StepRecord{asksQuestion(s) ? 1 : 0, false, 10, true};
    // A finished run has no step in progress, so there is no current entry to fill in.
    if (step <= StepCount) {
        StepRecord &current = r.steps[size_t(step - 1)];
        // The try in progress is counted too: 4 attempts on an open step mean 3 wrong answers. A
        // step that asks no question keeps 0, whatever the caller passed.
        current.attempts = asksQuestion(step) ? attempts : 0;
        current.wrongAnswers = wrong;
    }
    // Idle time is measured from this moment, not from the start of the run.
    run.changed = Now.addSecs(-60 * idleMinutes);
    return run;
}

// A run that passed `step` after the wrong answers `wrong`, now on the next step.
ClassRun passedAfter(const QString &pupil, int step, const QStringList &wrong)
{
    // Starting one step further on makes runOn fill in `step` as passed at the first try; the
    // lines below then replace its attempts and answers.
    ClassRun run = runOn(pupil, step + 1);
    StepRecord &s = run.record.steps[size_t(step - 1)];
    // The passing try comes on top of the wrong ones, so two wrong answers give 3 attempts.
    s.attempts = int(wrong.size()) + 1;
    s.wrongAnswers = wrong;
    return run;
}

} // namespace

// Qt Test calls each private slot as a test of its own, and runs a slot once per row where a _data
// slot exists. The tests share no members; each builds its own runs.
class TestClassAnswers : public QObject
{
    Q_OBJECT

private slots:
    void theAnswersReadBackAndOldRecordsStillRead()
    {
        // The degree sign and the dash are there to show that text outside ASCII survives the trip
        // through JSON. Step 5 is entry 4 of the array below.
        ClassRun run = passedAfter(QStringLiteral("Петров"), 5, {QStringLiteral("1: 30°; 2: —")});
        run.record.revision = 3;
        run.record.updated = run.record.started;
        run.record.checks = {{12.5, 40, 6, 2, 1}, {80, 100, 0, 0, 0}};
        const QByteArray json = recordToJson(run.record);
        const RecordParse parse = parseRecord(json);
        QVERIFY2(parse.record, qPrintable(parse.error));
        QCOMPARE(parse.record->steps[4].wrongAnswers, QStringList{QStringLiteral("1: 30°; 2: —")});
        QCOMPARE(parse.record->checks, run.record.checks);

        // A record of the first schema: no answers, read as before.
        QByteArray old = json;
        // The edits work on the JSON bytes, so they match only while the writer puts no spaces
        // around colons and commas and keeps these key names.
        old.replace("\"schema\":2", "\"schema\":1");
        old.replace(",\"wrong\":[\"1: 30°; 2: —\"]", "");
        QVERIFY(old != json);
        const RecordParse oldParse = parseRecord(old);
        QVERIFY2(oldParse.record, qPrintable(oldParse.error));
        QVERIFY(oldParse.record->steps[4].wrongAnswers.isEmpty());
        // The checks are still in the edited JSON, since only the answers were cut out. They must
        // come back empty because the schema number says 1.
        QVERIFY(oldParse.record->checks.isEmpty());
        // One wrong answer and the passing try: the count stays although the text is gone.
        QCOMPARE(oldParse.record->steps[4].attempts, 2);

        // Of the second schema, an answer that is not a text is refused.
        QByteArray bad = json;
        bad.replace("\"wrong\":[\"1: 30°; 2: —\"]", "\"wrong\":[3]");
        // Makes sure the edit took hold; otherwise the next check would be made on the unchanged
        // record.
        QVERIFY(bad != json);
        // One bad entry refuses the whole record; it is not dropped by itself.
        QVERIFY(!parseRecord(bad).record);
    }

    void theWrongAnswersOfAStepAreRanked_data()
    {
        QTest::addColumn<QList<ClassRun>>("runs");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("reached");
        QTest::addColumn<int>("wrongPupils");

        // Глеб passed step 5 at the first try, yet he belongs to those who reached it. That makes
        // the share 2 of 4, or 50%, and not 2 of 3.
        QTest::addRow("one answer, two pupils; one other")
            << QList<ClassRun>{passedAfter(QStringLiteral("Анна"), 5, {QStringLiteral("2")}),
                               passedAfter(QStringLiteral("Борис"), 5, {QStringLiteral("2")}),
                               passedAfter(QStringLiteral("Вера"), 5, {QStringLiteral("3")}),
                               runOn(QStringLiteral("Глеб"), 6)}
            << QStringList{QStringLiteral("«2» — 2 из 4 (50%): Анна, Борис"),
                           QStringLiteral("«3» — 1 из 4 (25%): Вера")}
            << 4 << 3;
        // A pupil giving the same answer twice, or in two runs, counts once.
        QTest::addRow("a pupil counts once")
            << QList<ClassRun>{passedAfter(QStringLiteral("Анна"), 5,
                                           {QStringLiteral("3"), QStringLiteral("3")}),
                               passedAfter(QStringLiteral("Анна"), 5, {QStringLiteral("3")}),
                               passedAfter(QStringLiteral("Борис"), 5, {QStringLiteral("2")}),
                               passedAfter(QStringLiteral("Вера"), 5, {QStringLiteral("2")})}
            << QStringList{QStringLiteral("«2» — 2 из 3 (67%): Борис, Вера"),
                           QStringLiteral("«3» — 1 из 3 (33%): Анна")}
            << 3 << 3;
        // The same number of pupils: the answer given more often first.
        QTest::addRow("ties by times given")
            << QList<ClassRun>{passedAfter(QStringLiteral("Анна"), 5,
                                           {QStringLiteral("1"), QStringLiteral("4")}),
                               passedAfter(QStringLiteral("Борис"), 5,
                                           {QStringLiteral("4"), QStringLiteral("4")})}
            << QStringList{QStringLiteral("«4» — 2 из 2 (100%): Анна, Борис"),
                           QStringLiteral("«1» — 1 из 2 (50%): Анна")}
            << 2 << 2;
        // A pupil stuck on the step counts; one not there yet does not.
        QTest::addRow("stuck counts, not reached does not")
            << QList<ClassRun>{runOn(QStringLiteral("Анна"), 5, 3,
                                     {QStringLiteral("ДНО"), QStringLiteral("ГОЛЕНЬ")}),
                               runOn(QStringLiteral("Борис"), 4), runOn(QStringLiteral("Вера"), 5)}
            << QStringList{QStringLiteral("«ГОЛЕНЬ» — 1 из 2 (50%): Анна"),
                           QStringLiteral("«ДНО» — 1 из 2 (50%): Анна")}
            << 2 << 1;
        // An old record counts its wrong tries, with no text to rank.
        QTest::addRow("no texts kept")
            << QList<ClassRun>{runOn(QStringLiteral("Анна"), 5, 3)} << QStringList{} << 1 << 1;
    }

    void theWrongAnswersOfAStepAreRanked()
    {
        QFETCH(QList<ClassRun>, runs);
        QFETCH(QStringList, lines);
        QFETCH(int, reached);
        QFETCH(int, wrongPupils);
        const StepAnswers answers = stepAnswers(runs, 5);
        // The limit of 10 is above the number of different answers in each row, so nothing is cut
        // off. In the stuck row both answers have one pupil and were given once; «ГОЛЕНЬ» is
        // expected first although it was given second.
        QCOMPARE(stepAnswerLines(answers, 10), lines);
        // Pupils are counted, not runs: the four runs of the row where Анна appears twice give 3.
        QCOMPARE(answers.reached, reached);
        // This does not depend on the texts: the last row has 3 attempts and no text kept, and
        // still counts one pupil.
        QCOMPARE(answers.wrongPupils, wrongPupils);
        // Nothing of step 5 is said of another step.
        QVERIFY(stepAnswerLines(stepAnswers(runs, 6), 10).isEmpty());
    }

    void theChartCountsEveryRunThatReachedAStep_data()
    {
        QTest::addColumn<QList<ClassRun>>("runs");
        QTest::addColumn<int>("reached");
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("onStep");
        QTest::addColumn<double>("averageAttempts");

        // Being on step 4 means step 3 is behind the pupil, with the single attempt runOn gives to
        // earlier question steps.
        QTest::addRow("passed at once")
            << QList<ClassRun>{runOn(QStringLiteral("А"), 4)} << 1 << 1 << 0 << 1.0;
        // Five attempts of a pupil still on the step are counted, not left out.
        QTest::addRow("stuck with five attempts, one passed at once")
            << QList<ClassRun>{runOn(QStringLiteral("А"), 3, 5), runOn(QStringLiteral("Б"), 4)} << 2
            << 1 << 1 << 3.0;
        // With nobody on the step or past it the average is 0, not a division by zero.
        QTest::addRow("not reached")
            << QList<ClassRun>{runOn(QStringLiteral("А"), 2, 2), runOn(QStringLiteral("Б"), 1)} << 0
            << 0 << 0 << 0.0;
        // The finished run took 1 attempt and the one still on the step has 2, so the average is 3
        // / 2 = 1.5.
        QTest::addRow("finished, on it, not reached")
            << QList<ClassRun>{runOn(QStringLiteral("А"), ResultsStep),
                               runOn(QStringLiteral("Б"), 3, 2), runOn(QStringLiteral("В"), 2)}
            << 2 << 1 << 1 << 1.5;
    }

    void theChartCountsEveryRunThatReachedAStep()
    {
        QFETCH(QList<ClassRun>, runs);
        QFETCH(int, reached);
        QFETCH(int, passed);
        QFETCH(int, onStep);
        QFETCH(double, averageAttempts);
        // Index 2 is step 3, the step the rows are written for. In each row the number reached is
        // the sum of those who passed and those still on it.
        const StepStats step3 = stepStats(runs)[2];
        QCOMPARE(step3.pupils, reached);
        QCOMPARE(step3.passed, passed);
        QCOMPARE(step3.onStep, onStep);
        QCOMPARE(step3.averageAttempts, averageAttempts);
    }

    void whoNeedsHelpAndWhy_data()
    {
        QTest::addColumn<ClassRun>("run");
        QTest::addColumn<HelpThresholds>("thresholds");
        QTest::addColumn<QStringList>("reasons");

        const HelpThresholds usual;
        QTest::addRow("working") << runOn(QStringLiteral("А"), 5, 2) << usual << QStringList{};
        // 4 attempts less the open one make 3 wrong answers, which is enough: the threshold itself
        // already counts. The rows also cover the Russian plural forms for 1, 3, 5 and 11.
        QTest::addRow("three wrong answers")
            << runOn(QStringLiteral("А"), 5, 4) << usual
            << QStringList{QStringLiteral("3 неверных ответа на шаге 5")};
        QTest::addRow("five wrong answers")
            << runOn(QStringLiteral("А"), 2, 6) << usual
            << QStringList{QStringLiteral("5 неверных ответов на шаге 2")};
        QTest::addRow("one, with the threshold at one")
            << runOn(QStringLiteral("А"), 5, 2) << HelpThresholds{1, 5}
            << QStringList{QStringLiteral("1 неверный ответ на шаге 5")};
        QTest::addRow("idle six minutes") << runOn(QStringLiteral("А"), 7, 0, {}, 6) << usual
                                          << QStringList{QStringLiteral("нет действий 6 мин")};
        // The same run as in the row above; only the limit of 10 minutes keeps it off the list.
        QTest::addRow("idle under the threshold")
            << runOn(QStringLiteral("А"), 7, 0, {}, 6) << HelpThresholds{3, 10} << QStringList{};
        // 12 attempts give 11 wrong answers, and 11 takes the form «ответов», unlike 1. The wrong
        // answers are named before the idle time.
        QTest::addRow("both") << runOn(QStringLiteral("А"), 6, 12, {}, 21) << usual
                              << QStringList{QStringLiteral("11 неверных ответов на шаге 6"),
                                             QStringLiteral("нет действий 21 мин")};
        // A finished pupil has nothing left to do, so 40 idle minutes are no reason for help.
        QTest::addRow("finished long ago")
            << runOn(QStringLiteral("А"), ResultsStep, 0, {}, 40) << usual << QStringList{};
    }

    void whoNeedsHelpAndWhy()
    {
        QFETCH(ClassRun, run);
        QFETCH(HelpThresholds, thresholds);
        QFETCH(QStringList, reasons);
        const QList<PupilRow> rows = pupilRows({run}, Now, thresholds);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].reasons, reasons);
        QCOMPARE(rows[0].needsHelp(), !reasons.isEmpty());
        // The state text is compared only where there are reasons; what it says for a pupil
        // without any is left open here.
        if (!reasons.isEmpty()) QCOMPARE(rows[0].stateText, reasons.join(QStringLiteral("; ")));
    }

    void onePupilOneRowWithTheirRunsBehindIt()
    {
        // Made before `again`, so it starts a second earlier and is the older of Анна's two runs.
        ClassRun first = runOn(QStringLiteral("Анна"), ResultsStep);
        ClassRun again = runOn(QStringLiteral("Анна"), 3, 4);
        // The two logins differ in case and in surrounding spaces, and must still be taken as one
        // pupil.
        again.record.login = QStringLiteral(" ANNA ");
        first.record.login = QStringLiteral("anna");
        const ClassRun other = runOn(QStringLiteral("Борис"), 2);
        const QList<PupilRow> rows = pupilRows({first, other, again}, Now);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].pupil, QStringLiteral("Анна"));
        // The newest run comes first, although it was passed in last.
        QCOMPARE(rows[0].runs, (QStringList{again.record.run, first.record.run}));
        QCOMPARE(rows[0].step, 3); // the newest run is shown
        QCOMPARE(rows[0].reasons, QStringList{QStringLiteral("3 неверных ответа на шаге 3")});
        // With more than one run the state text carries their number after the reasons.
        QVERIFY(rows[0].stateText.endsWith(QStringLiteral("уроков: 2")));
        QCOMPARE(rows[1].runs, QStringList{other.record.run});
        // Анна has a reason for help and Борис has none, so she must rank higher.
        QVERIFY(rows[0].urgency() > rows[1].urgency());
    }

    void theMapsNumbers()
    {
        using pattern::LineKind;
        PatternStats stats;
        // The divisor of the shares. The three counts of each key line below add up to it, as in 4
        // + 0 + 6.
        stats.checkedRuns = 10;
        // A fold line of two unit steps missed by 4 of 10, a contour step drawn wrong by 1, a
        // right one; the key's lines listed as the record has them.
        stats.keyLines = {{{{5, 3}, {5, 4}, LineKind::Fold}, 4, 0, 6},
                          {{{5, 4}, {5, 5}, LineKind::Fold}, 4, 0, 6},
                          {{{1, 1}, {2, 1}, LineKind::Contour}, 0, 1, 9},
                          {{{2, 1}, {3, 1}, LineKind::Contour}, 0, 0, 10}};
        // Missed and wrong-kind drawings together, over the checked runs: (4 + 0) / 10.
        QCOMPARE(troubleShare(stats.keyLines[0], stats.checkedRuns), 0.4);
        const QList<KeyLineStats> troubled = troubledLines(stats);
        // Four key lines become two: the fold steps meet at (5, 4) with the same kind and counts
        // and are joined, and the contour step without errors is left out.
        QCOMPARE(troubled.size(), 2);
        QCOMPARE(troubled[0].line.from, QPoint(5, 3));
        QCOMPARE(troubled[0].line.to, QPoint(5, 5));
        QCOMPARE(
            mostMissedLines(stats, 5),
            (QStringList{QStringLiteral("линия сгиба в столбце 5, строки 3–5: 40% (пропущена 4, не "
                                        "того вида 0)"),
                         QStringLiteral("контур в строке 1, столбцы 1–2: 10% (пропущена 0, не того "
                                        "вида 1)")}));
        // The limit applies after joining, so one entry is the whole fold line and not one unit
        // step of it.
        QCOMPARE(mostMissedLines(stats, 1).size(), 1);
        // Nothing checked: no share, no line.
        QCOMPARE(troubleShare(stats.keyLines[0], 0), 0.0);
        // No checked runs and no key lines give an empty list.
        QVERIFY(mostMissedLines(PatternStats{}, 5).isEmpty());
    }

    void theHardestStepsAreThoseWithMostWrongAnswers()
    {
        // Everyone here reached step 2 except В, and only А reached step 5. The averages are
        // therefore 3 / 1 and 1 / 2, which puts step 5 first.
        const QList<ClassRun> runs{passedAfter(QStringLiteral("А"), 5, {"1", "2", "3"}),
                                   passedAfter(QStringLiteral("Б"), 2, {"1"}),
                                   runOn(QStringLiteral("В"), 1)};
        // Step 5: 3 wrong of 1 pupil; step 2: 1 of 2.
        QCOMPARE(hardestSteps(runs, 5), (QList<int>{5, 2}));
        QCOMPARE(hardestSteps(runs, 1), QList<int>{5});
    }

    // The thresholds are the teacher's settings; a locked machine's file alone counts.
    void theThresholdsAreSettings_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<HelpThresholds>("thresholds");
        QTest::addRow("none") << QByteArray() << QByteArray() << HelpThresholds{3, 5};
        QTest::addRow("the user's")
            << QByteArray() << QByteArray("[class]\nstuckWrongAnswers=2\nidleMinutes=10\n")
            << HelpThresholds{2, 10};
        // Each key is settled by itself: the user's file gives only the idle minutes, so the 4
        // wrong answers still come from the machine's.
        QTest::addRow("the machine's, the user's wins")
            << QByteArray("[class]\nstuckWrongAnswers=4\nidleMinutes=7\n")
            << QByteArray("[class]\nidleMinutes=9\n") << HelpThresholds{4, 9};
        // The machine's file does not set the wrong answers. The built-in 3 is used then, not the
        // user's 9.
        QTest::addRow("locked: the machine's only")
            << QByteArray("[class]\nlocked=true\nidleMinutes=7\n")
            << QByteArray("[class]\nstuckWrongAnswers=9\nidleMinutes=9\n") << HelpThresholds{3, 7};
        // Each bad value falls back to its own default: 0 to 3, and the word to 5.
        QTest::addRow("out of range or not a number")
            << QByteArray() << QByteArray("[class]\nstuckWrongAnswers=0\nidleMinutes=lots\n")
            << HelpThresholds{3, 5};
    }

    void theThresholdsAreSettings()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, user);
        QFETCH(HelpThresholds, thresholds);
        QTemporaryDir space;
        // Reports whether the bytes were all written. The file is closed when the lambda returns,
        // so its content is on disk before the settings are read. Empty input still makes an empty
        // file and counts as success.
        const auto write = [&space](const QString &where, const QByteArray &bytes) {
            QDir().mkpath(space.filePath(where + QStringLiteral("/tarvelo")));
            QFile file(space.filePath(where + QStringLiteral("/tarvelo/tarvelo.conf")));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("etc"), machine));
        QVERIFY(write(QStringLiteral("home"), user));
        // Has to come after both files are written and before the thresholds are asked for.
        useSettingsUnder(space.path());
        QCOMPARE(configuredHelpThresholds(), thresholds);
    }

    // The table's model changes only what changed, and takes a large class in parts.
    void theTableChangesOnlyWhatChanged()
    {
        QList<ClassRun> runs;
        for (int i = 0; i < 5; ++i)
            runs << runOn(QStringLiteral("Ученик %1").arg(i), 2 + i);
        QList<PupilRow> rows = pupilRows(runs, Now);
        ClassTableModel model;
        // The spies are attached before the first rows go in, so their counts cover the whole life
        // of the model.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The last argument limits how many rows one call adds: 5 rows with a limit of 2 leave 3
        // pending, then 1, then none. The caller repeats the call with the same rows until nothing
        // is pending.
        QCOMPARE(model.setRows(rows, nullptr, 2).pending, 3);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.setRows(rows, nullptr, 2).pending, 1);
        QCOMPARE(model.setRows(rows, nullptr, 2).inserted, 1);
        QCOMPARE(model.rowCount(), 5);
        // One signal for each batch of 2, 2 and 1 rows, not one for each row.
        QCOMPARE(inserted.size(), 3);

        // Nothing new: nothing told.
        const ClassTableModel::Update same = model.setRows(rows);
        QCOMPARE(same.changed + same.inserted + same.removed, 0);
        QCOMPARE(changed.size(), 0);

        // One pupil moves on: their row alone; told only when named as changed, if names are
        // given.
        runs[3] = runOn(QStringLiteral("Ученик 3"), 9);
        // runOn gave a new id; putting the old one back makes this the same run moved on, not a
        // second lesson.
        runs[3].record.run = rows[3].runs.front();
        rows = pupilRows(runs, Now);
        const QSet<QString> none;
        // The row does differ now, but an empty set names nobody, so the difference is not picked
        // up. A null pointer, as above, would have the rows compared.
        QCOMPARE(model.setRows(rows, &none).changed, 0);
        const QSet<QString> third{rows[3].key};
        // The same pupils, each one's place given: only the named row is looked at.
        QHash<QString, qsizetype> places;
        // The places are positions in the new list, keyed like the names in the set.
        for (qsizetype i = 0; i < rows.size(); ++i)
            places.insert(rows[i].key, i);
        QCOMPARE(model.setRows(rows, &none, 0, &places).changed, 0);
        QCOMPARE(model.setRows(rows, &third, 0, &places).changed, 1);
        QCOMPARE(model.setRows(rows, &third).changed, 0); // already so
        // Of the last four calls only one told anything.
        QCOMPARE(changed.size(), 1);
        // The signal's first two arguments are the top left and bottom right cells; both in row 3
        // means that no other row was announced.
        QCOMPARE(changed[0][0].toModelIndex().row(), 3);
        QCOMPARE(changed[0][1].toModelIndex().row(), 3);
        QCOMPARE(model.index(3, ClassTableModel::Step).data().toString(), QStringLiteral("9"));

        // A pupil gone: their row removed, the others keep theirs.
        rows.removeAt(1);
        QCOMPARE(model.setRows(rows).removed, 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), 4);
        // The pupil from row 3 has moved up to row 2 and still shows step 9.
        QCOMPARE(model.index(2, ClassTableModel::Step).data().toString(), QStringLiteral("9"));
    }

    // The lesson keeps each wrong answer's text and each check of the board with its errors.
    void theLessonKeepsTheAnswersAndTheChecks()
    {
        QTemporaryDir space;
        ClassLesson lesson(space.filePath(QStringLiteral("7b")),
                           space.filePath(QStringLiteral("outbox")));
        lesson.start({QStringLiteral("Орлова Вера"), QString()});
        lesson.wrongAnswer(1, 2, QStringLiteral("1: 2; 2: 1; 3: —"));
        // Spaces at the ends are dropped and the tab becomes a single space, so the same answer
        // typed differently is kept as the same text.
        lesson.wrongAnswer(1, 3, QStringLiteral("  1: 2;\t2: 1; 3: 3 "));
        lesson.wrongAnswer(2, 2, QStringLiteral("not the step in progress"));
        using pattern::LineKind;
        // Two missing, one of the wrong kind, one extra and one right: the numbers differ enough
        // to tell missing lines from the other errors, and the right one must not be counted.
        const PatternResult check{QStringLiteral("есть ошибки"),
                                  40,
                                  {{{{1, 1}, {2, 1}, LineKind::Contour}, LineResult::Missing},
                                   {{{2, 1}, {3, 1}, LineKind::Contour}, LineResult::Missing},
                                   {{{1, 2}, {2, 2}, LineKind::Fold}, LineResult::WrongKind},
                                   {{{5, 5}, {6, 5}, LineKind::Contour}, LineResult::Extra},
                                   {{{1, 3}, {2, 3}, LineKind::Contour}, LineResult::Right}}};
        lesson.patternChecked(1, check); // not yet on the board: nothing kept
        QCOMPARE(
            lesson.record().steps[0].wrongAnswers,
            (QStringList{QStringLiteral("1: 2; 2: 1; 3: —"), QStringLiteral("1: 2; 2: 1; 3: 3")}));
        // Two wrong answers were taken, and the next try is already counted.
        QCOMPARE(lesson.record().steps[0].attempts, 3);
        QVERIFY(lesson.record().steps[1].wrongAnswers.isEmpty());
        QVERIFY(lesson.record().checks.isEmpty());
        // Stops before the last step, which leaves the board as the step in progress; only now are
        // its checks kept.
        for (int step = FirstStep; step < LastStep; ++step)
            lesson.stepPassed(step);
        lesson.patternChecked(1, check);
        // A check without a result raises the attempts to 2 but adds no entry, so one check is
        // kept below.
        lesson.patternChecked(2, std::nullopt);
        QCOMPARE(lesson.record().checks.size(), 1);
        const PatternCheckRecord &kept = lesson.record().checks.front();
        QCOMPARE(kept.score, 40);
        QCOMPARE(kept.missing, 2);
        QCOMPARE(kept.wrongKind, 1);
        QCOMPARE(kept.extra, 1);
        QCOMPARE(lesson.record().steps[size_t(LastStep - 1)].attempts, 2);
        // The lesson's files are written in the temporary folder, so the writer has to finish
        // before that folder is removed at the end of the test.
        QVERIFY(lesson.writer()->waitIdle(10000));
        // Goes through JSON in memory; the files written to the folder are not read back.
        const RecordParse parse = parseRecord(recordToJson(lesson.record()));
        QVERIFY2(parse.record, qPrintable(parse.error));
        QCOMPARE(parse.record->checks, lesson.record().checks);
        QCOMPARE(parse.record->steps[0].wrongAnswers, lesson.record().steps[0].wrongAnswers);
    }

    void theAnswerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The functions are called while the rows are built; the test itself only compares the
        // resulting text. A choice of 0 means none was made and gives a dash.
        QTest::addRow("a choice") << answerText::chosen(2) << "2";
        QTest::addRow("no choice") << answerText::chosen(0) << "—";
        // Questions are numbered from 1, and an unanswered one keeps its place with a dash.
        QTest::addRow("questions") << answerText::questions({2, 1, 0}) << "1: 2; 2: 1; 3: —";
        // Ticks are put in rising order, so the same set ticked in another order gives the same
        // text and is ranked as one answer.
        QTest::addRow("ticks, in order") << answerText::ticked({3, 1}) << "1, 3";
        QTest::addRow("no ticks") << answerText::ticked({}) << "—";
        QTest::addRow("lists") << answerText::lists({QStringLiteral("30°"), QString()})
                               << "1: 30°; 2: —";
        QTest::addRow("letters") << answerText::letters(
                                        {QStringLiteral("ГОЛЕНЬ"), QStringLiteral("Д_О")})
                                 << "ГОЛЕНЬ, Д_О";
    }

    void theAnswerTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

// The tests need no window, so this main runs without a GUI application. The class is declared in
// a .cpp file, which is why its moc output has to be included below.
QTEST_GUILESS_MAIN(TestClassAnswers)
#include "tst_classAnswers.moc"
