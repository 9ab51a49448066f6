// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/recordWriter.h"
#include "controls/madeOnFirstUse.h"
#include "pattern/patternCheck.h"
#include "pattern/trayVariant.h"
#include "pattern/variantSetting.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class ClassLesson;
class QAction;
class QMenu;
struct LessonReport;
class TAboutForm;
class THelpForm;
class LetterCell;
class TStep0Frame;
class TTheoryFrame;
struct StepRow;

// The one main window and the controller of the whole lesson: every event of every page
// reaches one of its handlers. A handler named XExecute is the command X of the catalogue
// `MainActionList`.
//
// The class is written across the files MainFormUnit*.cpp, all in this folder beside this
// header (`ls app/MainFormUnit*` lists them); every section below names the file that defines
// it.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // A handler of the catalogue and of the page controls: `Sender` is the control or
    // command that ran it.
    using Handler = void (TMainForm::*)(QObject *Sender);
    // The key handler of a letter-cell page: `Key` is a virtual-key code.
    using KeyHandler = void (TMainForm::*)(QObject *Sender, quint16 Key,
                                           Qt::KeyboardModifiers Shift);

    // --- lesson state, shared by the handlers of every file -------------------------------
    quint8 CurrentStep = 0;           // 0 before the lesson, 1 to 12 the steps, 13 the results
    quint32 AnswerMask = 0;           // the answered items of the page in use
    quint8 GoCharState = 0;           // navigation state of the letter cells: 0, 1 or 2
    LetterCell *GoCharEdit = nullptr; // the cell the last letter-cell move focused

    // The running program, whose installed data folder holds the task texts that the
    // working folder lacks; a test may point it at another install.
    QString executablePath;

    // === app/MainFormUnit.cpp: the window, its menu, the catalogue of commands and the
    // page-centring rule =====================================================================
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Windows and pages. The introduction is made with the window; the workspace with the
    // pages of every step when the lesson starts, or when anything asks for it before.
    TStep0Frame *Step0Frame = nullptr;
    MadeOnFirstUse<TTheoryFrame> TheoryFrame;

    // Menu.
    QMenu *FileMainMenuItem = nullptr;
    QAction *StartMenuItem = nullptr;
    QAction *ReportMenuItem = nullptr; // "Сохранить отчёт...", enabled on the results page only
    QAction *FileMainLine1MenuItem = nullptr;
    QAction *ExitMenuItem = nullptr;
    QMenu *HelpMainMenuItem = nullptr;
    QAction *HelpMenuItem = nullptr;
    QAction *HelpMainLine1MenuItem = nullptr;
    QAction *AboutMenuItem = nullptr;

    // The catalogue of named commands: object name = command name, property "category" =
    // the step whose page the command serves, triggering runs its handler.
    QList<QAction *> MainActionList;
    QAction *command(const QString &name) const;
    // Runs the command `name` with `sender`; false if the catalogue has no such handler.
    bool runCommand(const QString &name, QObject *sender = nullptr);

    void ExitExecute(QObject *Sender);

    // The page-centring rule.
    void Step0ResizeExecute(QObject *Sender);
    void Step1ResizeExecute(QObject *Sender);
    void Step2ResizeExecute(QObject *Sender);
    void Step3ResizeExecute(QObject *Sender);
    void Step4ResizeExecute(QObject *Sender);
    void Step5ResizeExecute(QObject *Sender);
    void Step6ResizeExecute(QObject *Sender);
    void Step7ResizeExecute(QObject *Sender);
    void Step89ResizeExecute(QObject *Sender);
    void StepAResizeExecute(QObject *Sender);
    void StepBResizeExecute(QObject *Sender);

protected:
    // Centres the window on the desktop by its outer frame at its first showing.
    void showEvent(QShowEvent *event) override;

private:
    bool m_placedAtStart = false;
    void createMenu();
    void createActionList();
    void bindIntroduction();
    // The workspace, hidden in the client area, and the bindings of its buttons and pages.
    TTheoryFrame *makeWorkspace();
    void bindWorkspace();

    // The pages with the control each one centres and its resize rule, as bindWorkspace
    // found them in the table of the pages.
    struct Centring {
        QWidget *page;
        QWidget *centred;
        Handler rule;
    };
    std::vector<Centring> m_centring;
    void centrePage(Handler rule);

    // === app/MainFormUnit_Help.cpp: the About and help windows =============================
