// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classSummary.h"

#include "classroom/classLesson.h"
#include "files/atomicFile.h"
#include "pattern/patternCheck.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

// Turns the records of a class into marks, table rows, statistics and a CSV file for Moodle.
// checkContents works out what follows from each record alone; judgeRuns then adds what depends on
// the other runs, the history and the teacher's settings, and fills each run's verdict. runRow and
// classMarks use that verdict, or work one out from the content when a run has not been judged.
// classMarks parts the runs into one row per pupil and a list of those left out with reasons,
// which saveClassCsv writes as two files. The pattern's part of a mark comes from a score computed
// again from the drawing, not from the one in the record.
double stepCredit(const StepRecord &step)
{
    if (!step.passed) return 0;
    // The count is 1 on entry, so only the tries after the first cost: three attempts with help
    // lose two wrong-try penalties and one help penalty. The inner qMax keeps a count of 0 from
    // earning a bonus, and the outer one keeps the credit from falling below zero.
    const double lost =
        WrongAttemptPenalty * qMax(0, step.attempts - 1) + (step.help ? HelpPenalty : 0.0);
    return qMax(0.0, 1.0 - lost);
}

// Gives the pattern's part of the mark, from 0 to 1. No score, meaning an unchecked drawing, earns
// nothing. A score of 80 after three checks gives 0.80 less two wrong-try penalties, and never
// less than 0.
double patternCredit(const PupilRecord &record, std::optional<int> score)
{
    if (!score) return 0;
    // Every check of the drawing on the board after the first costs as a wrong try does.
    const int checks = record.steps[size_t(LastStep - 1)].attempts;
    return qMax(0.0, qBound(0, *score, 100) / 100.0 - WrongAttemptPenalty * qMax(0, checks - 1));
}

// Adds a credit of at most 1 for each question step and one for the pattern, then scales the sum
// to a whole mark. MarkParts must equal the number of parts added here, or flawless work would not
// give 100. Callers pass the score judged again from the drawing, so a score edited in the record
// does not reach the mark.
int lessonMark(const PupilRecord &record, std::optional<int> patternScore)
{
    double parts = 0;
    for (const int step : QuestionSteps)
        parts += stepCredit(record.steps[size_t(step - 1)]);
    parts += patternCredit(record, patternScore);
    return int(std::lround(100.0 * parts / MarkParts));
}

