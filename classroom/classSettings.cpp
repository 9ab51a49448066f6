// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classSettings.h"

#include "classroom/classRecord.h"
#include "files/outsideFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace
{

// Reads and stores the class's configuration and what is remembered of pupils and records, through
// QSettings, and reads the class list from the class folder. Class values pass through
// classSettings(), which asks the machine's file for the lock and then opens either that file
// alone or the user's with its fallback. The pupil is stored in the user's scope with the account
// that entered it, and offeredPupil compares the two before it offers anything. Accepted
// fingerprints and record owners have user files of their own, keyed by run id. No settings object
// outlives the call that made it.
const QString Organisation = QStringLiteral("tarvelo");

QSettings machineSettings()
{
    // On Linux the native format is this INI file, with the ".conf" ending.
    return QSettings(QSettings::SystemScope, Organisation, QStringLiteral("tarvelo"));
}

QSettings userSettings()
{
    // The user's file, falling back to the machine's for what it does not set.
    return QSettings(QSettings::UserScope, Organisation, QStringLiteral("tarvelo"));
}

// The class's settings: the machine's alone when it locks them.
QSettings classSettings()
{
    // QSettings can be neither copied nor moved. Both branches are temporaries of the same type,
    // so the chosen one is built directly in the caller; a named local returned here would not
    // compile.
    return classSettingsLocked() ? machineSettings() : userSettings();
}

bool isTrue(const QVariant &value)
{
    // An absent key gives an empty text and so counts as false, as does any other word, "on"
    // included.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1") ||
           text == QLatin1String("yes");
}

QStringList listValue(const QVariant &value)
{
    // INI gives "a, b" as a list of two and "a" as a text.
    QStringList items = value.toStringList();
    if (items.isEmpty() && !value.toString().isEmpty()) items = {value.toString()};
    QStringList out;
    // Split once more at commas, because a quoted INI value "lab1, lab2" arrives as a single text:
    // it becomes lab1 and lab2. Blank parts are dropped, so a trailing comma adds no empty account
    // name.
    for (QString item : items) {
        for (const QString &part : item.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty()) out << part.trimmed();
    }
    return out;
}

// One line of a CSV file as a spreadsheet writes it.
QStringList csvFields(const QString &line, QChar separator)
{
    // A scan with one bit of state, inside or outside quotes. With a comma as separator, `"Li,
    // ""Al""",al` gives `Li, "Al"` and `al`: the first comma is kept as text, and each doubled
    // quote becomes one.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                // Skips the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it. An empty line therefore still gives one empty
    // field, and a quote left open runs to the end of the line.
    fields << field;
    return fields;
}

} // namespace

QString configuredClassFolder()
{
    return classSettings().value(QStringLiteral("class/folder")).toString().trimmed();
}

bool classSettingsLocked()
{
    // Has to read the machine's file directly: classSettings() calls this function, so going
    // through it would recurse without end, and a user's own `locked` must not count.
    return isTrue(machineSettings().value(QStringLiteral("class/locked")));
}

bool AccountSettings::isShared(const QString &account) const
{
    return sharedAccounts.contains(account);
}

QString AccountSettings::loginOf(const QString &account) const
{
    return logins.value(account, account);
}

AccountSettings configuredAccounts()
{
    QSettings s = classSettings();
    AccountSettings accounts;
    accounts.ownAccounts = isTrue(s.value(QStringLiteral("class/ownAccounts")));
    accounts.sharedAccounts = listValue(s.value(QStringLiteral("class/sharedAccounts")));
    // Entered only after the class/ keys are read, since from here on every key is looked up below
    // [logins].
    s.beginGroup(QStringLiteral("logins"));
    for (const QString &account : s.childKeys()) {
        const QString login = cleanedText(s.value(account).toString());
        // An entry with no text left after cleaning is skipped, so loginOf falls back to the
        // account's name instead of returning an empty login.
        if (!login.isEmpty()) accounts.logins.insert(account, login);
    }
    return accounts;
}

