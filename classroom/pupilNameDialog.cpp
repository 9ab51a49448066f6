// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/pupilNameDialog.h"

#include "classroom/classRecord.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PupilNameDialog::PupilNameDialog(const PupilIdentity &remembered, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PupilNameDialog"));
    setWindowTitle(QStringLiteral("Урок для класса"));
    auto *intro = new QLabel(QStringLiteral("Результаты урока увидит учитель. Напиши свои имя "
                                            "и фамилию."),
                             this);
    intro->setWordWrap(true);
    m_name = new QLineEdit(cleanedText(remembered.name), this);
    m_name->setObjectName(QStringLiteral("PupilNameEdit"));
    m_name->setMaxLength(int(MaxRecordText));
    m_name->setMinimumWidth(260);
    m_login = new QLineEdit(cleanedText(remembered.login), this);
    m_login->setObjectName(QStringLiteral("PupilLoginEdit"));
    m_login->setMaxLength(int(MaxRecordText));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Имя и фамилия:"), m_name);
    form->addRow(QStringLiteral("&Логин в Moodle (если есть):"), m_login);

    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(QStringLiteral("Начать"), QDialogButtonBox::AcceptRole);
    m_start->setObjectName(QStringLiteral("StartLessonButton"));
    m_start->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a name the teacher could not tell whose lesson it is.
    const auto update = [this] { m_start->setEnabled(!cleanedText(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, update);
    update();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_name->setFocus();
    m_name->selectAll();
}

PupilIdentity PupilNameDialog::pupil() const
{
    return {cleanedText(m_name->text()), cleanedText(m_login->text())};
}

std::optional<PupilIdentity> PupilNameDialog::ask(QWidget *parent, const PupilIdentity &remembered)
{
    PupilNameDialog dialog(remembered, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.pupil();
}
