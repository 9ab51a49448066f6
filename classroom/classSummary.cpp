// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classSummary.h"

#include "files/atomicFile.h"
#include "pattern/variantCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cmath>
#include <map>

double stepCredit(const StepRecord &step)
{
    if (!step.passed) return 0;
    const double lost =
        WrongAttemptPenalty * qMax(0, step.attempts - 1) + (step.help ? HelpPenalty : 0.0);
    return qMax(0.0, 1.0 - lost);
}

int lessonMark(const PupilRecord &record)
{
    double parts = 0;
    for (const int step : QuestionSteps)
        parts += stepCredit(record.steps[size_t(step - 1)]);
    if (record.pattern) parts += qBound(0, record.pattern->score, 100) / 100.0;
    return int(std::lround(100.0 * parts / MarkParts));
}

QString durationText(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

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
        row.seconds += qint64(s.seconds);
    }
    row.attemptsText = attempts.join(QLatin1Char(' '));
    row.helpText = help.isEmpty() ? QStringLiteral("—") : help.join(QStringLiteral(", "));
    row.patternText = r.pattern ? QString::number(r.pattern->score) : QStringLiteral("—");
    row.otherVariant = r.pattern && r.pattern->verdict.startsWith(pattern::VerdictOtherVariant);
    row.variantText = row.otherVariant
                          ? QStringLiteral("%1: начерчен другой вариант").arg(r.variant)
                          : QString::number(r.variant);
    row.mark = lessonMark(r);
    if (!r.finished()) {
        const StepRecord &current = r.steps[size_t(qBound(1, r.step, StepCount) - 1)];
        row.stuck = asksQuestion(r.step) && current.attempts - 1 >= StuckWrongAnswers;
        row.idle = run.changed.isValid() && run.changed.secsTo(now) >= IdleSeconds;
    }
    QStringList state;
    if (r.finished()) state << QStringLiteral("закончил");
    if (row.stuck)
        state << QStringLiteral("застрял: %1 неверных ответа")
                     .arg(r.steps[size_t(r.step - 1)].attempts - 1);
    if (row.idle) state << QStringLiteral("нет изменений 5 минут");
    if (state.isEmpty()) state << QStringLiteral("работает");
    row.stateText = state.join(QStringLiteral("; "));
    return row;
}

std::array<StepStats, StepCount> stepStats(const QList<ClassRun> &runs)
{
    std::array<StepStats, StepCount> stats{};
    std::array<int, StepCount> passed{};
    std::array<int, StepCount> helped{};
    std::array<double, StepCount> attempts{};
    for (const ClassRun &run : runs) {
        for (int i = 0; i < StepCount; ++i) {
            const StepRecord &s = run.record.steps[size_t(i)];
            if (i + 1 > run.record.step) break;
            ++stats[size_t(i)].pupils;
            if (s.help) ++helped[size_t(i)];
            if (s.passed && asksQuestion(i + 1)) {
                ++passed[size_t(i)];
                attempts[size_t(i)] += s.attempts;
            }
        }
    }
    for (size_t i = 0; i < stats.size(); ++i) {
        if (passed[i] > 0) stats[i].averageAttempts = attempts[i] / passed[i];
        if (stats[i].pupils > 0) stats[i].helpShare = double(helped[i]) / stats[i].pupils;
    }
    return stats;
}

PatternStats patternStats(const QList<ClassRun> &runs)
{
    PatternStats stats;
    QList<KeyLineStats> &lines = stats.keyLines;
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
        if (!run.record.pattern) continue;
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

QString feedback(const PupilRecord &r)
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
    text += r.pattern ? QStringLiteral(" Развёртка: %1 из 100.").arg(r.pattern->score)
                      : QStringLiteral(" Развёртка не проверена.");
    if (!r.finished()) text += QStringLiteral(" Урок не закончен (шаг %1).").arg(r.step);
    return text;
}

} // namespace

QByteArray classCsv(const QList<ClassRun> &runs)
{
    // One row per pupil, the newest run: Moodle would take the last of several rows anyway.
    QMap<QString, const PupilRecord *> newest;
    for (const ClassRun &run : runs) {
        const PupilRecord &r = run.record;
        const QString key = r.login.isEmpty() ? QStringLiteral("name:") + r.pupil.toCaseFolded()
                                              : QStringLiteral("login:") + r.login.toCaseFolded();
        const PupilRecord *&held = newest[key];
        if (!held || held->started < r.started) held = &r;
    }
    QList<const PupilRecord *> rows = newest.values();
    std::sort(rows.begin(), rows.end(), [](const PupilRecord *a, const PupilRecord *b) {
        return a->pupil.localeAwareCompare(b->pupil) < 0;
    });

    QString csv = QStringLiteral("\"Ученик\",\"Логин\",\"Оценка\",\"Отзыв\"\n");
    for (const PupilRecord *r : rows)
        csv += QStringList{csvCell(r->pupil), csvCell(r->login),
                           csvCell(QString::number(lessonMark(*r))), csvCell(feedback(*r))}
                   .join(QLatin1Char(',')) +
               QLatin1Char('\n');
    return csv.toUtf8();
}

QString saveClassCsv(const QList<ClassRun> &runs, const QString &path)
{
    const QFileInfo target(path);
    const FileWrite written = writeFileAtomically(target.absolutePath(), target.fileName(),
                                                  classCsv(runs), WriteTarget::ChosenPath);
    return written.ok() ? QString()
                        : QStringLiteral("Файл «%1» не записан: %2")
                              .arg(QDir::toNativeSeparators(path), written.reason());
}