QString accountName(qint64 uid)
{
    // A negative id stands for an unknown owner; cast to the unsigned uid_t it would name some
    // large id instead.
    if (uid < 0) return {};
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    // An unknown id is reported as success with `found` left null, so both are tested. The name
    // points into `buffer` and has to be copied out before that goes.
    if (getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString currentAccount()
{
    const QString name = accountName(qint64(geteuid()));
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

PupilIdentity rememberedPupil()
{
    const QSettings s = userSettings();
    return {s.value(QStringLiteral("pupil/name")).toString(),
            s.value(QStringLiteral("pupil/login")).toString()};
}

void rememberPupil(const PupilIdentity &pupil)
{
    QSettings s = userSettings();
    s.setValue(QStringLiteral("pupil/name"), pupil.name);
    s.setValue(QStringLiteral("pupil/login"), pupil.login);
    // offeredPupil compares this with the account asking, and offers nothing when they differ.
    s.setValue(QStringLiteral("pupil/account"), currentAccount());
}

PupilIdentity offeredPupil(const AccountSettings &accounts, const QString &account)
{
    if (accounts.isShared(account)) return {};
    const QSettings s = userSettings();
    // Remembered by another account (a copied home, a shared one not yet marked): not ours.
    if (s.value(QStringLiteral("pupil/account")).toString() != account) return {};
    PupilIdentity pupil = rememberedPupil();
    // With accounts of their own, the login follows from the account and replaces the remembered
    // one; only the name is taken from memory.
    if (accounts.ownAccounts) pupil.login = accounts.loginOf(account);
    return pupil;
}

QList<RosterEntry> parseRoster(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes.first(qMin(bytes.size(), MaxRosterBytes)));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<RosterEntry> roster;
    bool first = true;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (line.trimmed().isEmpty()) continue;
        // Chosen for each line by count: `A;b;c,d` has two semicolons against one comma and is
        // split at semicolons. A tie, or a line with neither, takes the comma.
        const QChar separator = line.count(QLatin1Char(';')) > line.count(QLatin1Char(','))
                                    ? QLatin1Char(';')
                                    : QLatin1Char(',');
        const QStringList fields = csvFields(line, separator);
        // value() gives an empty text past the end of the list, so a line with a name alone is
        // kept with an empty login.
        const QString name = cleanedText(fields.value(0));
        const QString login = cleanedText(fields.value(1));
        // A header is known by its second column and only on the first line that is not blank;
        // further down, "login" is taken as a pupil's login.
        const bool header =
            first && (login.compare(QLatin1String("login"), Qt::CaseInsensitive) == 0 ||
                      login.compare(QStringLiteral("логин"), Qt::CaseInsensitive) == 0);
        first = false;
        if (header || name.isEmpty()) continue;
        roster << RosterEntry{name, login};
        if (roster.size() >= MaxRosterPupils) break;
    }
    return roster;
}

std::optional<QList<RosterEntry>> readRoster(const QString &folder)
{
    if (folder.isEmpty()) return std::nullopt;
    const OutsideFile file = readOutsideFile(QDir(folder).filePath(RosterFileName), MaxRosterBytes);
    // A list cut at the size limit is refused whole: classMarks leaves out every login missing
    // from the roster, so half a list would cost pupils their marks.
    if (!file.ok() || file.cut) return std::nullopt;
    // Only the teacher's list: a file of the folder's owner (or of this account, or root).
    // A pupil who plants a list of their own in a folder without one changes nothing.
    const qint64 folderOwner = qint64(QFileInfo(folder).ownerId());
    if (file.owner != folderOwner && file.owner != qint64(geteuid()) && file.owner != 0)
        return std::nullopt;
    QList<RosterEntry> roster = parseRoster(file.bytes);
    // An empty list is reported as no list, because classMarks would otherwise find no login on it
    // and leave everyone out.
    if (roster.isEmpty()) return std::nullopt;
    return roster;
}

QHash<QString, QString> acceptedRecords()
{
    const QSettings s(QSettings::UserScope, Organisation, QStringLiteral("accepted"));
    QHash<QString, QString> accepted;
    for (const QString &run : s.childKeys())
        accepted.insert(run, s.value(run).toString());
    return accepted;
}

void acceptRecord(const QString &run, const QString &fingerprint)
{
    QSettings s(QSettings::UserScope, Organisation, QStringLiteral("accepted"));
    // Replaces an earlier acceptance of the same run, so one fingerprint is held per run.
    s.setValue(run, fingerprint);
}

QHash<QString, qint64> seenOwners()
{
    const QSettings s(QSettings::UserScope, Organisation, QStringLiteral("owners"));
    QHash<QString, qint64> owners;
    for (const QString &run : s.childKeys()) {
        bool number = false;
        // Text that is not a number is skipped; the 0 that toLongLong gives for it would read as
        // root's id.
        const qint64 owner = s.value(run).toLongLong(&number);
        if (number) owners.insert(run, owner);
    }
    return owners;
}

void rememberOwners(const QHash<QString, qint64> &owners)
{
    QSettings s(QSettings::UserScope, Organisation, QStringLiteral("owners"));
    // Adds to the file or overwrites in it; runs absent from `owners` keep their stored entry.
    for (auto i = owners.cbegin(); i != owners.cend(); ++i)
        s.setValue(i.key(), i.value());
}
