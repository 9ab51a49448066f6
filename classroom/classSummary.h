// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"

#include <array>
#include <functional>
#include <optional>

// What the teacher sees of the class, worked out from the records alone: the rows of the
// table, the lesson's mark, the figures of the chart and of the pattern picture, the CSV.

// The mark's terms, after Moodle's "interactive with multiple tries": a question step
// passed at the first attempt earns its whole part; each further attempt loses
// WrongAttemptPenalty of it and help HelpPenalty, never below nothing; a step not passed
// earns nothing. The pattern check's score (0 to 100) is one more part (patternCredit), less
// WrongAttemptPenalty of a part for every check of the drawing after the first (the board's
// attempts), never below nothing. The mark is the sum of the parts over their number, times
// 100, rounded. The one place the mark is worked out: everything that shows or exports a
// mark calls lessonMark.
inline constexpr double WrongAttemptPenalty = 0.25;
inline constexpr double HelpPenalty = 0.25;
inline constexpr int MarkParts = int(QuestionSteps.size()) + 1;
double stepCredit(const StepRecord &step);
// The pattern's part, 0 to 1, from its score as checked again and the board's checks;
// nothing when it was not checked.
double patternCredit(const PupilRecord &record, std::optional<int> score);
// The mark of `record` with the pattern's score `patternScore` as the teacher's side found
// it by checking the drawing again (never the score the record claims).
int lessonMark(const PupilRecord &record, std::optional<int> patternScore);

// What the record's content bears out: the pattern's score by checking its drawing again,
// and every stored result that does not agree with the rest (step by step: a step before
// the one in progress passed, with an attempt on a question step; the step in progress not
// passed; nothing on the steps not reached; the stored check of the pattern the check of
// its drawing).
// (ContentCheck: classFolder.h, as a run carries it.)
ContentCheck checkRecordContent(const PupilRecord &record);

// The content checks of a folder's records, kept from one reading to the next and done again
// only for a record that changed. Used on the reading's own thread, one reading at a time:
// checking 10,000 drawings again takes seconds, which no GUI thread may wait.
struct ContentChecks {
    QHash<QString, std::pair<PupilRecord, ContentCheck>> checked; // run -> record, its check
};
// Fills every run's `content`.
void checkContents(QList<ClassRun> &runs, ContentChecks &checks);

// Who may have written a record: where pupils have accounts of their own, a record's file
// is expected to be owned by the account its login names.
struct ClassTrust {
    AccountSettings accounts;
    QHash<QString, QString> accepted; // run -> fingerprint the teacher accepted
    // The account of a file's owner; by default the system's account database.
    std::function<QString(qint64 uid)> accountOf = accountName;
};
ClassTrust configuredTrust();

// What the window keeps from one reading of the folder to the next: the owner each run's
// file first had, so that a record whose file changes hands between revisions is caught.
struct RunHistory {
    QHash<QString, qint64> runOwner; // run -> the owner its file first had
};

// Fills every run's verdict (with its content check, when checkContents has not made it): the
// mark from its content, and why it is not trusted: results
// that disagree with the content; a file owned by another account than its pupil's earlier
// records, than the same run's file before (history), or, with own accounts, than the
// account its login names. A doubtful run counts only once the teacher has accepted this
// very content.
void judgeRuns(QList<ClassRun> &runs, const ClassTrust &trust, RunHistory *history = nullptr);
QString verdictFingerprint(const ClassRun &run);
// "изменена другой учётной записью", or what disagrees; empty when the run is trusted.
QString doubtText(const RunVerdict &verdict);

// A login as Moodle compares it: user names are kept trimmed and in lower case.
QString moodleLogin(const QString &login);
// A key naming one pupil: the Moodle login, else the name.
QString pupilKey(const PupilRecord &record);

// Marked in the table: so many wrong answers on the step in progress, or no change for so
// long.
inline constexpr int StuckWrongAnswers = 3;
inline constexpr qint64 IdleSeconds = 5 * 60;

