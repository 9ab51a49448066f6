// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the lesson's record in the class folder. With no class folder set nothing here
// runs beyond the settings lookup: no dialog, no thread, no file.

#include "app/MainFormUnit.h"
#include "board/ris_frame.h"
#include "classroom/classLesson.h"
#include "classroom/classSettings.h"
#include "classroom/pupilNameDialog.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"
#include "pattern/patternCheck.h"

#include <QMessageBox>

void TMainForm::setUpClass()
{
    const QString folder = configuredClassFolder();
    if (folder.isEmpty()) return;
    // Created at start-up, so that what an earlier lesson left on this computer is
    // delivered now.
    m_classLesson = new ClassLesson(folder, defaultOutboxRoot(), this);
    connect(m_classLesson, &ClassLesson::delivery, this, &TMainForm::classDelivery);
}

bool TMainForm::classStart()
{
    if (!m_classLesson) return true;
    const AccountSettings accounts = configuredAccounts();
    const QString account = currentAccount();
    PupilNameDialog dialog(nameChoice(accounts, account, m_classLesson->roster()), this);
    // A list still on its way from a slow share is shown once it arrives.
    connect(m_classLesson, &ClassLesson::rosterRead, &dialog, [this, &dialog] {
        if (m_classLesson->roster()) dialog.setRoster(*m_classLesson->roster());
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    const PupilIdentity pupil = dialog.pupil();
    // On an account several pupils use, the next one is offered nothing.
    if (!accounts.isShared(account)) rememberPupil(pupil);
    m_classLesson->start(pupil, m_variant.number);
    return true;
}

void TMainForm::classStepPassed(quint8 step)
{
    if (m_classLesson) m_classLesson->stepPassed(step);
}

void TMainForm::classWrongAnswer(quint8 step, int attempt, const QString &given)
{
    if (m_classLesson) m_classLesson->wrongAnswer(step, attempt, given);
}

void TMainForm::classPatternChecked(int checks, const pattern::PatternCheck &check)
{
    if (m_classLesson) m_classLesson->patternChecked(checks, patternResult(check));
}

void TMainForm::classHelpOpened()
{
    if (m_classLesson) m_classLesson->helpOpened(CurrentStep);
}

void TMainForm::classResults()
{
    if (!m_classLesson || !m_classLesson->running()) return;
    const LessonReport report = currentReport(m_classLesson->record().pupil);
    m_classLesson->finished(
        report.drawing, patternResult(report.patternCheck, pattern::builtInKey(m_variant.number)),
        lessonReportPdf(report));
}

namespace
{
// What the pupil is told of the writer's news: exactly what happened to the result.
QString classDeliveryText(RecordWriter::Delivery outcome, const QString &folderProblem,
                          const QString &outboxProblem)
{
    switch (outcome) {
    case RecordWriter::Delivery::Delivered:
        return QStringLiteral("Результат урока записан в папку класса.");
    case RecordWriter::Delivery::KeptInOutbox:
        return QStringLiteral("Результат урока не удалось записать в папку класса: %1.\n\n"
                              "Он сохранён на этом компьютере и попадёт к учителю позже. Урок "
                              "можно продолжать.")
            .arg(folderProblem);
    case RecordWriter::Delivery::Lost: {
        const QString where =
            folderProblem == outboxProblem
                ? QStringLiteral("ни в папке класса, ни на этом компьютере: %1").arg(folderProblem)
                : QStringLiteral("в папке класса — %1; на этом компьютере — %2")
                      .arg(folderProblem, outboxProblem);
        return QStringLiteral("Результат урока не удалось сохранить %1.\n\nПрограмма пробует "
                              "снова, пока она открыта, и урок можно продолжать. Если её закрыть, "
                              "последние результаты урока пропадут: скажите об этом учителю.")
            .arg(where);
    }
    }
    return {};
}
} // namespace

void TMainForm::classDelivery(RecordWriter::Delivery outcome, const QString &folderProblem,
                              const QString &outboxProblem)
{
    // One box, its text the latest news; told without stopping the lesson. That all is
    // delivered is news only to a pupil told of a trouble before.
    if (outcome == RecordWriter::Delivery::Delivered && !m_classTroubleTold) return;
    m_classTroubleTold = outcome != RecordWriter::Delivery::Delivered;
    const bool lost = outcome == RecordWriter::Delivery::Lost;
    QMessageBox *box = m_classDeliveryBox;
    if (!box) {
        box = new QMessageBox(this);
        box->setObjectName(QStringLiteral("ClassDeliveryBox"));
        box->setWindowTitle(QStringLiteral("Папка класса"));
        box->setStandardButtons(QMessageBox::Ok);
        // Kept when closed, to be shown again with the next news.
        box->setModal(false);
        m_classDeliveryBox = box;
    }
    box->setIcon(lost ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(classDeliveryText(outcome, folderProblem, outboxProblem));
    box->show();
}
