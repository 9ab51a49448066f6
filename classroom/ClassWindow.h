// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"
#include "classroom/classSummary.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class PatternPicture;
class StepChart;

// The teacher's window on a class folder: a live table of the pupils' runs, the chart of
// the steps, the picture of the pattern, and the CSV and PDF of the class. The folder is
// checked, watched and read on a thread of its own, never on the window's, so a slow or
// dead share never freezes the window; a change shows within two seconds (the folder is
// watched, and polled too, since watches do not fire on every network file system). While
// the folder fails or does not answer, the last class read stays on screen, marked as not
// current since the time it was last read.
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
    // A folder that has not answered for this long is shown as not answering.
    static constexpr int SilentFolderMilliseconds = 4000;
    // A run not finished whose record has not arrived for this long is shown as one whose
    // records stopped coming (the lesson writes its record again every minute).
    static constexpr qint64 SilentRunSeconds = 3 * 60;

    // Since when the class shown is not current (the folder fails or does not answer);
    // invalid while it is.
    QDateTime notCurrentSince() const { return m_notCurrentSince; }

public slots:
    void rescan();

signals:
    // A scan has been shown.
    void scanned();

private:
    struct FolderWatch;
    void showSnapshot(ClassSnapshot snapshot);
    void showRuns();
    void showState();
    void checkAnswering();
    static bool isSilent(const ClassRun &run, const QDateTime &now);
    void updateAcceptButton();
    void askAndSaveCsv();
    void askAndSavePdf();
    // Asks where to save (`proposed` in the documents folder), saves with `save`, and shows
    // what went wrong under the title `failure`.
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
    ClassTrust m_trust;
    RunHistory m_owners;
    QSet<QString> m_remembered; // runs whose owner is in the teacher's owners.conf
    RunChoice m_runChoice = RunChoice::NewestFinished;

    QLabel *m_summary = nullptr;
    QLabel *m_outage = nullptr;
    QTableWidget *m_table = nullptr;
    StepChart *m_chart = nullptr;
    PatternPicture *m_pattern = nullptr;
    QGroupBox *m_patternBox = nullptr;
    bool m_variants = false; // the table has the column of the pupils' variants
    QLabel *m_notes = nullptr;
    QLabel *m_leftOut = nullptr;
    QPushButton *m_accept = nullptr;
    QComboBox *m_choice = nullptr;
};
