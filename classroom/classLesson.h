// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classRecord.h"
#include "classroom/classSettings.h"
#include "classroom/recordWriter.h"
#include "pattern/patternCheck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The pattern check as the record keeps it: every unit step of the key with its result (a
// line drawn of the wrong kind under the key's kind), then the extra steps as drawn.
// `key`: the key the drawing was checked against, the pupil's variant's.
PatternResult patternResult(const pattern::PatternCheck &check,
                            const pattern::AnswerKey &key = pattern::boxKey());

// While a run is on, its record is written again unchanged this often, so that the teacher
// can tell a pupil who sits on a step from a lesson whose records stopped coming.
inline constexpr int RecordHeartbeatSeconds = 60;

// The pupil's side of the class: keeps the record of the run in progress and hands it to
// the writer after every change, and again every RecordHeartbeatSeconds while the run is
// not finished. Exists only while a class folder is set.
class ClassLesson : public QObject
{
    Q_OBJECT

public:
    // The writer's thread starts at once and delivers what an earlier run left behind.
    explicit ClassLesson(const QString &classFolder,
                         const QString &outboxRoot = defaultOutboxRoot(),
                         QObject *parent = nullptr);

    // A new run of the tray's `variant`: a new id, step 1 entered.
    void start(const PupilIdentity &pupil, int variant = 0);
    void stepPassed(int step);
    // `attempt`: the attempt number the strip now shows; `given`: the answer as the pupil gave
    // it, a short text (pages/answerText.h), kept in the record as it is cleaned.
    void wrongAnswer(int step, int attempt, const QString &given = {});

    void helpOpened(int step);
    // The pupil checked the drawing on the board, `checks` times so far (step 12's attempts);
    // `check`: what the check found, kept with the others in the record's `checks`.
    void patternChecked(int checks, const std::optional<PatternResult> &check = std::nullopt);
    // The results page: the drawing, its check, and the teacher's PDF report beside the record.
    void finished(const QList<pattern::Line> &drawing, const std::optional<PatternResult> &pattern,
                  const QByteArray &reportPdf);

    // Hands the record to the writer again unchanged, while the run is on and not finished:
    // done every RecordHeartbeatSeconds.
    void writeAgain();

    bool running() const { return !m_record.run.isEmpty(); }
    // The class's list from the folder, once read (on a thread of its own, started with
    // the lesson, so a slow share never holds up the name dialog).
    const std::optional<QList<RosterEntry>> &roster() const { return m_roster; }
    bool rosterDone() const { return m_rosterDone; }
    const PupilRecord &record() const { return m_record; }
    RecordWriter *writer() const { return m_writer; }

signals:
    // The writer's news: the lesson's files delivered, kept in the outbox or not kept at all
    // (RecordWriter::delivery).
    void delivery(RecordWriter::Delivery outcome, const QString &folderProblem,
                  const QString &outboxProblem);
    // The class's list has been read (or found missing).
    void rosterRead();

private:
    void write();
    PupilRecord m_record;
    QByteArray m_written; // the record as last handed to the writer
    QTimer m_heartbeat;
    QElapsedTimer m_onStep; // since the current step was entered
    RecordWriter *m_writer = nullptr;
    std::optional<QList<RosterEntry>> m_roster;
    bool m_rosterDone = false;
};