struct RunRow {
    QString pupil;
    QString login;
    int step = 0;
    QString stepText;     // "5" or "готово"
    QString attemptsText; // "1 1 3 2 · · …", one per question step
    QString helpText;     // the steps on which help was opened: "3, 5"
    QString patternText;  // "80" or "—"
    QString variantText; // "3", or "3: начерчен другой вариант"; "0" for the drawing's tray
    bool otherVariant = false; // the pattern matches another variant's key better than its own
    qint64 seconds = 0;
    int mark = 0;
    bool stuck = false;
    bool idle = false;
    bool doubtful = false; // left out of the marks until the teacher accepts it
    bool accepted = false;
    QString doubtText; // why the record is doubtful, in full (doubtText of its verdict)
    QString stateText; // short: "изменена другой учётной записью — не в оценках"
};
RunRow runRow(const ClassRun &run, const QDateTime &now);
QString durationText(qint64 seconds);

// Per step of the lesson (index 0 is step 1), over every run that reached it, passed or
// not: a pupil still stuck on a step counts with the attempts made so far.
struct StepStats {
    int pupils = 0;             // runs that reached the step
    int passed = 0;             // of them, that passed it
    int onStep = 0;             // of them, on it now (not finished)
    double averageAttempts = 0; // over the runs that reached it; question steps only
    double helpShare = 0;       // share of the runs that reached it, 0 to 1
};
std::array<StepStats, StepCount> stepStats(const QList<ClassRun> &runs);

// Per line of the key, over the runs whose drawing was checked.
struct KeyLineStats {
    pattern::Line line;
    int missed = 0;
    int wrongKind = 0;
    int right = 0;
};
// One variant's lines only, the keys of two variants adding up to nothing: the variant of
// most checked runs (the smallest number of those that tie).
struct PatternStats {
    int checkedRuns = 0;
    QList<KeyLineStats> keyLines;
    int variant = 0;
    int otherVariantRuns = 0; // checked runs of other variants, not counted here
};
PatternStats patternStats(const QList<ClassRun> &runs);

// The class's marks for Moodle's gradebook import ("Import grades", CSV file, the login
// column mapped to "username"): UTF-8, comma-separated, a header row, one row per pupil
// whose login Moodle can match, the login as Moodle keeps it, the mark, the feedback.
// Moodle stops the whole import at a login it does not know and gives a row with no login
// to the pupil of the row before, so a run is left out, with why, when it has no login, a
// login no Moodle user can have, a login not on the class's list (with a roster), a record
// not trusted, or is not the run of its pupil the teacher chose.
enum class RunChoice { NewestFinished, BestFinished, First };
QString runChoiceName(RunChoice choice);

struct MarkRow {
    QString pupil;
    QString login; // as Moodle keeps it
    int mark = 0;
    QString feedback;
    QString run;
};
struct LeftOutRun {
    QString pupil;
    QString login; // as the record has it
    QString run;
    QDateTime started;
    QString why;
};
struct ClassMarks {
    QList<MarkRow> rows;       // by pupil
    QList<LeftOutRun> leftOut; // by pupil, then start
    QStringList readingNotes;  // records of the folder that could not be read, and why
};
// `runs` judged (judgeRuns); a run not judged is judged on its own content.
ClassMarks classMarks(const QList<ClassRun> &runs, RunChoice choice = RunChoice::NewestFinished,
                      const std::optional<QList<RosterEntry>> &roster = std::nullopt);

// The marks of a reading of the folder, with what that reading could not read.
ClassMarks classMarks(const ClassSnapshot &snapshot, RunChoice choice);

QByteArray classCsv(const ClassMarks &marks);
// The note beside the file: every run left out, with why.
QByteArray classCsvNote(const ClassMarks &marks);
// The note's name beside `csvPath`: "marks.csv" -> "marks — не вошли.txt".
QString csvNotePath(const QString &csvPath);
// Writes the CSV to `path` and the note beside it, each whole or not at all; empty on
// success, else a Russian message.
QString saveClassCsv(const ClassMarks &marks, const QString &path);
// One cell, quoted; a text that a spreadsheet would take for a formula is kept as text.
// Never used for logins: no Moodle login begins so.
QString csvCell(const QString &text);

// How many records the reading could not open for want of rights, and what to tell the
// teacher about it (empty when none).
int unreadableRecords(const ClassSnapshot &snapshot);
QString unreadableText(int count);