public:
    // Made the first time they are opened (or asked for).
    MadeOnFirstUse<TAboutForm> AboutForm; // "О программе...", placed over the main window
    MadeOnFirstUse<THelpForm> HelpForm;   // the help pages, opened by "Подсказка" and F1

    void ClickAboutExecute(QObject *Sender);
    // "Подсказка": the help page of the current step; its status cell turns red.
    void TheoryFrameHelpButtonClick(QObject *Sender);
    // "Вызов справки" (F1): the general guide in the help window; the lesson stays as it is.
    void showGuide(QObject *Sender);

private:
    TAboutForm *makeAboutForm();
    THelpForm *makeHelpForm();
    void bindHelpMenu();

    // === app/MainFormUnit_Sequencer.cpp: the start routine, the dispatch of "Далее >",
    // the pass and fail patterns and the steps without a question ===========================
public:
    void StartExecute(QObject *Sender);
    void ClickNextExecute(QObject *Sender);

    // What follows a right answer on step CurrentStep (or at once on a study page).
    void passStep();
    // What follows a wrong answer on step CurrentStep; `given` makes the answer's text for
    // the class record, called only when there is one.
    void failStep(const std::function<QString()> &given = {});
    // The end of every check routine: the pass pattern if `right`, else the fail pattern.
    void passOrFail(bool right, const std::function<QString()> &given = {});

    // Study pages, drawing board, results.
    void Step7CheckFrameExecute(QObject *Sender);
    void StepBCheckFrameExecute(QObject *Sender);
    void StepCCheckFrameExecute(QObject *Sender);

private:
    // What a screen reader is told on arriving at `step`: its number and its whole task
    // text, which is already in the memo.
    QString stepReached(quint8 step) const;
    // Reads a task text by its bare name from the working folder, else from the installed
    // data folder (app/dataFile.h); on failure shows "Cannot open file <name>" and returns
    // nothing.
    std::optional<QString> readTaskText(const QString &fileName);
    bool loadTaskText(const QString &fileName);
    void enterPage(const StepRow &row, const StepRow *left);
    void focusRowControl(const StepRow &row);
    void resetLesson();

    // === app/MainFormUnit_Report.cpp: the teacher's report of the finished lesson ========
public:
    // "Сохранить отчёт...": asks for the pupil's name and a file, saves the report as a PDF.
    void StepDReportExecute(QObject *Sender);

private:
    // The report can be saved while the results page shows, and only then.
    void updateReportMenuItem();
    // The report of the lesson as it stands, for the pupil `name`; on the results page only.
    LessonReport currentReport(const QString &name) const;
    // The drawing checked once when the lesson ends; the results, the report and the class
    // record all show this one check. Unset before the results page.
    std::optional<pattern::PatternCheck> m_lessonCheck;
    QString m_reportFolder; // where the last report was saved in this run, if any

    // === app/MainFormUnit_Class.cpp: the lesson's record in the class folder, when one is
    // set; without one, none of it does anything ==============================================
public:
    // The record of the lesson in progress; null while no class folder is set.
    ClassLesson *classLesson() const { return m_classLesson; }

private:
    void setUpClass();
    // Before the lesson starts: the pupil's name; false if the pupil cancelled.
    bool classStart();
    void classStepPassed(quint8 step);
    void classWrongAnswer(quint8 step, int attempt, const QString &given);
    void classPatternChecked(int checks, const pattern::PatternCheck &check);
    void classHelpOpened();
    void classResults();
    void classDelivery(RecordWriter::Delivery outcome, const QString &folderProblem,
                       const QString &outboxProblem);
    ClassLesson *m_classLesson = nullptr;
    QPointer<QMessageBox> m_classDeliveryBox; // the one box of the writer's news
    bool m_classTroubleTold = false;

    // === app/MainFormUnit_ChoicePages.cpp: steps 1, 2, 10 (radio buttons), 4, 9 (check
    // boxes), 5, 8 (drop-down lists) ========================================================
