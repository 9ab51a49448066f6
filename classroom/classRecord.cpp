// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classRecord.h"

#include "pattern/trayVariant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace
{

// Writes a pupil's record as compact JSON, reads it back and names its file. recordToJson takes
// the record as it is, cutting only the lists of wrong answers and of checks, while parseRecord
// doubts every byte and returns either a record or the text of an error, never half a record. It
// reads through Fields, one for the top object and one for each nested object, all writing to the
// same error string: the first fault stops the loops and is the one reported. A field added on one
// side needs its counterpart on the other, with a schema test where older records lack it.
const QString FormatName = QStringLiteral("tarvelo-class-record");

// In the order of LineResult's values: lineResultName indexes with the value and parseRecord turns
// the index back into it. Reordering either one alone would change what the names in existing
// records mean.
constexpr std::array<const char *, 4> ResultNames = {"right", "missing", "extra", "wrongKind"};

// Five values, such as [2, 0, 2, 5, "solid"]: column and row of one end, column and row of the
// other, then the kind. lineFromJson reads the same order.
QJsonArray lineToJson(const pattern::Line &line)
{
    return {line.from.x(), line.from.y(), line.to.x(), line.to.y(),
            line.kind == pattern::LineKind::Fold ? QStringLiteral("dashDotDot")
                                                 : QStringLiteral("solid")};
}

QString timeText(const QDateTime &at)
{
    // Qt writes a local time without its offset, and a reader in another time zone would take it
    // for its own. With a fixed offset the text ends like 09:15:00.000+03:00 and means the same
    // moment everywhere.
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Reads the fields of one JSON object; the first fault found is kept and every later
// read gives a harmless default, so the parse reads straight through.
class Fields
{
public:
    // Keeps a reference to the caller's error, which must outlive this object. `where` goes before
    // the key in the message, so a fault in a step reads as «steps[3].attempts».
    Fields(const QJsonObject &object, QString &error, const QString &where = {})
        : m_object(object), m_error(error), m_where(where)
    {
    }

    // Null counts as absent, which is a fault only for a required field; a wrong type is a fault
    // even in an optional one. The empty value returned then converts to an empty text, 0, false
    // or an empty array.
    QJsonValue value(const char *key, QJsonValue::Type type, bool required = true)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!m_error.isEmpty()) return {};
        if (value.isUndefined() || value.isNull()) {
            if (required) fail(key, QStringLiteral("нет поля"));
            return {};
        }
        if (value.type() != type) {
            fail(key, QStringLiteral("не тот тип"));
            return {};
        }
        return value;
    }

    QString text(const char *key, bool required = true)
    {
        return cleanedText(value(key, QJsonValue::String, required).toString());
    }

    // For JSON, whole numbers are of type Double too, so wholeness is tested here: 2.5 is refused.
    // After any fault the result is `low`, so callers get a value within their range and can
    // narrow it to int.
    qint64 integer(const char *key, qint64 low, qint64 high)
    {
        const QJsonValue v = value(key, QJsonValue::Double);
        if (!m_error.isEmpty()) return low;
        const double d = v.toDouble();
        if (d != std::floor(d) || d < double(low) || d > double(high)) {
            fail(key, QStringLiteral("число вне допустимого"));
            return low;
        }
        return qint64(d);
    }

    double number(const char *key, double low, double high)
    {
        const double d = value(key, QJsonValue::Double).toDouble();
        if (!m_error.isEmpty()) return low;
        // Put as a negated "within" so that a NaN, for which every comparison is false, would be
        // refused as well.
        if (!(d >= low && d <= high)) {
            fail(key, QStringLiteral("число вне допустимого"));
            return low;
        }
        return d;
    }

    bool boolean(const char *key) { return value(key, QJsonValue::Bool).toBool(); }

    QDateTime time(const char *key)
    {
        const QString text = value(key, QJsonValue::String).toString();
        if (!m_error.isEmpty()) return {};
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        if (!at.isValid()) fail(key, QStringLiteral("не время"));
        return at;
    }

    // An array over maxSize is refused whole and not shortened, so loops over the result are
    // bounded.
    QJsonArray array(const char *key, qsizetype maxSize, bool required = true)
    {
        const QJsonArray a = value(key, QJsonValue::Array, required).toArray();
        if (m_error.isEmpty() && a.size() > maxSize) {
            fail(key, QStringLiteral("слишком длинный список"));
            return {};
        }
        return a;
    }

    // Public because the parser also reports faults it finds itself, such as a list of the wrong
    // length. Later calls change nothing once there is an error.
    void fail(const char *key, const QString &why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("поле «%1%2»: %3").arg(m_where, QLatin1String(key), why);
    }

private:
    QJsonObject m_object;
    QString &m_error;
    QString m_where;
};

