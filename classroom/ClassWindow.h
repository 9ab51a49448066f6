// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classAnswers.h"
#include "classroom/classFolder.h"
#include "classroom/classSummary.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class ClassTableFilter;
class ClassTableModel;
class PatternPicture;
class StepChart;

// The teacher's window on a class folder: a live table of the pupils (who needs help first,
// and why), the chart of the steps with the class's wrong answers of the step chosen in it,
// the picture of the pattern with its numbers, and the CSV and PDF of the class. The folder is
// checked, watched and read on a thread of its own, never on the window's, so a slow or
// dead share never freezes the window; a change shows within two seconds (the folder is
// watched, and polled too, since watches do not fire on every network file system). While
// the folder fails or does not answer, the last class read stays on screen, marked as not
// current since the time it was last read.
// The path a file is saved at when the teacher chose `chosen`: with the ending of `proposed`
// added when the name lacks it ("оценки" -> "оценки.csv").
QString savedPath(const QString &chosen, const QString &proposed);

class ClassWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ClassWindow(const QString &folder, QWidget *parent = nullptr);
    ~ClassWindow() override;

    const ClassSnapshot &snapshot() const { return m_snapshot; }
    QString folder() const { return m_folder; }
    // Empty on success, else a Russian message.
    QString saveCsv(const QString &path) const;
    // The marks the CSV would hold now, with the runs left out.
    ClassMarks marks() const;
    RunChoice runChoice() const { return m_runChoice; }
    void setRunChoice(RunChoice choice);
    // The teacher's word on a doubtful record: it counts from now on, while its content and
    // its file's owner stay as they are (kept in ~/.config/tarvelo/accepted.conf).
    void acceptRun(const QString &run);
    QString savePdf(const QString &path) const;
    // Saves the CSV where the teacher chose, with ".csv" added if the name lacks it; says
    // so in the window and to a screen reader, or shows what went wrong.
    bool saveCsvTo(const QString &chosen);

    static constexpr int PollMilliseconds = 1500;
    // A folder that has not answered for this long is shown as not answering.
    static constexpr int SilentFolderMilliseconds = 4000;
    // A run not finished whose record has not arrived for this long is shown as one whose
    // records stopped coming (the lesson writes its record again every minute).
    static constexpr qint64 SilentRunSeconds = SilentRecordSeconds;

    // Since when the class shown is not current (the folder fails or does not answer);
    // invalid while it is.
    QDateTime notCurrentSince() const { return m_notCurrentSince; }

    // The step whose answers are shown (chosen in the chart; at first the hardest).
    void chooseStep(int step);
    int chosenStep() const { return m_step; }
    // Shows only the pupils who need help (the tick "Только кому нужна помощь").
    void setNeedsHelpOnly(bool only);
    // Opens the report of a run (<run>.pdf beside its record) with the desktop's viewer, once
    // a thread has found it a regular file of the class folder; says so when it is not.
    void openReport(const QString &run);
    // What the window last said about opening a report.
    QString reportNote() const;
    // What the last reading changed in the table (for the benchmark and the tests).
    struct TableUpdate {
        int changed = 0, inserted = 0, removed = 0;
        bool skipped = false; // nothing new: the table was not touched
    };
    TableUpdate lastUpdate() const { return m_lastUpdate; }

public slots:
    void rescan();

signals:
    // A scan has been shown.
    void scanned();

private:
    struct FolderWatch;
    void showSnapshot(ClassSnapshot snapshot, ClassView view);
    // A whole reading that found nothing new.
    void showNothingNew();
    // Judges and sums the runs shown again at once, after the teacher's word.
    void showAgain();
    // Says who has come to need help and who has finished since the last reading.
    void sayChanges();
    void showRuns();
    void insertPending();
    // New pupils put in the table at one go; more wait for the next turn of the event loop.
    static constexpr int InsertedAtOnce = 2000;
    void showState();
    void showAnswers();
    void showPupilRuns();
    void checkAnswering();
    void updateAcceptButton();
    QString chosenRun() const;
    void askAndSaveCsv();
    void askAndSavePdf();
    // Asks where to save (`proposed` in the documents folder), saves with `save`, and shows
    // what went wrong under the title `failure`.
    bool saveChosen(const QString &chosen, const QString &proposed, const QString &failure,
                    QString (ClassWindow::*save)(const QString &) const);
    bool askAndSave(const QString &title, const QString &proposed, const QString &filter,
                    const QString &failure, QString (ClassWindow::*save)(const QString &) const);

    QString m_folder;
    std::shared_ptr<FolderWatch> m_watch;
    ClassSnapshot m_snapshot;
    QDateTime m_lastRead;        // the last whole reading of the folder
    QDateTime m_lastAnswer;      // the last answer of the reading thread, good or bad
    QDateTime m_notCurrentSince; // the time of the reading still shown, while failing
    QDateTime m_failingSince;    // since when the folder fails or does not answer
    QString m_failure;           // how it fails
    bool m_dimmed = false;       // the rows are shown as not current
    QTimer m_answering;
    RunChoice m_runChoice = RunChoice::NewestFinished;
    HelpThresholds m_thresholds;
    ClassView m_view;
    TableUpdate m_lastUpdate;
    int m_step = 0;
    bool m_stepChosenByTeacher = false;

    QLabel *m_summary = nullptr;
    QLabel *m_outage = nullptr;
    QTableView *m_table = nullptr;
    ClassTableModel *m_model = nullptr;
    ClassTableFilter *m_filter = nullptr;
    QCheckBox *m_needsHelpOnly = nullptr;
    QLabel *m_answersTitle = nullptr;
    QLabel *m_answers = nullptr;
    QLabel *m_missedLines = nullptr;
    QListWidget *m_runs = nullptr;
    QPushButton *m_openReport = nullptr;
    QLabel *m_reportNote = nullptr;
    StepChart *m_chart = nullptr;
    PatternPicture *m_pattern = nullptr;
    QGroupBox *m_patternBox = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_leftOut = nullptr;
    QPushButton *m_accept = nullptr;
    QComboBox *m_choice = nullptr;
    QLabel *m_saved = nullptr;    // what was saved last
    QSet<QString> m_saidHelp;     // runs said to need help, while they do
    QSet<QString> m_saidFinished; // runs said to have finished
};
