// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "pattern/patternCheck.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// The teacher's report of one finished lesson: what it holds, the file name it proposes,
// the one-page A4 PDF and its safe saving. Free of widgets: the main window collects the
// facts from the results page, the progress strip and the board.
struct LessonReport {
    QString pupilName; // as typed; may be empty
    QDateTime madeAt;  // local time of saving
    // The variant of the tray the pupil drew, "вариант 3: коробочка 50 × 40 × 20 мм"; empty
    // with no variant set (the drawing's own tray).
    QString tray;
    QStringList resultLines;      // the twelve lines of the results page, as shown there
    QList<bool> helpUsed;         // per step 1 to 12 (index 0 to 11): help was opened on it
    QList<pattern::Line> drawing; // the board's lines, oldest first
    // The check of `drawing` made once at the end of the lesson; the report shows it.
    pattern::PatternCheck patternCheck;
    int patternChecks = 0; // checks the pupil made on step 12
    // The fold of the pattern and its one line; drawn in the page's bottom part when set.
    QImage foldPicture;
    QString foldResult;
};

// "Дата: 16.12.2026, время: 09:45", and "; вариант …" when the report has a tray.
QString reportDateLine(const LessonReport &report);

// The topic of the lesson, the report's subtitle.
extern const QString LessonTopic;
// Appended to the result line of a step on which help was opened.
extern const QString HelpMark;

// The results lines of the report: each line of the results page, followed by
// " (подсказка)" where help was used on that step.
QStringList reportResultLines(const LessonReport &report);

// The totals a teacher reads at a glance: wrong answers in all (an attempt number n on the
// results page counts n - 1 of them), and on how many steps help was opened.
struct ReportTotals {
    int wrongAnswers = 0;
    int stepsWithHelp = 0;
};
ReportTotals reportTotals(const LessonReport &report);
// The two lines the report shows them in.
QStringList reportTotalLines(const LessonReport &report);
// The pupil's name made safe as a part of a file name: cleaned as every text from outside
// (cleanedText, files/cleanedText.h), then no path separators and no characters that
// common file systems refuse (: * ? " < > |), at most MaxNameInFileName characters. The
// report prints the name cleaned the same way.
inline constexpr qsizetype MaxNameInFileName = 60;
QString fileNameSafeName(const QString &name);

// "Отчёт <name> <date> <time>.pdf", the date and time sortable and valid on every file
// system (2026-12-16 09-45); without a name, "Отчёт <date> <time>.pdf".
QString proposedReportFileName(const QString &pupilName, const QDateTime &at);

// Where the drawing lies on the page, in millimetres from the page's top-left corner:
// grid node (c, r) is at GridOrigin + (c, r) x CellMillimetres. One cell of the board is
// 5 mm of the part, so the flat pattern is drawn at its true size. Lines beyond the board's
// grid widen the grid drawn; the whole is then made smaller to fit ReportDrawingSide, its
// top-left node at ReportGridOrigin.
inline constexpr QPointF ReportGridOrigin{20.0, 142.0};
inline constexpr double ReportDrawingSide = 90.0;
// The check stands right of the drawing; the fold, when given, below it.
inline constexpr double ReportCheckLeft = 118.0;
inline constexpr double ReportFoldTop = 238.0;
inline constexpr double ReportMargin = 20.0;

// The report as a one-page A4 PDF, the fonts embedded.
QByteArray lessonReportPdf(const LessonReport &report);

// Writes `pdf` to `path`, the teacher's choice, through the program's one writer
// (files/atomicFile.h): a new file in the same folder replaces the file only once it is
// complete, so a failure leaves no half-written report and an older file as it was. Returns an
// empty string on success, else a Russian message that names the file and says what went wrong.
QString saveReportFile(const QByteArray &pdf, const QString &path);
