// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classLesson.h"

#include "classroom/classSummary.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSysInfo>
#include <QUuid>

#include <map>
#include <thread>
#include <tuple>

// Keeps one run of a pupil as a record and posts the whole of it to the writer after each accepted
// event. start() makes the record, the step events change it, and write() stamps every change with
// a new revision; between changes a timer posts the same bytes again. Step events count only for
// the step in progress, so they must come after start() and in step order. patternResult() stands
// apart and turns a check of the drawing into the lines the record holds.
ClassLesson::ClassLesson(const QString &classFolder, const QString &outboxRoot, QObject *parent)
    : QObject(parent), m_writer(new RecordWriter(classFolder, outboxRoot, {}, this))
{
    connect(m_writer, &RecordWriter::delivery, this, &ClassLesson::delivery);
    m_heartbeat.setInterval(RecordHeartbeatSeconds * 1000);
    connect(&m_heartbeat, &QTimer::timeout, this, &ClassLesson::writeAgain);
    // A share may take its time or hang: the list is read apart, and a thread held by a
    // dead share outlives nothing but itself.
    std::thread([folder = classFolder, self = QPointer(this)] {
        std::optional<QList<RosterEntry>> roster = readRoster(folder);
        // The result is handed over in qApp's thread, and `self` is tested only there: the lesson
        // may be deleted while the list is being read.
        QMetaObject::invokeMethod(
            qApp,
            [self, roster = std::move(roster)]() mutable {
                if (!self) return;
                self->m_roster = std::move(roster);
                // Set even when no list was found, which tells "no list" from "not read yet".
                self->m_rosterDone = true;
                emit self->rosterRead();
            },
            Qt::QueuedConnection);
    }).detach();
}

// Posts the bytes of the last write() with their revision unchanged: the teacher's side then sees
// a newer file time but keeps the time of the last real change.
void ClassLesson::writeAgain()
{
    if (running() && !m_record.finished())
        m_writer->post(recordFileName(m_record.run), m_written, m_record.revision);
}

void ClassLesson::start(const PupilIdentity &pupil, int variant)
{
    m_record = PupilRecord{};
    m_record.variant = variant;
    // The file name comes from this id, so each start writes a file of its own.
    m_record.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_record.pupil = cleanedText(pupil.name);
    m_record.login = cleanedText(pupil.login);
    m_record.machine = cleanedText(QSysInfo::machineHostName());
    m_record.version = QCoreApplication::applicationVersion();
    m_record.started = QDateTime::currentDateTime();
    m_record.step = 1;
    m_record.steps[0].attempts = 1;
    m_onStep.start();
    write();
}

void ClassLesson::stepPassed(int step)
{
    if (!running() || step != m_record.step || step > StepCount) return;
    StepRecord &passed = m_record.steps[size_t(step - 1)];
    passed.passed = true;
    passed.seconds = m_onStep.elapsed() / 1000.0;
    m_record.step = step + 1;
    // `steps` counts from zero, so index `step` is the next step: passing step 4 sets steps[4],
    // the record of step 5. Its first try counts as begun.
    if (step < StepCount && asksQuestion(step + 1)) m_record.steps[size_t(step)].attempts = 1;
    m_onStep.start();
    write();
}

void ClassLesson::wrongAnswer(int step, int attempt, const QString &given)
{
    if (!running() || step != m_record.step || step > StepCount) return;
    StepRecord &s = m_record.steps[size_t(step - 1)];
    s.attempts = attempt;
    // Past the bound the text is dropped while `attempts` still follows the caller's count.
    if (s.wrongAnswers.size() < MaxRecordAnswers) s.wrongAnswers << cleanedText(given);
    write();
}

void ClassLesson::helpOpened(int step)
{
    if (!running() || step != m_record.step || step > StepCount) return;
    m_record.steps[size_t(step - 1)].help = true;
    write();
}

void ClassLesson::patternChecked(int checks, const std::optional<PatternResult> &check)
{
    if (!running() || m_record.step != LastStep) return;
    m_record.steps[size_t(LastStep - 1)].attempts = checks;
    if (check && m_record.checks.size() < MaxRecordChecks) {
        PatternCheckRecord c;
        c.seconds = m_onStep.elapsed() / 1000.0;
        c.score = qBound(0, check->score, 100);
        for (const CheckedLine &line : check->lines) {
            // Each comparison adds 0 or 1: lines Right, Missing, Missing, Extra give missing 2,
            // wrongKind 0, extra 1.
            c.missing += line.result == LineResult::Missing;
            c.wrongKind += line.result == LineResult::WrongKind;
            c.extra += line.result == LineResult::Extra;
        }
        m_record.checks << c;
    }
    write();
}