std::optional<pattern::Line> lineFromJson(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    // toArray() gives an empty array for any other type, so the size test holds for these too and
    // the indexing below stays in range.
    if (!value.isArray() || a.size() != 5 || !a.at(4).isString()) return std::nullopt;
    int coordinates[4];
    for (int i = 0; i < 4; ++i) {
        // Tested as a double before the cast, so that a fraction or a huge number is refused and
        // not silently turned into some other coordinate.
        const double d = a.at(i).toDouble(-1);
        // Lines may run past the board's grid but never far.
        if (!a.at(i).isDouble() || d != std::floor(d) || d < 0 || d > 1000) return std::nullopt;
        coordinates[i] = int(d);
    }
    const QString kind = a.at(4).toString();
    // An unknown kind fails the line; without this test it would be taken for a contour below.
    if (kind != QLatin1String("solid") && kind != QLatin1String("dashDotDot")) return std::nullopt;
    return pattern::Line{
        QPoint(coordinates[0], coordinates[1]), QPoint(coordinates[2], coordinates[3]),
        kind == QLatin1String("dashDotDot") ? pattern::LineKind::Fold : pattern::LineKind::Contour};
}

} // namespace

QString lineResultName(LineResult result)
{
    return QLatin1String(ResultNames[size_t(result)]);
}

QString recordFileName(const QString &run)
{
    return run + QStringLiteral(".json");
}

// Accepts lower-case hexadecimal groups of 8-4-4-4-12 and ".json". A run must therefore be an id
// of this form, or the name recordFileName makes from it is not recognised here.
bool isRecordFileName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.json$"));
    return pattern.match(name).hasMatch();
}

