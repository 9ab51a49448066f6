// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/pupilNameDialog.h"

#include "classroom/classRecord.h"
#include "classroom/classSummary.h"
#include "controls/announce.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NameChoice nameChoice(const AccountSettings &accounts, const QString &account,
                      const std::optional<QList<RosterEntry>> &roster)
{
    NameChoice choice;
    choice.offered = offeredPupil(accounts, account);
    if (accounts.ownAccounts && !accounts.isShared(account))
        choice.accountLogin = accounts.loginOf(account);
    choice.roster = roster;
    return choice;
}

PupilNameDialog::PupilNameDialog(const NameChoice &choice, QWidget *parent)
    : QDialog(parent), m_choice(choice)
{
    setObjectName(QStringLiteral("PupilNameDialog"));
    setWindowTitle(QStringLiteral("Урок для класса"));
    m_intro = new QLabel(this);
    m_intro->setWordWrap(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PupilRosterList"));
    m_list->setAccessibleName(QStringLiteral("Список класса"));
    m_list->setMinimumSize(260, 160);

    m_typed = new QWidget(this);
    m_name = new QLineEdit(cleanedText(choice.offered.name), m_typed);
    m_name->setObjectName(QStringLiteral("PupilNameEdit"));
    m_name->setMaxLength(int(MaxRecordText));
    m_name->setMinimumWidth(260);
    m_login = new QLineEdit(cleanedText(choice.offered.login), m_typed);
    m_login->setObjectName(QStringLiteral("PupilLoginEdit"));
    m_login->setMaxLength(int(MaxRecordText));
    auto *form = new QFormLayout(m_typed);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("&Имя и фамилия:"), m_name);
    m_loginLabel = new QLabel(QStringLiteral("&Логин в Moodle (если есть):"), m_typed);
    m_loginLabel->setBuddy(m_login);
    form->addRow(m_loginLabel, m_login);

    m_accountLogin = new QLabel(this);
    m_accountLogin->setObjectName(QStringLiteral("PupilAccountLoginLabel"));
    m_accountLogin->setTextFormat(Qt::PlainText);

    // Why "Начать" cannot be pressed yet, in sight and, on Enter, spoken.
    m_why = new QLabel(this);
    m_why->setObjectName(QStringLiteral("PupilNameWhyLabel"));
    m_why->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(QStringLiteral("&Начать"), QDialogButtonBox::AcceptRole);
    m_start->setObjectName(QStringLiteral("StartLessonButton"));
    m_start->setDefault(true);
    buttons->addButton(QStringLiteral("&Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &PupilNameDialog::update);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &PupilNameDialog::update);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_start->isEnabled()) accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addWidget(m_list);
    layout->addWidget(m_typed);
    layout->addWidget(m_accountLogin);
    layout->addWidget(m_why);
    layout->addWidget(buttons);

    m_name->setFocus();
    m_name->selectAll();
    // With the class's list the focus is in the list, where Enter starts or says why not.
    if (choice.roster)
        setRoster(*choice.roster);
    else
        update();
}

void PupilNameDialog::setRoster(const QList<RosterEntry> &roster)
{
    if (roster.isEmpty()) return;
    m_roster = roster;
    m_list->clear();
    // Pre-selected: the pupil this account is, or the one it remembered; else nobody.
    const QString own = m_choice.accountLogin ? moodleLogin(*m_choice.accountLogin) : QString();
    const QString remembered = moodleLogin(m_choice.offered.login);
    int selected = -1;
    for (int i = 0; i < roster.size(); ++i) {
        m_list->addItem(cleanedText(roster[i].name));
        const QString login = moodleLogin(roster[i].login);
        if (selected < 0 && !login.isEmpty() &&
            (own.isEmpty() ? login == remembered : login == own))
            selected = i;
    }
    if (selected >= 0) m_list->setCurrentRow(selected);
    m_list->setFocus();
    update();
}

void PupilNameDialog::update()
{
    const bool roster = m_roster.has_value();
    m_list->setVisible(roster);
    m_typed->setVisible(!roster);
    m_login->setVisible(!m_choice.accountLogin);
    m_loginLabel->setVisible(!m_choice.accountLogin);
    m_accountLogin->setVisible(m_choice.accountLogin.has_value());
    if (m_choice.accountLogin)
        m_accountLogin->setText(
            QStringLiteral("Логин в Moodle: %1 (по учётной записи)").arg(*m_choice.accountLogin));
    m_intro->setText(roster ? QStringLiteral("Результаты урока увидит учитель. Выбери себя в "
                                             "списке класса.")
                            : QStringLiteral("Результаты урока увидит учитель. Напиши свои имя "
                                             "и фамилию."));
    // Without a name the teacher could not tell whose lesson it is.
    m_start->setEnabled(roster ? !m_list->selectedItems().isEmpty()
                               : !cleanedText(m_name->text()).isEmpty());
    m_why->setText(m_start->isEnabled() ? QString() : whyNotStarted());
    m_why->setVisible(!m_start->isEnabled());
}

QString PupilNameDialog::whyNotStarted() const
{
    return m_roster ? QStringLiteral("Урок не начат: выбери себя в списке класса, иначе учитель "
                                     "не узнает, чей это урок.")
                    : QStringLiteral("Урок не начат: напиши имя и фамилию, иначе учитель не "
                                     "узнает, чей это урок.");
}

void PupilNameDialog::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !m_start->isEnabled()) {
        announce(this, whyNotStarted());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

PupilIdentity PupilNameDialog::pupil() const
{
    PupilIdentity pupil{cleanedText(m_name->text()), cleanedText(m_login->text())};
    if (m_roster) {
        const QList<QListWidgetItem *> chosen = m_list->selectedItems();
        const int row = chosen.isEmpty() ? -1 : m_list->row(chosen.front());
        if (row >= 0 && row < m_roster->size()) {
            pupil.name = cleanedText(m_roster->at(row).name);
            pupil.login = cleanedText(m_roster->at(row).login);
        }
    }
    if (m_choice.accountLogin) pupil.login = cleanedText(*m_choice.accountLogin);
    return pupil;
}
