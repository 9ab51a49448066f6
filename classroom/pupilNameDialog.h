// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSettings.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

// Asked before a lesson whose results go to the class folder: the pupil's name (required)
// and Moodle login (optional), filled in with what this machine remembers.
class PupilNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PupilNameDialog(const PupilIdentity &remembered, QWidget *parent = nullptr);
    PupilIdentity pupil() const;

    // Runs the dialog; nothing if the pupil cancelled.
    static std::optional<PupilIdentity> ask(QWidget *parent, const PupilIdentity &remembered);

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_login = nullptr;
    QPushButton *m_start = nullptr;
};