QByteArray recordToJson(const PupilRecord &record)
{
    QJsonArray steps;
    // Always StepCount entries in order. The number in "step" is for whoever reads the file:
    // parseRecord goes by the place in the list. Seconds are kept to a tenth, 12.34 as 12.3.
    for (int i = 0; i < StepCount; ++i) {
        const StepRecord &s = record.steps[size_t(i)];
        steps.append(QJsonObject{
            {QStringLiteral("step"), i + 1},
            {QStringLiteral("attempts"), s.attempts},
            {QStringLiteral("help"), s.help},
            {QStringLiteral("seconds"), std::round(s.seconds * 10) / 10},
            {QStringLiteral("passed"), s.passed},
            {QStringLiteral("wrong"), QJsonArray::fromStringList(s.wrongAnswers.first(
                                          qMin(s.wrongAnswers.size(), MaxRecordAnswers)))}});
    }
    QJsonArray checks;
    // The first MaxRecordChecks are kept. parseRecord refuses a longer list together with its
    // record, so the cut here keeps the record readable; the wrong answers above are cut for the
    // same reason.
    for (const PatternCheckRecord &c :
         record.checks.first(qMin(record.checks.size(), MaxRecordChecks)))
        checks.append(QJsonObject{{QStringLiteral("seconds"), std::round(c.seconds * 10) / 10},
                                  {QStringLiteral("score"), c.score},
                                  {QStringLiteral("missing"), c.missing},
                                  {QStringLiteral("wrongKind"), c.wrongKind},
                                  {QStringLiteral("extra"), c.extra}});
    QJsonArray drawing;
    for (const pattern::Line &line : record.drawing)
        drawing.append(lineToJson(line));

    QJsonObject object{{QStringLiteral("format"), FormatName},
                       {QStringLiteral("schema"), RecordSchema},
                       {QStringLiteral("run"), record.run},
                       {QStringLiteral("revision"), record.revision},
                       {QStringLiteral("pupil"), record.pupil},
                       {QStringLiteral("login"), record.login},
                       {QStringLiteral("machine"), record.machine},
                       {QStringLiteral("version"), record.version},
                       {QStringLiteral("started"), timeText(record.started)},
                       {QStringLiteral("updated"), timeText(record.updated)},
                       {QStringLiteral("step"), record.step},
                       {QStringLiteral("steps"), steps},
                       {QStringLiteral("drawing"), drawing},
                       {QStringLiteral("checks"), checks}};
    // Only a variant other than the drawing's own: without one the record is as it was.
    if (record.variant != pattern::DrawingVariant)
        object.insert(QStringLiteral("variant"), record.variant);
    if (record.pattern) {
        QJsonArray lines;
        for (const CheckedLine &c : record.pattern->lines) {
            // A checked line is a plain line with the result's name as a sixth value.
            QJsonArray line = lineToJson(c.line);
            line.append(lineResultName(c.result));
            lines.append(line);
        }
        object.insert(QStringLiteral("pattern"),
                      QJsonObject{{QStringLiteral("verdict"), record.pattern->verdict},
                                  {QStringLiteral("score"), record.pattern->score},
                                  {QStringLiteral("lines"), lines}});
    } else {
        // Null says that there is no check; parseRecord reads it, like an absent field, as no
        // pattern.
        object.insert(QStringLiteral("pattern"), QJsonValue::Null);
    }
    // Compact: a third of the bytes to write, send and parse.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

RecordParse parseRecord(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return {std::nullopt, QStringLiteral("пустой файл")};
    // Comes before the parse, so that a huge file costs no parsing time or memory.
    if (bytes.size() > MaxRecordBytes)
        return {std::nullopt, QStringLiteral("файл больше 1 МБ, пропущен")};

    QJsonParseError parseError{};
    // Qt's parser stops at a nesting depth of 1024 with its own error.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
    if (parseError.error == QJsonParseError::DeepNesting)
        return {std::nullopt, QStringLiteral("слишком глубокая вложенность")};
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("не JSON или файл оборван (%1, знак %2)")
                                  .arg(parseError.errorString())
                                  .arg(parseError.offset)};
    // Tested before the fields, so that some other JSON file is called not a lesson's record
    // instead of one with a missing field.
    if (!document.isObject() ||
        document.object().value(QLatin1String("format")).toString() != FormatName)
        return {std::nullopt, QStringLiteral("не запись урока")};

    const QJsonObject object = document.object();
    QString error;
    Fields fields(object, error);
    // Read first and settled before the rest, because it decides which fields must be there. A
    // record of a newer schema is named as such and not blamed for fields unknown here.
    const qint64 schema = fields.integer("schema", 0, std::numeric_limits<int>::max());
    if (!error.isEmpty()) return {std::nullopt, error};
    if (schema < OldestRecordSchema || schema > RecordSchema)
        return {std::nullopt,
                QStringLiteral("запись другой версии программы (схема %1)").arg(schema)};

    PupilRecord record;
    record.run = fields.text("run");
    // 2^50 is below 2^53, up to which a double holds every whole number exactly, so no revision in
    // range is rounded.
    record.revision = fields.integer("revision", 0, qint64(1) << 50);
    record.pupil = fields.text("pupil");
    record.login = fields.text("login", false);
    record.machine = fields.text("machine", false);
    record.version = fields.text("version", false);
    record.started = fields.time("started");
    record.updated = fields.time("updated");
    record.step = int(fields.integer("step", 1, ResultsStep));

    const QJsonArray steps = fields.array("steps", StepCount);
    // array() has already refused more than StepCount, this refuses fewer. With both, the index
    // into record.steps below stays in range.
    if (error.isEmpty() && steps.size() != StepCount)
        fields.fail("steps", QStringLiteral("нужно %1 шагов").arg(StepCount));
    for (qsizetype i = 0; error.isEmpty() && i < steps.size(); ++i) {
        if (!steps.at(i).isObject()) {
            fields.fail("steps", QStringLiteral("шаг не объект"));
            break;
        }
        Fields step(steps.at(i).toObject(), error, QStringLiteral("steps[%1].").arg(i));
        StepRecord &s = record.steps[size_t(i)];
        s.attempts = int(step.integer("attempts", 0, 1000000));
        s.help = step.boolean("help");
        s.seconds = step.number("seconds", 0, 1e9);
        s.passed = step.boolean("passed");
        // Schema 1 has no "wrong" list, so its steps keep their empty one.
        if (schema < 2) continue;
        for (const QJsonValue &answer : step.array("wrong", MaxRecordAnswers)) {
            if (!answer.isString()) {
                step.fail("wrong", QStringLiteral("ответ не текст"));
                break;
            }
            s.wrongAnswers << cleanedText(answer.toString());
        }
    }

    // Records of the drawing's own tray, older ones too, have none.
    if (error.isEmpty() && !object.value(QLatin1String("variant")).isUndefined())
        record.variant = int(fields.integer("variant", 0, pattern::variantCount() - 1));

    // After an earlier fault this is empty, so the loop does not run and the first error stands.
    const QJsonArray drawing = fields.array("drawing", MaxRecordLines, false);
    for (const QJsonValue &value : drawing) {
        const std::optional<pattern::Line> line = lineFromJson(value);
        if (!line) {
            fields.fail("drawing", QStringLiteral("линия не в виде [столбец, строка, столбец, "
                                                  "строка, вид]"));
            break;
        }
        record.drawing << *line;
    }

    // From schema 2 on the list is required, even if empty.
    const QJsonArray checks = schema < 2 ? QJsonArray() : fields.array("checks", MaxRecordChecks);
    for (qsizetype i = 0; error.isEmpty() && i < checks.size(); ++i) {
        if (!checks.at(i).isObject()) {
            fields.fail("checks", QStringLiteral("проверка не объект"));
            break;
        }
        Fields check(checks.at(i).toObject(), error, QStringLiteral("checks[%1].").arg(i));
        PatternCheckRecord c;
        c.seconds = check.number("seconds", 0, 1e9);
        c.score = int(check.integer("score", 0, 100));
        c.missing = int(check.integer("missing", 0, 1000000));
        c.wrongKind = int(check.integer("wrongKind", 0, 1000000));
        c.extra = int(check.integer("extra", 0, 1000000));
        record.checks << c;
    }

    // This variable hides the namespace of the same name, yet pattern::Line below still compiles,
    // because the lookup of a name before :: passes over variables.
    const QJsonValue pattern = object.value(QLatin1String("pattern"));
    if (error.isEmpty() && pattern.isObject()) {
        Fields check(pattern.toObject(), error, QStringLiteral("pattern."));
        PatternResult result;
        result.verdict = check.text("verdict", false);
        result.score = int(check.integer("score", 0, 100));
        for (const QJsonValue &value : check.array("lines", MaxRecordLines)) {
            const QJsonArray a = value.toArray();
            // The first five values are read as a plain line. The size is tested first, so a
            // shorter array or a value that is no array is never indexed.
            const std::optional<pattern::Line> line =
                a.size() == 6 ? lineFromJson(QJsonArray{a[0], a[1], a[2], a[3], a[4]})
                              : std::nullopt;
            // Compared as std::string, hence by content; two const char pointers would be compared
            // by address. A wrong size gives "", which is none of the names.
            const auto name = std::find(ResultNames.begin(), ResultNames.end(),
                                        a.size() == 6 ? a.at(5).toString().toStdString() : "");
            if (!line || name == ResultNames.end()) {
                check.fail("lines", QStringLiteral("линия проверки не в нужном виде"));
                break;
            }
            // The place in ResultNames is the value again: "extra" at index 2 becomes
            // LineResult(2).
            result.lines << CheckedLine{*line, LineResult(name - ResultNames.begin())};
        }
        record.pattern = result;
    } else if (error.isEmpty() && !pattern.isNull() && !pattern.isUndefined()) {
        fields.fail("pattern", QStringLiteral("не тот тип"));
    }

    // text() lets an empty string pass as present, but a run without an id could not be told from
    // others or given a file name.
    if (error.isEmpty() && record.run.isEmpty()) fields.fail("run", QStringLiteral("пусто"));
    // The one way out for all faults since the schema was accepted; what was read up to then is
    // dropped with the record.
    if (!error.isEmpty()) return {std::nullopt, error};
    return {record, {}};
}
