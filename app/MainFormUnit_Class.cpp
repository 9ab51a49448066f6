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
    connect(m_classLesson, &ClassLesson::keptLocally, this, &TMainForm::classKeptLocally);
}

bool TMainForm::classStart()
{
    if (!m_classLesson) return true;
    const std::optional<PupilIdentity> pupil = PupilNameDialog::ask(this, rememberedPupil());
    if (!pupil) return false;
    rememberPupil(*pupil);
    m_classLesson->start(*pupil, m_variant.number);
    return true;
}

void TMainForm::classStepPassed(quint8 step)
{
    if (m_classLesson) m_classLesson->stepPassed(step);
}

void TMainForm::classWrongAnswer(quint8 step, int attempt)
{
    if (m_classLesson) m_classLesson->wrongAnswer(step, attempt);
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

void TMainForm::classKeptLocally()
{
    // Told once, without stopping the lesson.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Папка класса"),
                                QStringLiteral("Папка класса сейчас недоступна. Результат урока "
                                               "сохранён на этом компьютере и попадёт к учителю "
                                               "позже. Урок можно продолжать."),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ClassKeptLocallyBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
