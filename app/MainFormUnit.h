#pragma once

#include <QMainWindow>

#include <optional>

class QAction;
class QMenu;
class TLetterCell;
class TStep0Frame;
class TTheoryFrame;
struct StepRow;

// The one main window and the controller of the whole lesson: every event of every page
// reaches one of its handlers. A handler named XExecute is the command X of the catalogue
// `MainActionList`.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // --- lesson state ------------------------------------------------------------------
    quint8 CurrentStep = 0;            // 0 before the lesson, 1 to 12 the steps, 13 the results
    quint32 AnswerMask = 0;            // the answered items of the page in use
    quint8 GoCharState = 0;            // navigation state of the letter cells: 0, 1 or 2
    TLetterCell *GoCharEdit = nullptr; // the cell the last letter-cell move focused

    // --- windows and pages -------------------------------------------------------------
    TStep0Frame *Step0Frame = nullptr;
    TTheoryFrame *TheoryFrame = nullptr;

    // --- menu --------------------------------------------------------------------------
    QMenu *FileMainMenuItem = nullptr;
    QAction *StartMenuItem = nullptr;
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

    // --- handlers: application ---------------------------------------------------------
    void StartExecute(QObject *Sender);
    void ExitExecute(QObject *Sender);
    void ClickAboutExecute(QObject *Sender);
    void ClickNextExecute(QObject *Sender);
    void TheoryFrameHelpButtonClick(QObject *Sender);

    // --- handlers: page-centring rule --------------------------------------------------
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

    // --- handlers: choice pages (steps 1, 2, 10 radio buttons; 4, 9 check boxes; 5, 8 lists)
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

    // --- handlers: letter-cell pages (steps 3 and 6) ----------------------------------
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

    // --- handlers: study pages, drawing board, results ---------------------------------
    void Step7CheckFrameExecute(QObject *Sender);
    void StepBCheckFrameExecute(QObject *Sender);
    void StepCCheckFrameExecute(QObject *Sender);

    // --- the sequencer -----------------------------------------------------------------
    // What follows a right answer on step CurrentStep (or at once on a study page).
    void PassStep();
    // What follows a wrong answer on step CurrentStep.
    void FailStep();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placedAtStart = false;
    void CreateMenu();
    void CreateActionList();
    void BindWorkspace();
    void BindChoicePages();
    void BindLetterPages();

    // Reads a task text by its bare name from the working folder; on failure shows
    // "Cannot open file <name>" and returns nothing.
    std::optional<QString> ReadTaskText(const QString &fileName);
    bool LoadTaskText(const QString &fileName);
    void EnterPage(const StepRow &row, const StepRow *left);
    void FocusRowControl(const StepRow &row);
    void ResetLesson();

    // --- About and help windows (app/helpHandlers.cpp) ----------------------------------
public:
    class TAboutForm *AboutForm = nullptr; // "О программе...", placed over the main window
    class THelpForm *HelpForm = nullptr;   // the help pages, opened by "Подсказка" and F1
    // "Вызов справки" (F1): the general guide in the help window; the lesson stays as it is.
    void HelpMenuItemClick(QObject *Sender);

private:
    // Creates the About and help windows, in that order, and binds "Вызов справки".
    void CreateHelpWindows();
    // --- end of About and help windows ------------------------------------------------
};
