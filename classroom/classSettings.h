// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The class's settings come from the settings in INI form: /etc/xdg/tarvelo/tarvelo.conf for
// the whole machine, or ~/.config/tarvelo/tarvelo.conf for one user (which wins), unless the
// machine's file locks them:
//
//   [class]
//   folder=/mnt/class/7b          the class folder; empty: no class, the lesson on its own
//   locked=true                   (machine's file only) the user's file changes none of these
//   ownAccounts=true              pupils log in with accounts of their own: the login is the
//                                 account's name, the dialog asks only for the name
//   sharedAccounts=lab1, lab2     accounts several pupils use: nothing is pre-filled
//   [logins]
//   ivanov=ivanov.m               an account whose Moodle login is not its name

// The class folder; empty: no class.
QString configuredClassFolder();
// True when the machine's file has `[class] locked=true`.
bool classSettingsLocked();

struct AccountSettings {
    bool ownAccounts = false;
    QStringList sharedAccounts;
    QHash<QString, QString> logins; // account -> Moodle login, where they differ

    bool isShared(const QString &account) const;
    // The Moodle login of an account: its mapping, else its name.
    QString loginOf(const QString &account) const;
};
AccountSettings configuredAccounts();

// The name of the account this program runs under; and of the account with user id `uid`
// (empty when the system does not know it).
QString currentAccount();
QString accountName(qint64 uid);

// The pupil on this machine, remembered for the next lesson in the user's file, with the
// account that entered it.
struct PupilIdentity {
    QString name;
    QString login; // Moodle's user name, optional
};
PupilIdentity rememberedPupil();
void rememberPupil(const PupilIdentity &pupil);

// What the name dialog offers the account `account`: what it remembered itself, and nothing
// on an account marked shared or where the remembered pupil came from another account.
PupilIdentity offeredPupil(const AccountSettings &accounts, const QString &account);

// The class's list, `roster.csv` in the class folder: one pupil a line, "name,login"
// (comma or semicolon, quotes as a spreadsheet writes them, a header line allowed).
inline const QString RosterFileName = QStringLiteral("roster.csv");
inline constexpr qsizetype MaxRosterBytes = 256 * 1024;
inline constexpr qsizetype MaxRosterPupils = 2000;
struct RosterEntry {
    QString name;
    QString login;
    friend bool operator==(const RosterEntry &, const RosterEntry &) = default;
};
QList<RosterEntry> parseRoster(QByteArrayView bytes);
// Reads the roster of `folder` (bounded, through the reader of outside files); nothing when
// there is none, it cannot be read, or its file is owned by another account than the
// folder's (or this program's, or root). May wait for a slow share: call it off a GUI thread.
std::optional<QList<RosterEntry>> readRoster(const QString &folder);

// The teacher's acceptance of doubtful records, in the teacher's own file
// ~/.config/tarvelo/accepted.conf: run id -> fingerprint of the accepted content.
QHash<QString, QString> acceptedRecords();
void acceptRecord(const QString &run, const QString &fingerprint);

// The account each record's file had when the teacher's window first saw it, kept in the
// teacher's ~/.config/tarvelo/owners.conf, so that a record replaced by a classmate's file
// is caught in a later session too.
QHash<QString, qint64> seenOwners();
void rememberOwners(const QHash<QString, qint64> &owners);