// Looks for contradictions inside one record, with no regard to its owner or to other runs.
// checkContents relies on this: it reuses the result while the record is equal, and calls this
// from several threads at once, so the function must not come to write shared state.
ContentCheck checkRecordContent(const PupilRecord &record)
{
    ContentCheck check;
    // Taken over the record written out again, not over the file's bytes, so spacing in the file
    // does not change the hash, which is later part of the fingerprint.
    check.contentHash = QCryptographicHash::hash(recordToJson(record), QCryptographicHash::Sha256);
    QStringList &wrong = check.disagreements;
    if (record.updated.isValid() && record.started.isValid() && record.updated < record.started)
        wrong << QStringLiteral("изменена раньше, чем начата");
    // Steps fall into three groups around the current one. With record.step at 4, steps 1 to 3
    // must be passed, step 4 must not be passed yet, and later steps must hold no results at all.
    for (int step = 1; step <= StepCount; ++step) {
        const StepRecord &s = record.steps[size_t(step - 1)];
        const bool question = asksQuestion(step);
        if (step < record.step) {
            if (!s.passed)
                wrong << QStringLiteral("шаг %1 позади, но не пройден").arg(step);
            else if (question && s.attempts < 1)
                wrong << QStringLiteral("шаг %1 пройден без попытки").arg(step);
        } else if (step == record.step) {
            // Passing a step moves the run on, so a current step marked as passed contradicts the
            // record's own position.
            if (s.passed) wrong << QStringLiteral("шаг %1 ещё идёт, но пройден").arg(step);
            if (question && s.attempts < 1)
                wrong << QStringLiteral("на шаге %1 нет попытки").arg(step);
        } else if (s.passed || s.help || s.attempts != 0 || s.seconds > 0) {
            wrong << QStringLiteral("шаг %1 не начат, но в нём есть результаты").arg(step);
        }
        // The board's attempts are its checks of the drawing; the study pages have none.
        if (!question && step != LastStep && s.attempts != 0)
            wrong << QStringLiteral("попытки на шаге %1, где нет вопроса").arg(step);
    }
    if (record.pattern) {
        // The pattern is judged again from the drawing, as the lesson judged it: against the
        // key of the pupil's variant.
        const pattern::AnswerKey &key = pattern::builtInKey(record.variant);
        const pattern::Drawing drawing = pattern::normalise(record.drawing);
        const pattern::PatternCheck checked = pattern::checkPattern(drawing, GridCells, key);
        const PatternResult again = patternResult(checked, key);
        // Another variant's tray: looked for on a variant's record, and on the drawing's
        // own only when the record says so (the lesson names it only with a variant set).
        if (record.variant != pattern::DrawingVariant ||
            record.pattern->verdict.startsWith(pattern::VerdictOtherVariant))
            check.otherVariant =
                pattern::otherVariantDrawn(drawing, record.variant, GridCells, checked) >= 0;
        // Set only for a record that holds a check. A drawing that was never checked gets no score
        // here, and so no credit in the mark.
        check.patternScore = again.score;
        // The lines are compared only when the scores agree, so one difference is reported once,
        // by its plainest sign.
        if (record.pattern->score != again.score)
            wrong << QStringLiteral("развёртка: в записи %1 из 100, по чертежу %2")
                         .arg(record.pattern->score)
                         .arg(again.score);
        else if (record.pattern->lines != again.lines)
            wrong << QStringLiteral("разбор развёртки не совпадает с чертежом");
    } else if (!record.drawing.isEmpty() && record.finished()) {
        // Asked of finished runs only: while the lesson goes on, a drawing not yet checked is
        // normal.
        wrong << QStringLiteral("чертёж есть, а проверки развёртки нет");
    }
    return check;
}

// The one form in which logins are compared: " Ivanov.M" and "ivanov.m" become the same text. The
// roster, the account mapping and the record must all pass through here before a comparison, or
// one pupil would count as two.
QString moodleLogin(const QString &login)
{
    return login.trimmed().toLower();
}

// Groups the runs of one pupil, by login where there is one and otherwise by name without regard
// to case. The prefixes keep a pupil named "ivanov" who gave no login apart from another whose
// login is "ivanov".
QString pupilKey(const PupilRecord &record)
{
    const QString login = moodleLogin(record.login);
    return login.isEmpty() ? QStringLiteral("name:") + record.pupil.toCaseFolded()
                           : QStringLiteral("login:") + login;
}

ClassTrust configuredTrust()
{
    ClassTrust trust;
    trust.accounts = configuredAccounts();
    trust.accepted = acceptedRecords();
    return trust;
}

// Fills `content` of every run, reusing the result held from the last reading where possible.
// Afterwards `checks` holds exactly the runs of this reading, so records gone from the folder do
// not pile up.
void checkContents(QList<ClassRun> &runs, ContentChecks &checks)
{
    // The records new or changed since the last reading are checked on several cores: a
    // class's first reading may hold thousands of drawings.
    std::vector<qsizetype> fresh;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        // Found by run id, but reused only if the whole record is equal; a run rewritten since
        // then is checked again.
        const auto held = checks.checked.constFind(runs[i].record.run);
        if (held != checks.checked.constEnd() && held->first == runs[i].record)
            runs[i].content = held->second;
        else
            fresh.push_back(i);
    }
    // Up to 64 records are left to one thread. Above that the number of cores decides, held
    // between 1 and 8; the lower bound also covers hardware_concurrency() returning 0 when it
    // cannot tell.
    const size_t workers =
        fresh.size() > 64 ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8) : 1;
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back([&runs, &fresh, w, workers] {
            // Worker 1 of 4 takes entries 1, 5, 9 and so on, so no two workers write the same run
            // and no lock is needed. The list is already detached from any copy by the non-const
            // access in the loop above; a first detach from within the threads would be a race.
            for (size_t k = w; k < fresh.size(); k += workers)
                runs[fresh[k]].content = checkRecordContent(runs[fresh[k]].record);
        });
    // The threads hold references to `runs` and `fresh`, and the contents are read just below, so
    // all must have ended here.
    for (std::thread &t : threads)
        t.join();

    QHash<QString, std::pair<PupilRecord, ContentCheck>> seen;
    for (const ClassRun &run : std::as_const(runs))
        seen.insert(run.record.run, {run.record, *run.content});
    checks.checked = std::move(seen);
}

