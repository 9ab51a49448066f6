// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "files/cleanedText.h"
#include "lessonFacts/lessonFacts.h"
#include "pattern/drawing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One pupil's lesson run as the class folder keeps it: one JSON file per run, named by the
// run's UUID, rewritten whole after every change (docs/classRecord.md). Free of widgets;
// the parser is a pure function from bytes to a result, so any file may be fed to it.

// Schema 2 adds the answers given: the wrong answers of every step and every check of the
// pattern. Records of schema 1 are still read (with no answers).
inline constexpr int RecordSchema = 2;
inline constexpr int OldestRecordSchema = 1;
inline constexpr qsizetype MaxRecordBytes = 1024 * 1024; // a larger file is skipped unread
inline constexpr qsizetype MaxRecordLines = 4096;
inline constexpr qsizetype MaxRecordText = MaxCleanedText; // of a name, login, machine …
// Wrong answers kept per step, and checks of the pattern kept per run: later ones are
// counted in `attempts` but not kept.
inline constexpr qsizetype MaxRecordAnswers = 50;
inline constexpr qsizetype MaxRecordChecks = 100;

// How the pattern check judged one unit step of the key or of the drawing.
enum class LineResult { Right, Missing, Extra, WrongKind };

struct CheckedLine {
    pattern::Line line; // of the key (right, missing, wrong kind) or of the drawing (extra)
    LineResult result = LineResult::Right;
    friend bool operator==(const CheckedLine &, const CheckedLine &) = default;
};

struct PatternResult {
    QString verdict;
    int score = 0; // 0 to 100
    QList<CheckedLine> lines;
    friend bool operator==(const PatternResult &, const PatternResult &) = default;
};

struct StepRecord {
    int attempts = 0; // the attempt number of the strip: 1 on entry; 0 on study steps
    bool help = false;
    double seconds = 0; // time spent on the step so far
    bool passed = false;
    // Each wrong answer as the pupil gave it, oldest first, as a short text: the choice
    // ("2"), the ticks ("1, 3"), the values of the lists ("1: 30°; 2: 45°"), the letters
    // typed ("ГОЛЕНЬ"); empty for a wrong answer whose text was not kept.
    QStringList wrongAnswers;
    friend bool operator==(const StepRecord &, const StepRecord &) = default;
};

// One press of "Проверить развёртку" during the lesson: what the check found then.
struct PatternCheckRecord {
    double seconds = 0; // on the board's step, when checked
    int score = 0;      // 0 to 100
    int missing = 0;    // unit steps of the key not drawn
    int wrongKind = 0;  // drawn of the other kind
    int extra = 0;      // drawn where the key has none
    friend bool operator==(const PatternCheckRecord &, const PatternCheckRecord &) = default;
};

struct PupilRecord {
    QString run;         // the run's UUID, without braces; the file is <run>.json
    qint64 revision = 0; // raised by one at every write of the run
    QString pupil;
    QString login; // Moodle's user name; may be empty
    QString machine;
    QString version; // of the program
    QDateTime started;
    QDateTime updated;
    int step = 0; // FirstStep to LastStep the step in progress, ResultsStep the results page
    std::array<StepRecord, StepCount> steps{};
    int variant = 0; // the tray the pupil drew (pattern/trayVariant.h); 0 in older records
    QList<pattern::Line> drawing;         // the board's lines, oldest first
    std::optional<PatternResult> pattern; // once the drawing is checked
    QList<PatternCheckRecord> checks;     // the pupil's checks on the board's step, oldest first

    bool finished() const { return step == ResultsStep; }
    friend bool operator==(const PupilRecord &, const PupilRecord &) = default;
};

// The record as the JSON document of the class folder (UTF-8, compact).
QByteArray recordToJson(const PupilRecord &record);

// The file name of a run's record: "<uuid>.json".
QString recordFileName(const QString &run);
// True for a name the program writes: a UUID in lower-case hex and ".json".
bool isRecordFileName(const QString &name);

struct RecordParse {
    std::optional<PupilRecord> record;
    QString error;     // in Russian, when there is no record
    qint64 owner = -1; // read from a file: the account owning it; -1 unknown
};

// Reads a record from the bytes of a file. Never trusts them: a size bound, a nesting
// bound, every field's type and range checked; texts are cleaned (cleanedText).
RecordParse parseRecord(QByteArrayView bytes);

QString lineResultName(LineResult result);