public:
    void Step1CheckFrameExecute(QObject *Sender);
    void Step1ClearFrameExecute(QObject *Sender);
    void Step1Click1Execute(QObject *Sender);
    void Step1Click2Execute(QObject *Sender);
    void Step1Click3Execute(QObject *Sender);
    void Step2CheckFrameExecute(QObject *Sender);
    void Step2ClearFrameExecute(QObject *Sender);
    void Step2Click1Execute(QObject *Sender);
    void Step2Click2Execute(QObject *Sender);
    void Step2Click3Execute(QObject *Sender);
    void Step4CheckFrameExecute(QObject *Sender);
    void Step4ClearFrameExecute(QObject *Sender);
    void Step4ClickExecute(QObject *Sender);
    void Step5CheckFrameExecute(QObject *Sender);
    void Step5ClearFrameExecute(QObject *Sender);
    void Step5ClickExecute(QObject *Sender);
    void Step8CheckFrameExecute(QObject *Sender);
    void Step8ClearFrameExecute(QObject *Sender);
    void Step8ClickExecute(QObject *Sender);
    void Step9CheckFrameExecute(QObject *Sender);
    void Step9ClearFrameExecute(QObject *Sender);
    void Step9ClickExecute(QObject *Sender);
    void StepACheckFrameExecute(QObject *Sender);
    void StepAClearFrameExecute(QObject *Sender);
    void StepAClickExecute(QObject *Sender);

private:
    void bindChoicePages();

    // === app/MainFormUnit_LetterPages.cpp: the letter-cell pages of steps 3 and 6 ========
public:
    void Step3CheckFrameExecute(QObject *Sender);
    void Step3ClearFrameExecute(QObject *Sender);
    void Step3ClearWord1Execute(QObject *Sender);
    void Step3ClearWord2Execute(QObject *Sender);
    void Step3ClearWord3Execute(QObject *Sender);
    void Step3ClickExecute(QObject *Sender);
    void Step3GoCharExecute(QObject *Sender);
    void Step3KeyDownExecute(QObject *Sender, quint16 Key, Qt::KeyboardModifiers Shift);
    void Step6CheckFrameExecute(QObject *Sender);
    void Step6ClearFrameExecute(QObject *Sender);
    void Step6ClearWord1Execute(QObject *Sender);
    void Step6ClearWord2Execute(QObject *Sender);
    void Step6ClearWord3Execute(QObject *Sender);
    void Step6ClickExecute(QObject *Sender);
    void Step6GoCharExecute(QObject *Sender);
    void Step6KeyDownExecute(QObject *Sender, quint16 Key, Qt::KeyboardModifiers Shift);

private:
    void bindLetterPages();

    // === app/MainFormUnit_Pattern.cpp: "Проверить развёртку", the check of the flat
    // pattern drawn on step 12 ===============================================================
public:
    QAction *PatternMenuItem = nullptr; // enabled on step 12 and on the results page
    // Checks the board's drawing and shows the check window; a check on step 12 counts.
    void StepCCheckPatternExecute(QObject *Sender);
    // The checks made on step 12 in this lesson.
    int patternChecks() const { return m_patternChecks; }

private:
    // Creates "Проверить развёртку" in the "Файл" menu after "Сохранить отчёт...".
    void createPatternCheck();
    void updatePatternMenuItem();
    // Opens the help window at a part of a help page, "help12.htm#fold".
    void showPatternHelp(const QString &page);
    int m_patternChecks = 0;

    // === app/MainFormUnit_Variant.cpp: the variant of the tray this lesson draws, as the
    // settings choose it (`[lesson] variant=`); without a setting the drawing's own ==========
public:
    const pattern::VariantChoice &lessonVariant() const { return m_variant; }
    pattern::TraySizes lessonTray() const { return pattern::variantSizes(m_variant.number); }
    // The board's lines checked against the lesson's tray; with a variant set, a pattern of
    // another variant's sizes is named as such.
    pattern::PatternCheck checkDrawing(const QList<pattern::Line> &lines) const;

private:
    void setUpVariant();
    pattern::VariantChoice m_variant;
};