// Ties an acceptance to the content and to the owning account, as "<hash>:<owner>". If either
// changes, the stored text no longer matches and the teacher is asked again.
QString verdictFingerprint(const ClassRun &run)
{
    const QByteArray content =
        run.content ? run.content->contentHash : checkRecordContent(run.record).contentHash;
    return QString::fromLatin1(content.toHex()) + QLatin1Char(':') + QString::number(run.owner);
}

// Fills the verdict of every run. The list has to hold all runs of the class at once, because an
// owner is compared with that of the same pupil's earliest run. `history` may be null, and then
// only this list is compared; when given, it gains the runs it has not met before.
void judgeRuns(QList<ClassRun> &runs, const ClassTrust &trust, RunHistory *history)
{
    // The owner of each pupil's first record, by start: a later record of the same pupil
    // in another account's file is not theirs to have written.
    QHash<QString, std::pair<QDateTime, qint64>> firstOwner;
    for (const ClassRun &run : runs) {
        // An unknown owner neither sets the pupil's first owner nor is held against a run below.
        if (run.owner < 0) continue;
        auto held = firstOwner.find(pupilKey(run.record));
        if (held == firstOwner.end())
            firstOwner.insert(pupilKey(run.record), {run.record.started, run.owner});
        else if (run.record.started < held->first)
            *held = {run.record.started, run.owner};
    }
    for (ClassRun &run : runs) {
        RunVerdict &v = run.verdict;
        // Starts afresh, so a list judged for a second time keeps no doubt from the first.
        v = RunVerdict{};
        v.judged = true;
        // Filled here for a list that has not been through checkContents, and kept in the run for
        // later calls.
        if (!run.content) run.content = checkRecordContent(run.record);
        const ContentCheck &content = *run.content;
        v.patternScore = content.patternScore;
        v.otherVariant = content.otherVariant;
        v.disagreements = content.disagreements;
        v.mark = lessonMark(run.record, v.patternScore);
        if (run.owner >= 0) {
            const auto first = firstOwner.constFind(pupilKey(run.record));
            // If a pupil's first run belongs to account 1001 and a later one to 1002, the later
            // one is marked.
            if (first != firstOwner.constEnd() && first->second != run.owner) v.otherAccount = true;
            if (history) {
                // The owner first seen stays in the history even when a different one turns up, so
                // the change is marked at every later judging and not just once.
                const auto seen = history->runOwner.constFind(run.record.run);
                if (seen == history->runOwner.constEnd())
                    history->runOwner.insert(run.record.run, run.owner);
                else if (*seen != run.owner)
                    v.otherAccount = true;
            }
            // With accounts of their own, the owner's mapped login must equal the record's. An
            // owner whose name cannot be found fails this as well, and so does every run with a
            // known owner when no accountOf is set.
            if (trust.accounts.ownAccounts) {
                const QString account = trust.accountOf ? trust.accountOf(run.owner) : QString();
                if (account.isEmpty() ||
                    moodleLogin(trust.accounts.loginOf(account)) != moodleLogin(run.record.login))
                    v.otherAccount = true;
            }
        }
        // Only a doubtful record needs the teacher's word, and so its fingerprint.
        if (v.doubtful()) {
            v.fingerprint = verdictFingerprint(run);
            // A run never accepted gives an empty text, which cannot equal a fingerprint.
            // Acceptance is noted beside the doubt and does not remove it, so the table can show
            // both.
            v.accepted = trust.accepted.value(run.record.run) == v.fingerprint;
        }
    }
}

