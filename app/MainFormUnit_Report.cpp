// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// "Сохранить отчёт...": the teacher's report of the finished lesson, saved as a PDF.

#include "app/MainFormUnit.h"
#include "app/reportDialogs.h"
#include "board/ris_frame.h"
#include "controls/announce.h"
#include "foldview/foldPainter.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"
#include "lesson/stepTable.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

void TMainForm::updateReportMenuItem()
{
    ReportMenuItem->setEnabled(CurrentStep == ResultsStep);
    updatePatternMenuItem();
}

LessonReport TMainForm::currentReport(const QString &name) const
{
    LessonReport report;
    report.pupilName = name;
    report.madeAt = QDateTime::currentDateTime();
    if (m_variant.set)
        report.tray = QStringLiteral("вариант %1: коробочка %2")
                          .arg(m_variant.number)
                          .arg(pattern::traySizesText(lessonTray()));
    for (quint8 step = FirstStep; step <= LastStep; ++step) {
        report.resultLines << TheoryFrame->page<TStepDFrame>()->line(step)->text();
        report.helpUsed << (TheoryFrame->cellColour(step) == TTheoryFrame::CellRed);
    }
    report.drawing = TheoryFrame->page<TFrame2>()->lines();
    Q_ASSERT(m_lessonCheck); // made as the results page opened
    if (m_lessonCheck) report.patternCheck = *m_lessonCheck;
    report.patternChecks = m_patternChecks;
    // The fold told what the lesson's one check found, when it is of this drawing.
    const pattern::Drawing drawing = pattern::normalise(report.drawing);
    FoldModel fold(drawing, pattern::findFaces(drawing), lessonTray().height);
    if (pattern::isCheckOf(report.patternCheck, drawing)) fold.noteCheck(report.patternCheck);
    report.foldPicture = foldPicture(fold, FoldReportPictureSize);
    // Numbered as the picture marks them.
    report.foldResult = fold.numberedResult();
    return report;
}

void TMainForm::StepDReportExecute(QObject *)
{
    if (CurrentStep != ResultsStep) return;

    const std::optional<QString> name = askPupilName(this);
    if (!name) return;

    // The facts are read only now: the report is of the lesson as it stands.
    const LessonReport report = currentReport(*name);

    // The documents folder first; after a save (or a failed one) the folder chosen then.
    QString folder = m_reportFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    }
    const QString path = askReportPath(
        this, QDir(folder).filePath(proposedReportFileName(report.pupilName, report.madeAt)));
    if (path.isEmpty()) return;
    m_reportFolder = QFileInfo(path).absolutePath();

    const QString failure = saveReportFile(lessonReportPdf(report), path);
    if (!failure.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Отчёт не сохранён"), failure);
    else
        announce(this, QStringLiteral("Отчёт сохранён: %1").arg(QFileInfo(path).fileName()));
}