void ClassLesson::finished(const QList<pattern::Line> &drawing,
                           const std::optional<PatternResult> &pattern, const QByteArray &reportPdf)
{
    if (!running()) return;
    // Stored before stepPassed(), which writes the record at once.
    m_record.drawing = drawing;
    m_record.pattern = pattern;
    if (!reportPdf.isEmpty()) m_writer->post(m_record.run + QStringLiteral(".pdf"), reportPdf);
    if (m_record.step == StepCount) {
        stepPassed(StepCount); // writes the record
        return;
    }
    write();
}

void ClassLesson::write()
{
    // Once the last step is passed, `step` is StepCount + 1 and has no entry to time.
    if (m_record.step >= 1 && m_record.step <= StepCount)
        m_record.steps[size_t(m_record.step - 1)].seconds = m_onStep.elapsed() / 1000.0;
    // Raised before the record is turned into bytes, so the content and the number given to the
    // writer agree.
    ++m_record.revision;
    m_record.updated = QDateTime::currentDateTime();
    m_written = recordToJson(m_record);
    m_writer->post(recordFileName(m_record.run), m_written, m_record.revision);
    if (!m_record.finished())
        m_heartbeat.start(); // the next one a full interval from now
    else
        m_heartbeat.stop();
}

PatternResult patternResult(const pattern::PatternCheck &check, const pattern::AnswerKey &key)
{
    using pattern::LineKind;
    using pattern::StepMark;
    PatternResult result{check.verdict, qBound(0, check.score, 100), {}};
    const auto add = [&result](QPoint a, QPoint b, LineKind kind, LineResult lineResult) {
        // Far outside the board the record has no place for a line; it counts in the score.
        if (qMin(qMin(a.x(), a.y()), qMin(b.x(), b.y())) < 0 ||
            qMax(qMax(a.x(), a.y()), qMax(b.x(), b.y())) > 1000 ||
            result.lines.size() >= MaxRecordLines)
            return;
        result.lines << CheckedLine{{a, b, kind}, lineResult};
    };

    // The key's lines are kept where the key has them, whatever placement the pupil's
    // drawing matched, so that the class's drawings add up line by line.
    const QList<pattern::Step> keySteps = pattern::normalise(key.lines).steps;
    if (check.empty) {
        for (const pattern::Step &k : keySteps)
            add(k.a, k.b, k.kind, LineResult::Missing);
        return result;
    }
    // A step named by its ends, in either order.
    const auto ends = [](QPoint a, QPoint b) {
        // Ordered by row, then column: (5,3)–(2,3) and (2,3)–(5,3) both give (2,3,5,3).
        if (std::make_pair(b.y(), b.x()) < std::make_pair(a.y(), a.x())) std::swap(a, b);
        return std::make_tuple(a.x(), a.y(), b.x(), b.y());
    };
    // Finds a key step by where the placement puts it. If the placement shifts by two columns, key
    // step (1,1)–(2,1) is found under (3,1,4,1) and recorded at (1,1)–(2,1).
    std::map<std::tuple<int, int, int, int>, pattern::Step> placedKey;
    for (const pattern::Step &k : keySteps)
        placedKey.emplace(ends(check.placement.place(k.a), check.placement.place(k.b)), k);
    for (const pattern::MarkedStep &marked : check.steps) {
        const pattern::Step &s = marked.step;
        if (marked.mark == StepMark::Extra) {
            // An extra line has no place in the key, so it keeps the pupil's coordinates.
            add(s.a, s.b, s.kind, LineResult::Extra);
            continue;
        }
        const auto k = placedKey.find(ends(s.a, s.b));
        if (k == placedKey.end()) continue;
        // The kind is the key's too, so a line of the wrong kind is recorded with the kind it
        // should have had.
        add(k->second.a, k->second.b, k->second.kind,
            marked.mark == StepMark::Right     ? LineResult::Right
            : marked.mark == StepMark::Missing ? LineResult::Missing
                                               : LineResult::WrongKind);
    }
    return result;
}