// Joins the reasons for the teacher to read; the text is empty for a verdict with neither kind of
// doubt.
QString doubtText(const RunVerdict &verdict)
{
    QStringList why;
    if (verdict.otherAccount) why << QStringLiteral("изменена другой учётной записью");
    if (!verdict.disagreements.isEmpty())
        why << QStringLiteral("результаты не сходятся с записью: ") +
                   verdict.disagreements.join(QStringLiteral(", "));
    return why.join(QStringLiteral("; "));
}

namespace
{

// A run as judged: its own verdict, or one worked out from its content alone.
RunVerdict verdictOf(const ClassRun &run)
{
    if (run.verdict.judged) return run.verdict;
    // Judged on a copy in a list of its own, so the caller's run stays unjudged. With no other
    // runs, no history and default trust, no other account can be found; only contradictions in
    // the content remain.
    QList<ClassRun> alone{run};
    judgeRuns(alone, ClassTrust{});
    return alone.front().verdict;
}

bool counts(const ClassRun &run)
{
    // A run that has not been judged is counted in the statistics; one that has follows its
    // verdict.
    return !run.verdict.judged || run.verdict.counts();
}

} // namespace

// Minutes are not carried into hours: 125 gives "2:05" and 3725 gives "62:05".
QString durationText(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Builds what the teacher's table shows for one run. `now` is passed in and used only to tell how
// long the run has been unchanged.
RunRow runRow(const ClassRun &run, const QDateTime &now)
{
    const PupilRecord &r = run.record;
    RunRow row;
    row.pupil = r.pupil.isEmpty() ? QStringLiteral("—") : r.pupil;
    row.login = r.login;
    row.step = r.step;
    row.stepText = r.finished() ? QStringLiteral("готово") : QString::number(r.step);
    QStringList attempts;
    QStringList help;
    for (int step = 1; step <= StepCount; ++step) {
        const StepRecord &s = r.steps[size_t(step - 1)];
        if (asksQuestion(step))
            attempts << (s.attempts > 0 ? QString::number(s.attempts) : QStringLiteral("·"));
        if (s.help) help << QString::number(step);
        // Fractions are cut step by step before adding: two steps of 59.9 seconds give 118.
        row.seconds += qint64(s.seconds);
    }
    row.attemptsText = attempts.join(QLatin1Char(' '));
    row.helpText = help.isEmpty() ? QStringLiteral("—") : help.join(QStringLiteral(", "));
    const RunVerdict verdict = verdictOf(run);
    row.patternText =
        verdict.patternScore ? QString::number(*verdict.patternScore) : QStringLiteral("—");
    row.mark = verdict.mark;
    row.doubtful = verdict.doubtful();
    row.accepted = verdict.accepted;
    row.otherVariant = verdict.otherVariant;
    row.variantText = row.otherVariant
                          ? QStringLiteral("%1: начерчен другой вариант").arg(r.variant)
                          : QString::number(r.variant);
    if (!r.finished()) {
        // The bound keeps the index inside the array whatever step the record names.
        const StepRecord &current = r.steps[size_t(qBound(1, r.step, StepCount) - 1)];
        // The count includes the try in progress, so one less is the number of wrong answers so
        // far.
        row.stuck = asksQuestion(r.step) && current.attempts - 1 >= StuckWrongAnswers;
        // An unset time of change does not make a run idle, since nothing is known about how long
        // it has rested.
        row.idle = run.changed.isValid() && run.changed.secsTo(now) >= IdleSeconds;
    }
    // Gathers what applies, doubt first, since it decides whether the run enters the marks. A run
    // with nothing to report is simply at work.
    QStringList state;
    if (row.doubtful) {
        row.doubtText = doubtText(verdict);
        state << (verdict.otherAccount ? QStringLiteral("изменена другой учётной записью")
                                       : QStringLiteral("результаты не сходятся с записью")) +
                     (row.accepted ? QStringLiteral(" (принята учителем)")
                                   : QStringLiteral(" — не в оценках, пока учитель не примет"));
    }
    if (r.finished()) state << QStringLiteral("закончил");
    if (row.stuck)
        state << QStringLiteral("застрял: %1 неверных ответа")
                     .arg(r.steps[size_t(r.step - 1)].attempts - 1);
    // The five minutes are written out in the text, so changing IdleSeconds means changing this
    // too.
    if (row.idle) state << QStringLiteral("нет изменений 5 минут");
    if (state.isEmpty()) state << QStringLiteral("работает");
    row.stateText = state.join(QStringLiteral("; "));
    return row;
}

// Sums over the runs that count, then divides. Only runs that reached a step enter its figures, so
// pupils still on earlier steps do not lower its averages.
std::array<StepStats, StepCount> stepStats(const QList<ClassRun> &runs)
{
    std::array<StepStats, StepCount> stats{};
    std::array<int, StepCount> helped{};
    std::array<double, StepCount> attempts{};
    for (const ClassRun &run : runs) {
        if (!counts(run)) continue;
        for (int i = 0; i < StepCount; ++i) {
            const StepRecord &s = run.record.steps[size_t(i)];
            // A run on step 3 adds to `pupils` of steps 1, 2 and 3, and to `onStep` of step 3
            // alone.
            if (i + 1 > run.record.step) break;
            StepStats &step = stats[size_t(i)];
            ++step.pupils;
            step.passed += s.passed;
            step.onStep += i + 1 == run.record.step;
            if (s.help) ++helped[size_t(i)];
            // A step that was reached counts as at least one attempt, even where the record holds
            // 0.
            if (asksQuestion(i + 1)) attempts[size_t(i)] += qMax(1, s.attempts);
        }
    }
    for (size_t i = 0; i < stats.size(); ++i) {
        // A step nobody reached keeps its initial figures instead of dividing by zero. Otherwise
        // two pupils with 1 and 3 attempts give an average of 2.
        if (stats[i].pupils == 0) continue;
        if (asksQuestion(int(i) + 1)) stats[i].averageAttempts = attempts[i] / stats[i].pupils;
        stats[i].helpShare = double(helped[i]) / stats[i].pupils;
    }
    return stats;
}

// Counts, for each line of the key, how often it was right, missed or of the wrong kind. Keys
// differ between variants, so only the variant with the most checked runs is added up, and the
// counted runs of other variants are given as a number.
PatternStats patternStats(const QList<ClassRun> &runs)
{
    PatternStats stats;
    QList<KeyLineStats> &lines = stats.keyLines;
    // Finds the entry of a line, or appends one with zero counts. A line drawn from either end is
    // the same line, and its kind is not compared. The reference is to be used at once, as the
    // next append may move the list.
    const auto find = [&lines](const pattern::Line &line) -> KeyLineStats & {
        for (KeyLineStats &k : lines)
            if ((k.line.from == line.from && k.line.to == line.to) ||
                (k.line.from == line.to && k.line.to == line.from))
                return k;
        lines.append(KeyLineStats{line, 0, 0, 0});
        return lines.back();
    };
    std::map<int, int> byVariant;
    for (const ClassRun &run : runs)
        if (run.record.pattern) ++byVariant[run.record.variant];
    int most = 0;
    for (const auto &[variant, count] : byVariant) // in order: a tie keeps the smaller
        if (count > most) {
            most = count;
            stats.variant = variant;
        }
    for (const ClassRun &run : runs) {
        if (!run.record.pattern || !counts(run)) continue;
        // Lines of another variant's key would mix with these wherever the two share coordinates.
        if (run.record.variant != stats.variant) {
            ++stats.otherVariantRuns;
            continue;
        }
        ++stats.checkedRuns;
        for (const CheckedLine &c : run.record.pattern->lines) {
            switch (c.result) {
            case LineResult::Right:
                ++find(c.line).right;
                break;
            case LineResult::Missing:
                ++find(c.line).missed;
                break;
            case LineResult::WrongKind:
                ++find(c.line).wrongKind;
                break;
            case LineResult::Extra:
                break; // not a line of the key
            }
        }
    }
    return stats;
}

// Quotes one cell for a spreadsheet. Text starting like a formula gets an apostrophe first, so
// `=1+1` is written as `"'=1+1"` and is shown, not computed; inner quotes are then doubled, so
// `a"b` becomes `"a""b"`. The outer quotes also let commas and line breaks stand inside a cell.
QString csvCell(const QString &text)
{
    QString cell = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.isEmpty() && formulaStarts.contains(cell.front())) cell.prepend(QLatin1Char('\''));
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

namespace
{

// Writes the comment that goes with the mark. A question step passed at the second try with help
// reads "3: 2 (подсказка)". The score is handed in, so that the text names the same one the mark
// was made from.
QString feedback(const PupilRecord &r, std::optional<int> patternScore)
{
    QStringList steps;
    for (const int step : QuestionSteps) {
        const StepRecord &s = r.steps[size_t(step - 1)];
        if (!s.passed) {
            steps << QStringLiteral("%1: не пройден").arg(step);
            continue;
        }
        steps << QStringLiteral("%1: %2%3")
                     .arg(step)
                     .arg(s.attempts)
                     .arg(s.help ? QStringLiteral(" (подсказка)") : QString());
    }
    QString text = QStringLiteral("Попытки по шагам — %1.").arg(steps.join(QStringLiteral(", ")));
    text += patternScore ? QStringLiteral(" Развёртка: %1 из 100.").arg(*patternScore)
                         : QStringLiteral(" Развёртка не проверена.");
    if (!r.finished()) text += QStringLiteral(" Урок не закончен (шаг %1).").arg(r.step);
    return text;
}

// What Moodle keeps as a user name (core user fields, PARAM_USERNAME without extended
// characters): lower-case Latin letters, digits and - . _ @.
bool isMoodleUserName(const QString &login)
{
    static const QRegularExpression allowed(QStringLiteral("^[-.@_a-z0-9]+$"));
    // Expects a login already put through moodleLogin: capitals would fail here.
    return allowed.match(login).hasMatch();
}

QString startedText(const QDateTime &at)
{
    return at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

// Used in the reason given for a pupil's other runs. The switch has no default, so compilers can
// warn when a choice is added without a name.
QString runChoiceName(RunChoice choice)
{
    switch (choice) {
    case RunChoice::NewestFinished:
        return QStringLiteral("последний законченный урок");
    case RunChoice::BestFinished:
        return QStringLiteral("лучший законченный урок");
    case RunChoice::First:
        return QStringLiteral("первый урок");
    }
    return {};
}

// Picks one run per login. Every run given ends up exactly once in the result, either as the
// source of a row or in `leftOut` with a reason, so the teacher can account for all of them.
ClassMarks classMarks(const QList<ClassRun> &runs, RunChoice choice,
                      const std::optional<QList<RosterEntry>> &roster)
{
    ClassMarks marks;
    // Stays empty without a roster; then neither the membership test nor the name on the list
    // applies. A login listed twice takes the later name.
    QHash<QString, QString> rosterNames; // Moodle login -> name on the list
    if (roster)
        for (const RosterEntry &e : *roster)
            if (!moodleLogin(e.login).isEmpty()) rosterNames.insert(moodleLogin(e.login), e.name);

    // Points into `runs`, which stays unchanged during the call; only the verdict is copied.
    struct Candidate {
        const ClassRun *run;
        RunVerdict verdict;
    };
    QMap<QString, QList<Candidate>> byPupil;
    const auto leaveOut = [&marks](const ClassRun &run, const QString &why) {
        marks.leftOut << LeftOutRun{run.record.pupil, run.record.login, run.record.run,
                                    run.record.started, why};
    };
    for (const ClassRun &run : runs) {
        // Reasons are tried in order and the first that fits is the one reported. Runs whose
        // verdict does not count are dropped before the choice, so a doubtful run with a high mark
        // cannot push out an accepted one.
        const RunVerdict verdict = verdictOf(run);
        const QString login = moodleLogin(run.record.login);
        if (login.isEmpty())
            leaveOut(run, QStringLiteral("нет логина: Moodle отдал бы оценку ученику строкой "
                                         "выше"));
        else if (!isMoodleUserName(login))
            leaveOut(run, QStringLiteral("такого логина в Moodle не бывает (только латинские "
                                         "буквы, цифры и - . _ @): импорт остановился бы"));
        else if (roster && !rosterNames.contains(login))
            leaveOut(run, QStringLiteral("логина нет в списке класса (%1): импорт остановился бы")
                              .arg(RosterFileName));
        else if (!verdict.counts())
            leaveOut(run, doubtText(verdict) + QStringLiteral("; не принята учителем"));
        else
            byPupil[login] << Candidate{&run, verdict};
    }

    for (auto pupil = byPupil.cbegin(); pupil != byPupil.cend(); ++pupil) {
        const QList<Candidate> &candidates = pupil.value();
        const Candidate *chosen = nullptr;
        // Equal start times are settled by run id, so the choice does not depend on the order in
        // which the files were read.
        const auto earlier = [](const Candidate &a, const Candidate &b) {
            const PupilRecord &x = a.run->record, &y = b.run->record;
            return x.started != y.started ? x.started < y.started : x.run < y.run;
        };
        for (const Candidate &c : candidates) {
            const bool finished = c.run->record.finished();
            if (!chosen) {
                chosen = &c;
                continue;
            }
            const bool chosenFinished = chosen->run->record.finished();
            switch (choice) {
            // Takes the earliest start even if that lesson was never finished and a later one was.
            case RunChoice::First:
                if (earlier(c, *chosen)) chosen = &c;
                break;
            // A finished run beats any unfinished one; among equals the later start wins. A pupil
            // who finished none still gets a row, from the newest run.
            case RunChoice::NewestFinished:
                if ((finished && !chosenFinished) ||
                    (finished == chosenFinished && earlier(*chosen, c)))
                    chosen = &c;
                break;
            // Finished comes before the mark: a finished 70 is chosen over an unfinished 90. Of
            // two finished runs with 80 each, the later one is taken.
            case RunChoice::BestFinished:
                if ((finished && !chosenFinished) ||
                    (finished == chosenFinished &&
                     (c.verdict.mark > chosen->verdict.mark ||
                      (c.verdict.mark == chosen->verdict.mark && earlier(*chosen, c)))))
                    chosen = &c;
                break;
            }
        }
        const PupilRecord &r = chosen->run->record;
        // With a roster, the teacher's spelling replaces whatever the pupil typed.
        const QString name = roster ? rosterNames.value(pupil.key()) : r.pupil;
        marks.rows << MarkRow{name, pupil.key(), chosen->verdict.mark,
                              feedback(r, chosen->verdict.patternScore), r.run};
        // Compared by address, which works because `chosen` points into this same list.
        for (const Candidate &c : candidates)
            if (&c != chosen)
                leaveOut(*c.run, QStringLiteral("не выбран: засчитан %1, начатый %2")
                                     .arg(runChoiceName(choice), startedText(r.started)));
    }
    // Logins are unique among the rows, so pupils of the same name still come out in one fixed
    // order.
    std::sort(marks.rows.begin(), marks.rows.end(), [](const MarkRow &a, const MarkRow &b) {
        const int byName = a.pupil.localeAwareCompare(b.pupil);
        return byName != 0 ? byName < 0 : a.login < b.login;
    });
    std::sort(marks.leftOut.begin(), marks.leftOut.end(),
              [](const LeftOutRun &a, const LeftOutRun &b) {
                  const int byName = a.pupil.localeAwareCompare(b.pupil);
                  if (byName != 0) return byName < 0;
                  return a.started != b.started ? a.started < b.started : a.run < b.run;
              });
    return marks;
}

// Adds to the marks what the reading itself missed, so that the note beside the CSV also tells of
// records that never became runs.
ClassMarks classMarks(const ClassSnapshot &snapshot, RunChoice choice)
{
    ClassMarks marks = classMarks(snapshot.runs, choice, snapshot.roster);
    for (const QString &note : {unreadableText(unreadableRecords(snapshot)), notReadText(snapshot)})
        if (!note.isEmpty()) marks.readingNotes << note;
    return marks;
}

QByteArray classCsv(const ClassMarks &marks)
{
    // The feedback holds commas between steps, so a cell without quotes would spill into further
    // columns.
    QString csv = QStringLiteral("\"Ученик\",\"Логин\",\"Оценка\",\"Отзыв\"\n");
    // A login is written as it is: it is made of letters, digits and - . _ @ only, and is
    // quoted like every cell.
    for (const MarkRow &row : marks.rows)
        csv += QStringList{csvCell(row.pupil), QLatin1Char('"') + row.login + QLatin1Char('"'),
                           csvCell(QString::number(row.mark)), csvCell(row.feedback)}
                   .join(QLatin1Char(',')) +
               QLatin1Char('\n');
    return csv.toUtf8();
}

// Lists for the teacher what the marks file does not hold: the notes from the reading first, then
// each run left out with its reason.
QByteArray classCsvNote(const ClassMarks &marks)
{
    QString note = QStringLiteral("Оценки: %1 учеников. Не вошли в файл оценок: %2.\n")
                       .arg(marks.rows.size())
                       .arg(marks.leftOut.size());
    for (const QString &reading : marks.readingNotes)
        note += reading + QLatin1Char('\n');
    // All texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a name containing "%2" would itself be filled in.
    for (const LeftOutRun &r : marks.leftOut)
        note += QStringLiteral("- %1%2, урок начат %3 (%4): %5\n")
                    .arg(r.pupil.isEmpty() ? QStringLiteral("—") : r.pupil,
                         r.login.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.login),
                         startedText(r.started), r.run, r.why);
    return note.toUtf8();
}

// Puts the note beside the marks: "7b.csv" gives "7b — не вошли.txt". Only the last ending is
// dropped, so "7b.may.csv" keeps "7b.may".
QString csvNotePath(const QString &csvPath)
{
    const QFileInfo info(csvPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" — не вошли.txt"));
}

// Writes the marks and then the note of those left out. Returns an empty text on success and
// otherwise a message for the teacher. The two writes are separate, so a failure of the second
// leaves the marks in place, and its message says so.
QString saveClassCsv(const ClassMarks &marks, const QString &path)
{
    const QFileInfo target(path);
    FileWrite written = writeFileAtomically(target.absolutePath(), target.fileName(),
                                            classCsv(marks), WriteTarget::ChosenPath);
    if (!written.ok())
        return QStringLiteral("Файл «%1» не записан: %2")
            .arg(QDir::toNativeSeparators(path), written.reason());
    // Built from the absolute path, so the note lands in the same folder as the marks even when
    // `path` is relative.
    const QFileInfo note(csvNotePath(target.absoluteFilePath()));
    written = writeFileAtomically(note.absolutePath(), note.fileName(), classCsvNote(marks),
                                  WriteTarget::ChosenPath);
    if (!written.ok())
        return QStringLiteral("Оценки записаны, но список не вошедших «%1» не записан: %2")
            .arg(QDir::toNativeSeparators(note.filePath()), written.reason());
    return {};
}

// Recognises these notes by their exact text, so whoever adds one must use the
// UnreadableRecordNote constant itself.
int unreadableRecords(const ClassSnapshot &snapshot)
{
    return int(std::count_if(snapshot.notes.begin(), snapshot.notes.end(),
                             [](const FolderNote &n) { return n.text == UnreadableRecordNote; }));
}

QString unreadableText(int count)
{
    // Empty for none, which classMarks takes as nothing to report.
    if (count == 0) return {};
    return QStringLiteral("Записей, которые нельзя прочитать: %1. Их учеников нет в таблице и в "
                          "оценках. Обычно дело в правах: файлы учеников должны быть доступны "
                          "для чтения группе учителя (man tarvelo, раздел CLASS FOLDER).")
        .arg(count);
}
