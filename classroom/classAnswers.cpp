// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classAnswers.h"

#include "classroom/classPdf.h"
#include "classroom/classSettings.h"

#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cmath>

// Turns the runs of a class into what the teacher is shown: wrong answers tallied by step, the
// hardest steps, the pattern lines most often missed or of the wrong kind, and one row per pupil.
// classView hands one list of runs to the row builder and to the tallies, then sums the rows. Runs
// are tied to a pupil by the key made here, from the trimmed lower-case login or, without one, the
// case-folded name; the prefixes keep a login "anna" apart from a name "anna". The answer tallies
// leave out runs under doubt, while pupilRows keeps them. Nothing is remembered between calls, and
// the current time is passed in.
QString classPupilKey(const PupilRecord &record)
{
    const QString login = record.login.trimmed().toLower();
    return login.isEmpty() ? QStringLiteral("name:") + record.pupil.toCaseFolded()
                           : QStringLiteral("login:") + login;
}

namespace
{

// As the marks, the chart and the pattern picture count a run: unless it is under doubt.
bool counts(const ClassRun &run)
{
    // A run that was never judged counts too; only a verdict that was given can exclude it.
    return !run.verdict.judged || run.verdict.counts();
}

QString shownName(const PupilRecord &record)
{
    return record.pupil.isEmpty() ? QStringLiteral("—") : record.pupil;
}

QString percent(double share)
{
    // Rounds to the nearest whole percent, halves upwards: a share of 0.125 gives "13%".
    return QStringLiteral("%1%").arg(std::lround(100 * share));
}

// Russian plural of a count: 1 ответ, 2 ответа, 5 ответов.
QString plural(int n, const QString &one, const QString &few, const QString &many)
{
    const int tens = n % 100, units = n % 10;
    // The teens must be tested before the last digit: 12 takes the "many" form though it ends in
    // 2, while 21 and 22 follow their last digit. 112 is caught as well, since only the last two
    // digits are looked at.
    if (tens >= 11 && tens <= 14) return many;
    if (units == 1) return one;
    if (units >= 2 && units <= 4) return few;
    return many;
}

} // namespace

