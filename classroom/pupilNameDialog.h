// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSettings.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the name dialog offers: what is pre-filled (only what this account remembered, and
// nothing on a shared account), the login when the account gives it, and the class's list.
struct NameChoice {
    PupilIdentity offered;
    std::optional<QString> accountLogin; // pupils' own accounts: the login, not asked for
    std::optional<QList<RosterEntry>> roster;
};
// The choice for the account `account` under `accounts`, with the roster read so far.
NameChoice nameChoice(const AccountSettings &accounts, const QString &account,
                      const std::optional<QList<RosterEntry>> &roster);

// Asked before a lesson whose results go to the class folder. With a class list: the
// pupil chooses their name in it. Else the name (required), and the Moodle login (optional)
// unless the account gives it.
class PupilNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PupilNameDialog(const NameChoice &choice, QWidget *parent = nullptr);
    PupilIdentity pupil() const;
    // The class's list, when it arrives from a slow share while the dialog is open.
    void setRoster(const QList<RosterEntry> &roster);
    bool showsRoster() const { return m_roster.has_value(); }
    // The line that says why the lesson cannot start yet, shown while it cannot.
    QLabel *whyLabel() const { return m_why; }

protected:
    // Enter while "Начать" cannot be pressed says why.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void update();
    QString whyNotStarted() const;
    NameChoice m_choice;
    std::optional<QList<RosterEntry>> m_roster;
    QLabel *m_intro = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_login = nullptr;
    QLabel *m_loginLabel = nullptr;
    QLabel *m_accountLogin = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_typed = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_why = nullptr;
};
