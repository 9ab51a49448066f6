// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"
#include "classroom/classSummary.h"

#include <QHash>
#include <QSet>

#include <array>

// What the class got wrong and who needs help, worked out from the records alone, free of
// widgets: the wrong answers of a step ranked by how many pupils gave them, the lines of
// the pattern most missed, and one row per pupil with the reasons to go and help.

// One pupil of the class: the login as Moodle compares it, else the name.
QString classPupilKey(const PupilRecord &record);

// One wrong answer of a step and the pupils who gave it (each counted once, whatever
// their runs and tries).
struct GivenAnswer {
    QString text;
    int pupils = 0;
    double share = 0;  // of the pupils who reached the step, 0 to 1
    int times = 0;     // given in all, every try of every run
    QStringList names; // the pupils who gave it, by name
    friend bool operator==(const GivenAnswer &, const GivenAnswer &) = default;
};
struct StepAnswers {
    int step = 0;
    int reached = 0;     // pupils who reached the step
    int wrongPupils = 0; // of them, who gave at least one wrong answer
    int unrecorded = 0;  // wrong answers whose text the record does not hold
    // Most pupils first, then most often given, then by text.
    QList<GivenAnswer> answers;
};
StepAnswers stepAnswers(const QList<ClassRun> &runs, int step);
// "«2» — 7 из 20 (35%): Иванов, Петрова…", one line per answer, at most `lines`.
QStringList stepAnswerLines(const StepAnswers &answers, int lines, int namesShown = 6);

// The question steps hardest for the class: the most wrong answers per pupil who reached
// them, at most `count`, only steps with a wrong answer.
QList<int> hardestSteps(const QList<ClassRun> &runs, int count);

// The share of the checked drawings that missed a line of the key or drew it of the wrong
// kind, 0 to 1.
double troubleShare(const KeyLineStats &line, int checkedRuns);
// The key's lines got wrong by someone, unit steps of one straight line with the same
// figures joined into one line, worst first.
QList<KeyLineStats> troubledLines(const PatternStats &stats);
// The key's lines most often wrong, worst first, at most `count`, only those with trouble,
// each in words: "линия сгиба 3–7 по столбцу 5: 40% (пропущена 6, не того вида 2)".
// `brief`: "40% — линия сгиба в столбце 5, строки 3–7", for a narrow place.
QStringList mostMissedLines(const PatternStats &stats, int count, bool brief = false);
QString keyLineName(const pattern::Line &line);

// When a pupil needs help: the teacher's settings, `[class] stuckWrongAnswers=3` (wrong
// answers on the step in progress) and `[class] idleMinutes=5` (no change for so long).
struct HelpThresholds {
    int wrongAnswers = StuckWrongAnswers;
    int idleMinutes = int(IdleSeconds / 60);
    friend bool operator==(const HelpThresholds &, const HelpThresholds &) = default;
};
HelpThresholds configuredHelpThresholds();

// A run not finished whose record has not arrived for this long has stopped writing (the
// lesson writes its record again every minute): its program was closed or its computer
// lost the folder. Not a pupil sitting idle.
inline constexpr qint64 SilentRecordSeconds = 3 * 60;

// "3 неверных ответа на шаге 5", "1 неверный ответ …"
QString wrongAnswersText(int count, int step);

// One pupil: their newest run shown, every run behind it.
struct PupilRow {
    QString key; // classPupilKey
    QString pupil;
    QString login;
    QStringList runs; // their runs' ids, the newest first
    int step = 0;     // of the newest run; ResultsStep once finished
    QString stepText;
    QString attemptsText;
    QString helpText;
    QString patternText;
    QString variantText;       // "3", or "3: начерчен другой вариант"
    bool otherVariant = false; // the pattern matches another variant's key better
    qint64 seconds = 0;
    int mark = 0;
    int wrongOnStep = 0;   // wrong answers on the step in progress
    int idleMinutes = 0;   // since the newest run last changed, from the threshold on; else 0
    QString lastAnswer;    // the last wrong answer on the step in progress
    QStringList reasons;   // why they need help; empty: they do not
    QString stateText;     // the doubt, the reasons, or "закончил" / "работает"
    bool silent = false;   // the newest run's records stopped coming (SilentRecordSeconds)
    bool doubtful = false; // the newest run is left out of the marks until the teacher accepts it
    QString doubtText;     // why, in full
    bool needsHelp() const { return !reasons.isEmpty(); }
    // Larger: needs help more (more wrong answers on the step, then longer idle).
    qint64 urgency() const;
    friend bool operator==(const PupilRow &, const PupilRow &) = default;
};
// Rows by pupil, in the order of their first run.
QList<PupilRow> pupilRows(const QList<ClassRun> &runs, const QDateTime &now,
                          const HelpThresholds &thresholds = {});

// Everything the teacher's window shows of one reading, worked out at once (off the
// window's thread).
struct ClassView {
    QList<PupilRow> rows;
    std::array<StepStats, StepCount> steps{};
    std::array<StepAnswers, StepCount> answers{};
    PatternStats pattern;
    int finished = 0;
    int needHelp = 0;
    int doubtful = 0;                   // runs under doubt, not accepted
    int silent = 0;                     // pupils whose records stopped coming
    bool variants = false;              // some run has a variant (hasVariants)
    QList<int> hardest;                 // hardestSteps(runs, 3)
    QHash<QString, qsizetype> runIndex; // run -> its place in `runs`
    ClassMarks marks;                   // filled by the window, with the teacher's choice of run
    // Filled by the window's reading: the pupils whose rows differ from the reading before;
    // nothing known when `changedKnown` is false.
    bool changedKnown = false;
    QSet<QString> changed;
    // The same pupils as the reading before: each one's place in `rows`; else empty.
    QHash<QString, qsizetype> sameKeys;
};
ClassView classView(const QList<ClassRun> &runs, const QDateTime &now,
                    const HelpThresholds &thresholds = {});