// Pupils are counted once by key however many runs they have, but `times` grows with every kept
// answer. A pupil who gave the same text in two runs therefore adds 1 to `pupils` and 2 to
// `times`.
StepAnswers stepAnswers(const QList<ClassRun> &runs, int step)
{
    StepAnswers result;
    result.step = step;
    // Guards the index `step - 1` below; a step out of range gives an empty result that still
    // carries its number.
    if (step < FirstStep || step > LastStep) return result;
    QSet<QString> reached, wrong;
    struct Tally {
        QSet<QString> pupils;
        QStringList names;
        int times = 0;
    };
    QHash<QString, Tally> tallies;
    for (const ClassRun &run : runs) {
        const PupilRecord &r = run.record;
        // A run has reached a step when its current step is that one or a later one, so a pupil
        // still working on the step is in the share's divisor.
        if (r.step < step || !counts(run)) continue;
        const QString pupil = classPupilKey(r);
        reached.insert(pupil);
        const StepRecord &s = r.steps[size_t(step - 1)];
        // Every try past the first is a wrong answer, whether its text was kept or not.
        const int wrongTries = qMax(0, s.attempts - 1);
        if (wrongTries > 0) wrong.insert(pupil);
        int kept = 0;
        for (const QString &text : s.wrongAnswers) {
            if (text.isEmpty()) continue;
            ++kept;
            Tally &tally = tallies[text];
            ++tally.times;
            // The name is added together with the key, so two pupils who share a name are both
            // listed and the names match the pupil count.
            if (!tally.pupils.contains(pupil)) {
                tally.pupils.insert(pupil);
                tally.names << shownName(r);
            }
        }
        // Tries whose text is missing or empty: with 4 attempts and 2 kept texts, 3 wrong tries
        // less 2 leave 1 unrecorded. Clamped, so that a record with more texts than attempts
        // cannot lower the sum of the others.
        result.unrecorded += qMax(0, wrongTries - kept);
    }
    result.reached = int(reached.size());
    result.wrongPupils = int(wrong.size());
    for (auto t = tallies.cbegin(); t != tallies.cend(); ++t) {
        GivenAnswer answer;
        answer.text = t.key();
        answer.pupils = int(t->pupils.size());
        answer.share = result.reached > 0 ? double(answer.pupils) / result.reached : 0;
        answer.times = t->times;
        answer.names = t->names;
        std::sort(answer.names.begin(), answer.names.end(),
                  [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
        result.answers << answer;
    }
    // The hash gives its entries in no fixed order, so ties are broken down to the text, which is
    // unique here; equal data then always lists in the same order.
    std::sort(result.answers.begin(), result.answers.end(),
              [](const GivenAnswer &a, const GivenAnswer &b) {
                  if (a.pupils != b.pupils) return a.pupils > b.pupils;
                  if (a.times != b.times) return a.times > b.times;
                  return a.text < b.text;
              });
    return result;
}

// Neither limit may be negative, as both are passed on to QList::first. With 5 names and
// `namesShown` 3, the line ends in three names and "и ещё 2".
QStringList stepAnswerLines(const StepAnswers &answers, int lines, int namesShown)
{
    QStringList out;
    for (const GivenAnswer &a : answers.answers.first(qMin(answers.answers.size(), lines))) {
        QStringList names = a.names.first(qMin(a.names.size(), namesShown));
        if (a.names.size() > namesShown)
            names << QStringLiteral("и ещё %1").arg(a.names.size() - namesShown);
        out << QStringLiteral("«%1» — %2 из %3 (%4): %5")
                   .arg(a.text)
                   .arg(a.pupils)
                   .arg(answers.reached)
                   .arg(percent(a.share), names.join(QStringLiteral(", ")));
    }
    return out;
}

// Ranks steps by wrong tries per run that reached them. Attempts of 1, 3 and 2 in three runs make
// 0 + 2 + 1 = 3 wrong tries, a score of 1.0. Here runs are counted, not pupils, so someone with
// two runs weighs twice.
QList<int> hardestSteps(const QList<ClassRun> &runs, int count)
{
    QList<QPair<double, int>> wrongPerPupil;
    for (const int step : QuestionSteps) {
        int reached = 0, wrong = 0;
        for (const ClassRun &run : runs) {
            const PupilRecord &r = run.record;
            if (r.step < step || !counts(run)) continue;
            ++reached;
            const StepRecord &s = r.steps[size_t(step - 1)];
            wrong += qMax(0, s.attempts - 1);
        }
        // Steps nobody reached would divide by zero, and steps without a wrong try are not hard,
        // so fewer than `count` steps may come back.
        if (reached > 0 && wrong > 0) wrongPerPupil << qMakePair(double(wrong) / reached, step);
    }
    // Stable, so steps with equal scores stay in the order of QuestionSteps.
    std::stable_sort(wrongPerPupil.begin(), wrongPerPupil.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<int> steps;
    for (const auto &entry : wrongPerPupil.first(qMin(wrongPerPupil.size(), qsizetype(count))))
        steps << entry.second;
    return steps;
}

double troubleShare(const KeyLineStats &line, int checkedRuns)
{
    // Both kinds of trouble add up: 3 missed and 2 of the wrong kind in 10 checked runs give 0.5.
    return checkedRuns > 0 ? double(line.missed + line.wrongKind) / checkedRuns : 0;
}

QString keyLineName(const pattern::Line &line)
{
    QPoint a = line.from, b = line.to;
    // Orders the ends by column, then row, so the name does not depend on which way the line was
    // stored: (5, 2) to (1, 2) reads as row 2, columns 1–5.
    if (std::make_pair(b.x(), b.y()) < std::make_pair(a.x(), a.y())) std::swap(a, b);
    const QString kind = line.kind == pattern::LineKind::Fold ? QStringLiteral("линия сгиба")
                                                              : QStringLiteral("контур");
    if (a.y() == b.y())
        return QStringLiteral("%1 в строке %2, столбцы %3–%4")
            .arg(kind)
            .arg(a.y())
            .arg(a.x())
            .arg(b.x());
    if (a.x() == b.x())
        return QStringLiteral("%1 в столбце %2, строки %3–%4")
            .arg(kind)
            .arg(a.x())
            .arg(qMin(a.y(), b.y()))
            .arg(qMax(a.y(), b.y()));
    return QStringLiteral("%1 от (%2, %3) до (%4, %5)")
        .arg(kind)
        .arg(a.x())
        .arg(a.y())
        .arg(b.x())
        .arg(b.y());
}

QList<KeyLineStats> troubledLines(const PatternStats &stats)
{
    // Unit steps of one straight line with the same figures are told as one line.
    QList<KeyLineStats> joined;
    for (const KeyLineStats &k : stats.keyLines) {
        if (k.missed + k.wrongKind == 0) continue;
        joined << k;
    }
    const auto direction = [](const pattern::Line &l) {
        return QPoint(l.to.x() - l.from.x(), l.to.y() - l.from.y());
    };
    const auto sameWay = [&](const pattern::Line &a, const pattern::Line &b) {
        const QPoint da = direction(a), db = direction(b);
        // A zero cross product means parallel, opposite directions included, so a step stored
        // backwards can still be joined.
        return da.x() * db.y() - da.y() * db.x() == 0;
    };
    // Each merge removes one entry and starts the search afresh, since the longer line may now
    // touch one already passed over. It ends when a full pass joins nothing.
    for (bool merged = true; merged;) {
        merged = false;
        for (qsizetype i = 0; i < joined.size() && !merged; ++i)
            for (qsizetype j = i + 1; j < joined.size() && !merged; ++j) {
                KeyLineStats &a = joined[i];
                const KeyLineStats &b = joined[j];
                // Only lines with identical figures join, and the figures are kept rather than
                // summed: they stay true of each part, and length does not push a line up the
                // list.
                if (a.line.kind != b.line.kind || a.missed != b.missed ||
                    a.wrongKind != b.wrongKind || !sameWay(a.line, b.line))
                    continue;
                // Copies of the ends, because `a.line` is overwritten from them below.
                const QPoint ends[2] = {a.line.from, a.line.to};
                const QPoint others[2] = {b.line.from, b.line.to};
                for (int e = 0; e < 2 && !merged; ++e)
                    for (int o = 0; o < 2 && !merged; ++o)
                        if (ends[e] == others[o] &&
                            sameWay(a.line, {ends[1 - e], others[1 - o], a.line.kind})) {
                            // Keeps the two ends that are not shared: (0, 0)–(1, 0) and (2, 0)–(1,
                            // 0) meet at (1, 0) and become (0, 0)–(2, 0).
                            a.line = {ends[1 - e], others[1 - o], a.line.kind};
                            // `b` refers into the list and must not be used after this; setting
                            // `merged` ends all four inner loops.
                            joined.removeAt(j);
                            merged = true;
                        }
            }
    }
    std::stable_sort(joined.begin(), joined.end(),
                     [](const KeyLineStats &a, const KeyLineStats &b) {
                         return a.missed + a.wrongKind > b.missed + b.wrongKind;
                     });
    return joined;
}

// The brief form puts the percentage first and drops the separate counts of missed and wrong-kind
// lines.
QStringList mostMissedLines(const PatternStats &stats, int count, bool brief)
{
    const QList<KeyLineStats> joined = troubledLines(stats);
    QStringList out;
    for (const KeyLineStats &k : joined.first(qMin(joined.size(), qsizetype(count))))
        out << (brief ? QStringLiteral("%1 — %2").arg(percent(troubleShare(k, stats.checkedRuns)),
                                                      keyLineName(k.line))
                      : QStringLiteral("%1: %2 (пропущена %3, не того вида %4)")
                            .arg(keyLineName(k.line), percent(troubleShare(k, stats.checkedRuns)))
                            .arg(k.missed)
                            .arg(k.wrongKind));
    return out;
}

HelpThresholds configuredHelpThresholds()
{
    // Locked, only the machine's file counts, as for every setting of the class.
    const QSettings s(classSettingsLocked() ? QSettings::SystemScope : QSettings::UserScope,
                      QStringLiteral("tarvelo"), QStringLiteral("tarvelo"));
    // A value that is absent, not a number or out of range leaves the default of HelpThresholds in
    // place.
    HelpThresholds t;
    bool ok = false;
    const int wrong = s.value(QStringLiteral("class/stuckWrongAnswers")).toInt(&ok);
    if (ok && wrong >= 1 && wrong <= 100) t.wrongAnswers = wrong;
    const int idle = s.value(QStringLiteral("class/idleMinutes")).toInt(&ok);
    if (ok && idle >= 1 && idle <= 24 * 60) t.idleMinutes = idle;
    return t;
}

QString wrongAnswersText(int count, int step)
{
    return QStringLiteral("%1 %2 на шаге %3")
        .arg(count)
        .arg(plural(count, QStringLiteral("неверный ответ"), QStringLiteral("неверных ответа"),
                    QStringLiteral("неверных ответов")))
        .arg(step);
}

qint64 PupilRow::urgency() const
{
    if (!needsHelp()) return 0;
    // Wrong answers weigh first and idle minutes only break ties: 3 wrong and 7 idle give 300008,
    // above 200501 for 2 wrong and 500 idle. The added 1 keeps the result above the 0 of those who
    // need no help.
    return qint64(wrongOnStep) * 100000 + idleMinutes + 1;
}

QList<PupilRow> pupilRows(const QList<ClassRun> &runs, const QDateTime &now,
                          const HelpThresholds &thresholds)
{
    QHash<QString, qsizetype> index;
    // The groups point into `runs`, which must stay unchanged while they are in use. Rows come out
    // in the order in which pupils first appear there.
    QList<QList<const ClassRun *>> groups;
    for (const ClassRun &run : runs) {
        const QString key = classPupilKey(run.record);
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            index.insert(key, groups.size());
            groups.append({&run});
        } else {
            groups[*found] << &run;
        }
    }
    QList<PupilRow> rows;
    rows.reserve(groups.size());
    for (QList<const ClassRun *> &group : groups) {
        // Newest start first: the front run alone supplies the step, mark and state of the row,
        // even when it is under doubt.
        std::stable_sort(group.begin(), group.end(), [](const ClassRun *a, const ClassRun *b) {
            return a->record.started > b->record.started;
        });
        const ClassRun &newest = *group.front();
        const PupilRecord &r = newest.record;
        const RunRow run = runRow(newest, now);
        PupilRow row;
        row.key = classPupilKey(r);
        row.pupil = run.pupil;
        row.login = run.login;
        for (const ClassRun *g : group)
            row.runs << g->record.run;
        row.step = r.step;
        row.stepText = run.stepText;
        row.attemptsText = run.attemptsText;
        row.helpText = run.helpText;
        row.patternText = run.patternText;
        row.variantText = run.variantText;
        row.otherVariant = run.otherVariant;
        row.seconds = run.seconds;
        row.mark = run.mark;
        if (!r.finished()) {
            // The step comes from a record, so it is bounded before it is used as an index.
            const StepRecord &s = r.steps[size_t(qBound(1, r.step, StepCount) - 1)];
            if (asksQuestion(r.step)) {
                row.wrongOnStep = qMax(0, s.attempts - 1);
                if (!s.wrongAnswers.isEmpty()) row.lastAnswer = s.wrongAnswers.back();
            }
            row.silent =
                newest.arrived.isValid() && newest.arrived.secsTo(now) >= SilentRecordSeconds;
            // Counted from the threshold on only, so that the rows of a class at work do not
            // all change every minute.
            if (newest.changed.isValid() && !row.silent)
                row.idleMinutes = int(qMax<qint64>(0, newest.changed.secsTo(now)) / 60);
            // With a threshold of 5, a last change 290 seconds ago is 4 whole minutes and shows as
            // 0. A silent run also stays at 0, so it gives no idleness reason.
            if (row.idleMinutes < thresholds.idleMinutes) row.idleMinutes = 0;
            if (row.wrongOnStep >= thresholds.wrongAnswers)
                row.reasons << wrongAnswersText(row.wrongOnStep, r.step);
            if (row.idleMinutes >= thresholds.idleMinutes)
                row.reasons << QStringLiteral("нет действий %1 мин").arg(row.idleMinutes);
        }
        // The teacher's acceptance clears this flag, but the doubt's text stays in the row and in
        // its state.
        row.doubtful = run.doubtful && !run.accepted;
        row.doubtText = run.doubtText;
        QStringList state;
        // The doubt's part of the run's state: "изменена другой учётной записью — не в оценках…"
        if (run.doubtful) state << run.stateText.section(QStringLiteral("; "), 0, 0);
        if (row.silent)
            state << QStringLiteral("записи не приходят с %1, компьютер «%2»")
                         .arg(newest.arrived.date() == now.date()
                                  ? newest.arrived.toString(QStringLiteral("HH:mm:ss"))
                                  : newest.arrived.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                              r.machine.isEmpty() ? QStringLiteral("?") : r.machine);
        // "Finished" or "working" is said only when there is no doubt, silence or reason for help
        // to tell.
        if (!row.reasons.isEmpty())
            state << row.reasons;
        else if (state.isEmpty())
            state << (r.finished() ? QStringLiteral("закончил") : QStringLiteral("работает"));
        row.stateText = state.join(QStringLiteral("; "));
        if (group.size() > 1) row.stateText += QStringLiteral(" · уроков: %1").arg(group.size());
        rows << row;
    }
    return rows;
}

ClassView classView(const QList<ClassRun> &runs, const QDateTime &now,
                    const HelpThresholds &thresholds)
{
    ClassView view;
    view.rows = pupilRows(runs, now, thresholds);
    view.steps = stepStats(runs);
    for (int step = FirstStep; step <= LastStep; ++step)
        view.answers[size_t(step - 1)] = stepAnswers(runs, step);
    view.pattern = patternStats(runs);
    for (const PupilRow &row : view.rows) {
        // The flags add as 0 or 1, so these three totals count pupils by their newest run, whereas
        // `doubtful` below counts runs.
        view.finished += row.step == ResultsStep;
        view.needHelp += row.needsHelp();
        view.silent += row.silent;
    }
    for (qsizetype i = 0; i < runs.size(); ++i) {
        view.doubtful += !counts(runs[i]);
        // The stored positions hold only for this very list of runs; if a run's id occurs twice,
        // the later position wins.
        view.runIndex.insert(runs[i].record.run, i);
    }
    view.hardest = hardestSteps(runs, 3);
    view.variants = hasVariants(runs);
    return view;
}
