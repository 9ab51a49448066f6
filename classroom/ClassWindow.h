// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classAnswers.h"
#include "classroom/classFolder.h"
#include "classroom/classSummary.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class ClassTableFilter;
class ClassTableModel;
class PatternPicture;
class StepChart;

// The teacher's window on a class folder: a live table of the pupils' runs, the chart of
// the steps, the picture of the pattern, and the CSV and PDF of the class. The folder is
// read on a thread of its own, so a dead share never freezes the window; a change shows
// within two seconds (the folder is watched, and polled too, since watches do not fire on
// every network file system).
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

    static constexpr int PollMilliseconds = 1500;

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
    struct Reading;
    void showSnapshot(ClassSnapshot snapshot, ClassView view);
    // Judges and sums the runs shown again at once, after the teacher's word.
    void showAgain();
    void showView();
    void showNothingNew();
    void updateAcceptButton();
    QString chosenRun() const;
    void showAnswers();
    void showPupilRuns();
    void askAndSaveCsv();
    void askAndSavePdf();
    // Asks where to save (`proposed` in the documents folder), saves with `save`, and shows
    // what went wrong under the title `failure`.
    void askAndSave(const QString &title, const QString &proposed, const QString &filter,
                    const QString &failure, QString (ClassWindow::*save)(const QString &) const);

    QString m_folder;
    std::shared_ptr<ClassFolderReader> m_reader;
    std::shared_ptr<Reading> m_reading; // what the reading thread keeps between readings
    HelpThresholds m_thresholds;
    ClassView m_view;
    TableUpdate m_lastUpdate;
    int m_step = 0;
    bool m_stepChosenByTeacher = false;
    std::shared_ptr<std::atomic<bool>> m_scanning;
    bool m_scanAgain = false;
    ClassSnapshot m_snapshot;
    RunChoice m_runChoice = RunChoice::NewestFinished;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;

    QLabel *m_summary = nullptr;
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
    QLabel *m_notes = nullptr;
    QLabel *m_leftOut = nullptr;
    QPushButton *m_accept = nullptr;
    QComboBox *m_choice = nullptr;
};
