// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"

#include <array>

// What the teacher sees of the class, worked out from the records alone: the rows of the
// table, the lesson's mark, the figures of the chart and of the pattern picture, the CSV.

// The mark's terms, after Moodle's "interactive with multiple tries": a question step
// passed at the first attempt earns its whole part; each further attempt loses
// WrongAttemptPenalty of it and help HelpPenalty, never below nothing; a step not passed
// earns nothing. The pattern check's score (0 to 100) is one more part. The mark is the
// sum of the parts over their number, times 100, rounded.
inline constexpr double WrongAttemptPenalty = 0.25;
inline constexpr double HelpPenalty = 0.25;
inline constexpr int MarkParts = int(QuestionSteps.size()) + 1;
double stepCredit(const StepRecord &step);
int lessonMark(const PupilRecord &record);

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
    QString stateText;
};
RunRow runRow(const ClassRun &run, const QDateTime &now);
QString durationText(qint64 seconds);

// Per step of the lesson (index 0 is step 1), over the runs that reached it.
struct StepStats {
    int pupils = 0;             // runs that reached the step
    double averageAttempts = 0; // over the runs that passed it; question steps only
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

// The class's marks for Moodle's gradebook import: UTF-8, comma-separated, a header row,
// one row per pupil (the newest run of each), the login column, the mark, the feedback.
QByteArray classCsv(const QList<ClassRun> &runs);
// Writes classCsv(runs) to `path` whole or not at all; empty on success, else a Russian
// message.
QString saveClassCsv(const QList<ClassRun> &runs, const QString &path);
// One cell, quoted; a text that a spreadsheet would take for a formula is kept as text.
QString csvCell(const QString &text);
