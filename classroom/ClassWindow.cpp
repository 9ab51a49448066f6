// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/ClassWindow.h"

#include "classroom/classPdf.h"
#include "classroom/classSummary.h"
#include "classroom/classTableModel.h"
#include "classroom/patternPicture.h"
#include "classroom/stepChart.h"
#include "files/atomicFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <mutex>
#include <thread>

namespace
{

QString shownFolder(const QString &folder)
{
    return cleanedText(QDir::toNativeSeparators(QDir(folder).absolutePath()), 400);
}

// What a reading shows, in one number: the records' runs, revisions and times, the notes,
// the folder's error, and the minute (idle pupils are counted in minutes).
quint64 readingFingerprint(const ClassSnapshot &snapshot, const QDateTime &now)
{
    size_t hash = qHash(snapshot.folderError);
    hash =
        qHashMulti(hash, now.toSecsSinceEpoch() / 60, snapshot.runs.size(), snapshot.notes.size());
    for (const ClassRun &run : snapshot.runs)
        hash =
            qHashMulti(hash, run.record.run, run.record.revision, run.changed.toMSecsSinceEpoch());
    for (const FolderNote &note : snapshot.notes)
        hash = qHashMulti(hash, note.file, note.text);
    return hash;
}

const QRegularExpression
    RunName(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// `<run>.pdf` in `folder` if it is a regular file of that very folder (no link, no other
// kind of file, nothing reached through a link), else why not.
struct FoundReport {
    QString path;
    QString problem;
};
FoundReport findReport(const QString &folder, const QString &run)
{
    if (!RunName.match(run).hasMatch()) return {{}, QStringLiteral("Урок не найден.")};
    const QString path = QDir(folder).filePath(run + QStringLiteral(".pdf"));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {{},
                QStringLiteral("Отчёта этого урока в папке класса нет: он пишется, когда "
                               "ученик дойдёт до результатов.")};
    if (info.isSymLink() || !info.isFile())
        return {{}, QStringLiteral("На месте отчёта этого урока не обычный файл; он не открыт.")};
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() ||
        QFileInfo(info.canonicalFilePath()).absolutePath() != canonicalFolder)
        return {{}, QStringLiteral("Отчёт этого урока лежит не в папке класса; он не открыт.")};
    return {path, {}};
}

} // namespace

// What the reading thread keeps from one reading to the next (only one reading runs at a
// time: the scanning flag), and the teacher's trust, which the window changes too.
struct ClassWindow::Reading {
    quint64 fingerprint = 0;
    bool shown = false;
    ContentChecks checks; // the reading's thread's only
    std::mutex lock;      // over what follows
    ClassTrust trust;
    RunHistory owners;
    QSet<QString> remembered; // runs whose owner is in the teacher's owners.conf

    // Judges the runs (the mark from the content, the owners) and sums them for the window.
    ClassView judgeAndSum(QList<ClassRun> &runs, const QDateTime &now,
                          const HelpThresholds &thresholds, RunChoice choice,
                          const std::optional<QList<RosterEntry>> &roster)
    {
        {
            const std::lock_guard<std::mutex> locked(lock);
            const qsizetype known = owners.runOwner.size();
            judgeRuns(runs, trust, &owners);
            // Owners of runs seen for the first time are kept for the next session.
            if (owners.runOwner.size() != known) {
                QHash<QString, qint64> fresh;
                for (const ClassRun &run : std::as_const(runs))
                    if (!remembered.contains(run.record.run) &&
                        owners.runOwner.contains(run.record.run))
                        fresh.insert(run.record.run, owners.runOwner.value(run.record.run));
                rememberOwners(fresh);
                for (auto i = fresh.cbegin(); i != fresh.cend(); ++i)
                    remembered.insert(i.key());
            }
        }
        ClassView view = classView(runs, now, thresholds);
        view.marks = classMarks(runs, choice, roster);
        return view;
    }

    // The pupils whose rows differ from the last reading's (this thread's only).
    QHash<QString, PupilRow> lastRows;
    void noteChanges(ClassView &view)
    {
        QHash<QString, PupilRow> rows;
        rows.reserve(view.rows.size());
        for (const PupilRow &row : std::as_const(view.rows)) {
            const auto before = lastRows.constFind(row.key);
            if (before == lastRows.cend() || !(*before == row)) view.changed.insert(row.key);
            rows.insert(row.key, row);
        }
        view.changedKnown = true;
        lastRows = std::move(rows);
    }
};

ClassWindow::ClassWindow(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_reader(std::make_shared<ClassFolderReader>(folder)),
      m_reading(std::make_shared<Reading>()), m_thresholds(configuredHelpThresholds()),
      m_scanning(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("Сводка по классу — %1").arg(shownFolder(folder)));
    resize(1000, 700);

    m_reading->trust = configuredTrust();
    m_reading->owners.runOwner = seenOwners();
    for (auto i = m_reading->owners.runOwner.cbegin(); i != m_reading->owners.runOwner.cend(); ++i)
        m_reading->remembered.insert(i.key());

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ClassSummaryLabel"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);

    m_model = new ClassTableModel(this);
    m_filter = new ClassTableFilter(this);
    m_filter->setSourceModel(m_model);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("ClassTable"));
    m_table->setModel(m_filter);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    // Rows of one height: the view need not measure each one.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setWordWrap(false);
    m_table->setSortingEnabled(true);
    // Who needs help most first, until the teacher sorts otherwise.
    m_table->sortByColumn(ClassTableModel::State, Qt::DescendingOrder);
    m_table->setAccessibleName(QStringLiteral("Ученики класса"));
    QHeaderView *header = m_table->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    // Widths from the headings and the texts the columns hold, never measured on every row:
    // at the window's opening size every column but the pupil's reads whole.
    const QFontMetrics metrics = m_table->fontMetrics();
    QFont headingFont = header->font();
    headingFont.setBold(true); // as some styles draw it
    const QFontMetrics headingMetrics(headingFont);
    const QStringList headings = ClassTableModel::headings();
    const auto width = [&](int column, const QString &widest) {
        header->resizeSection(column, qMax(headingMetrics.horizontalAdvance(headings[column]),
                                           metrics.horizontalAdvance(widest)) +
                                          24);
    };
    width(ClassTableModel::Pupil, QStringLiteral("Константинопольская А. (pupil12)"));
    width(ClassTableModel::Step, QStringLiteral("готово"));
    width(ClassTableModel::Attempts, QStringLiteral("1 1 3 2 1 1 1 1 1"));
    width(ClassTableModel::Help, QStringLiteral("3, 5"));
    width(ClassTableModel::Pattern, QStringLiteral("100"));
    width(ClassTableModel::Time, QStringLiteral("100:00"));
    width(ClassTableModel::Mark, QStringLiteral("100"));

    m_needsHelpOnly = new QCheckBox(QStringLiteral("Только кому нужна помощь"), this);
    m_needsHelpOnly->setObjectName(QStringLiteral("NeedsHelpOnlyBox"));
    m_needsHelpOnly->setToolTip(
        QStringLiteral("Неверных ответов подряд на шаге: %1 и больше; нет действий: %2 мин и "
                       "больше (настройки stuckWrongAnswers и idleMinutes в [class])")
            .arg(m_thresholds.wrongAnswers)
            .arg(m_thresholds.idleMinutes));
    connect(m_needsHelpOnly, &QCheckBox::toggled, this, &ClassWindow::setNeedsHelpOnly);

    // The runs behind the pupil chosen in the table, and their reports.
    m_runs = new QListWidget(this);
    m_runs->setObjectName(QStringLiteral("PupilRunsList"));
    m_runs->setAccessibleName(QStringLiteral("Уроки выбранного ученика"));
    m_runs->setMaximumHeight(metrics.height() * 3 + 12);
    m_openReport = new QPushButton(QStringLiteral("Открыть отчёт PDF"), this);
    m_openReport->setObjectName(QStringLiteral("OpenReportButton"));
    m_openReport->setEnabled(false);
    m_reportNote = new QLabel(this);
    m_reportNote->setObjectName(QStringLiteral("ReportNoteLabel"));
    m_reportNote->setTextFormat(Qt::PlainText);
    m_reportNote->setWordWrap(true);
    connect(m_openReport, &QPushButton::clicked, this, [this] { openReport(chosenRun()); });
    connect(m_runs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openReport(item->data(Qt::UserRole).toString()); });
    connect(m_runs, &QListWidget::currentItemChanged, this, [this] {
        m_openReport->setEnabled(m_runs->currentItem() != nullptr);
        updateAcceptButton();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClassWindow::showPupilRuns);
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex &index) {
        const PupilRow *row = m_model->rowAt(m_filter->mapToSource(index).row());
        if (row && !row->runs.isEmpty()) openReport(row->runs.front());
    });

    auto *tablePart = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(tablePart);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_needsHelpOnly);
    tableLayout->addWidget(m_table, 1);
    auto *runsRow = new QHBoxLayout;
    runsRow->addWidget(m_runs, 1);
    auto *runsButtons = new QVBoxLayout;
    runsButtons->addWidget(m_openReport);
    runsButtons->addWidget(m_reportNote);
    runsButtons->addStretch();
    runsRow->addLayout(runsButtons, 1);
    tableLayout->addLayout(runsRow);

    m_chart = new StepChart(this);
    connect(m_chart, &StepChart::stepChosen, this, [this](int step) {
        m_stepChosenByTeacher = true;
        chooseStep(step);
    });
    m_pattern = new PatternPicture(this);
    auto *chartBox = new QGroupBox(QStringLiteral("Трудные шаги"), this);
    (new QVBoxLayout(chartBox))->addWidget(m_chart);

    auto *answersBox = new QGroupBox(QStringLiteral("Неверные ответы"), this);
    m_answersTitle = new QLabel(answersBox);
    m_answersTitle->setObjectName(QStringLiteral("StepAnswersTitle"));
    m_answersTitle->setTextFormat(Qt::PlainText);
    m_answersTitle->setWordWrap(true);
    QFont bold = m_answersTitle->font();
    bold.setBold(true);
    m_answersTitle->setFont(bold);
    m_answers = new QLabel(answersBox);
    m_answers->setObjectName(QStringLiteral("StepAnswersLabel"));
    m_answers->setTextFormat(Qt::PlainText);
    m_answers->setWordWrap(true);
    m_answers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_answers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *answersLayout = new QVBoxLayout(answersBox);
    answersLayout->addWidget(m_answersTitle);
    answersLayout->addWidget(m_answers, 1);

    auto *patternBox = new QGroupBox(QStringLiteral("Развёртка: где ошибались"), this);
    m_missedLines = new QLabel(patternBox);
    m_missedLines->setObjectName(QStringLiteral("MissedLinesLabel"));
    m_missedLines->setTextFormat(Qt::PlainText);
    m_missedLines->setWordWrap(true);
    m_missedLines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *patternLayout = new QVBoxLayout(patternBox);
    patternLayout->addWidget(m_pattern, 1);
    patternLayout->addWidget(m_missedLines);

    auto *pictures = new QWidget(this);
    auto *picturesLayout = new QHBoxLayout(pictures);
    picturesLayout->setContentsMargins(0, 0, 0, 0);
    picturesLayout->addWidget(chartBox, 3);
    picturesLayout->addWidget(answersBox, 3);
    picturesLayout->addWidget(patternBox, 3);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tablePart);
    splitter->addWidget(pictures);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("ClassNotesLabel"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_leftOut = new QLabel(this);
    m_leftOut->setObjectName(QStringLiteral("ClassLeftOutLabel"));
    m_leftOut->setTextFormat(Qt::PlainText);
    m_leftOut->setWordWrap(true);

    // The teacher's word on the run chosen in the pupil's list.
    m_accept = new QPushButton(QStringLiteral("Принять запись"), this);
    m_accept->setObjectName(QStringLiteral("AcceptRecordButton"));
    m_accept->setToolTip(QStringLiteral("Засчитать выбранную запись, хотя она вызывает сомнение"));
    connect(m_accept, &QPushButton::clicked, this, [this] {
        const QString run = chosenRun();
        if (!run.isEmpty()) acceptRun(run);
    });
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("RunChoiceBox"));
    for (const RunChoice choice :
         {RunChoice::NewestFinished, RunChoice::BestFinished, RunChoice::First})
        m_choice->addItem(runChoiceName(choice), int(choice));
    connect(m_choice, &QComboBox::currentIndexChanged, this,
            [this] { setRunChoice(RunChoice(m_choice->currentData().toInt())); });
    auto *choiceLabel = new QLabel(QStringLiteral("В оценки: "), this);
    choiceLabel->setBuddy(m_choice);

    auto *csv = new QPushButton(QStringLiteral("Сохранить CSV для Moodle..."), this);
    csv->setObjectName(QStringLiteral("SaveCsvButton"));
    auto *pdf = new QPushButton(QStringLiteral("Сохранить PDF..."), this);
    pdf->setObjectName(QStringLiteral("SavePdfButton"));
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(csv, &QPushButton::clicked, this, &ClassWindow::askAndSaveCsv);
    connect(pdf, &QPushButton::clicked, this, &ClassWindow::askAndSavePdf);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_accept);
    buttons->addWidget(choiceLabel);
    buttons->addWidget(m_choice);
    buttons->addWidget(csv);
    buttons->addWidget(pdf);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_notes);
    layout->addWidget(m_leftOut);
    layout->addLayout(buttons);
    updateAcceptButton();

    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ClassWindow::rescan);
    m_poll.setInterval(PollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &ClassWindow::rescan);
    m_poll.start();
    m_summary->setText(QStringLiteral("Папка класса: %1. Читаю…").arg(shownFolder(folder)));
    showAnswers();
    rescan();
}

ClassWindow::~ClassWindow() = default;

void ClassWindow::rescan()
{
    if (m_watcher.directories().isEmpty() && QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    if (m_scanning->exchange(true)) {
        m_scanAgain = true;
        return;
    }
    // The reader and the flag are shared, so a scan held by a dead share may outlive us.
    // Reading and summing both happen here; the window only shows what changed.
    std::thread([reader = m_reader, reading = m_reading, scanning = m_scanning,
                 thresholds = m_thresholds, choice = m_runChoice, window = QPointer(this)] {
        ClassSnapshot snapshot = reader->scan();
        const QDateTime now = QDateTime::currentDateTime();
        const quint64 fingerprint = readingFingerprint(snapshot, now);
        if (reading->shown && fingerprint == reading->fingerprint) {
            QMetaObject::invokeMethod(
                qApp,
                [window, scanning] {
                    scanning->store(false);
                    if (window) window->showNothingNew();
                },
                Qt::QueuedConnection);
            return;
        }
        // Each record's drawing checked again here, and the class summed, not on the GUI
        // thread.
        checkContents(snapshot.runs, reading->checks);
        ClassView view =
            reading->judgeAndSum(snapshot.runs, now, thresholds, choice, snapshot.roster);
        reading->noteChanges(view);
        reading->fingerprint = fingerprint;
        reading->shown = true;
        QMetaObject::invokeMethod(
            qApp,
            [window, scanning, snapshot = std::move(snapshot), view = std::move(view)]() mutable {
                scanning->store(false);
                if (window) window->showSnapshot(std::move(snapshot), std::move(view));
            },
            Qt::QueuedConnection);
    }).detach();
}

void ClassWindow::showNothingNew()
{
    m_lastUpdate = TableUpdate{0, 0, 0, true};
    emit scanned();
    if (m_scanAgain) {
        m_scanAgain = false;
        rescan();
    }
}

void ClassWindow::showSnapshot(ClassSnapshot snapshot, ClassView view)
{
    // What was shown before is let go of off this thread: ten thousand records take
    // milliseconds to free.
    std::thread([old = std::move(m_snapshot), oldView = std::move(m_view)] {}).detach();
    m_snapshot = std::move(snapshot);
    m_view = std::move(view);
    showView();
    emit scanned();
    if (m_scanAgain) {
        m_scanAgain = false;
        rescan();
    }
}

void ClassWindow::showAgain()
{
    m_view = m_reading->judgeAndSum(m_snapshot.runs, QDateTime::currentDateTime(), m_thresholds,
                                    m_runChoice, m_snapshot.roster);
    // The next reading is shown whatever it holds.
    m_reading->shown = false;
    showView();
}

void ClassWindow::showView()
{
    const QDateTime now = QDateTime::currentDateTime();
    const ClassTableModel::Update update =
        m_model->setRows(m_view.rows, m_view.changedKnown ? &m_view.changed : nullptr);
    m_lastUpdate = TableUpdate{update.changed, update.inserted, update.removed, false};

    m_chart->setStats(m_view.steps);
    m_pattern->setStats(m_view.pattern);
    const QStringList missed = mostMissedLines(m_view.pattern, 3, true);
    m_missedLines->setText(missed.isEmpty() ? QString()
                                            : QStringLiteral("Чаще всего ошибались:\n") +
                                                  missed.join(QLatin1Char('\n')));
    m_missedLines->setToolTip(mostMissedLines(m_view.pattern, 3).join(QLatin1Char('\n')));
    m_missedLines->setVisible(!missed.isEmpty());
    if (!m_stepChosenByTeacher) {
        if (!m_view.hardest.isEmpty()) m_step = m_view.hardest.front();
    }
    showAnswers();
    showPupilRuns();

    m_summary->setText(
        m_snapshot.folderError.isEmpty()
            ? QStringLiteral("Папка класса: %1. Учеников: %2 (уроков: %3), закончили: %4, "
                             "нужна помощь: %5%6. Обновлено в %7.")
                  .arg(shownFolder(m_folder))
                  .arg(m_view.rows.size())
                  .arg(m_snapshot.runs.size())
                  .arg(m_view.finished)
                  .arg(m_view.needHelp)
                  .arg(m_view.doubtful > 0
                           ? QStringLiteral(", под сомнением: %1").arg(m_view.doubtful)
                           : QString())
                  .arg(now.toString(QStringLiteral("HH:mm:ss")))
            : QStringLiteral("Папка класса: %1. %2 Пробую снова…")
                  .arg(shownFolder(m_folder), m_snapshot.folderError));

    QStringList notes;
    for (const FolderNote &note : m_snapshot.notes.first(qMin(m_snapshot.notes.size(), 8)))
        notes << (note.file.isEmpty() ? note.text
                                      : QStringLiteral("«%1»: %2").arg(note.file, note.text));
    if (m_snapshot.notes.size() > 8)
        notes << QStringLiteral("и ещё %1.").arg(m_snapshot.notes.size() - 8);
    QString notesText =
        notes.isEmpty() ? QString()
                        : QStringLiteral("Пропущены файлы: ") + notes.join(QStringLiteral("; "));
    // The teacher must not take a class with pupils missing for the whole class.
    const QString unreadable = unreadableText(unreadableRecords(m_snapshot));
    if (!unreadable.isEmpty()) notesText = unreadable + QLatin1Char(' ') + notesText;
    m_notes->setText(notesText);
    m_notes->setVisible(!notesText.isEmpty());

    const ClassMarks &marks = m_view.marks;
    QStringList left;
    for (const LeftOutRun &r : marks.leftOut.first(qMin(marks.leftOut.size(), 8)))
        left << QStringLiteral("%1%2: %3")
                    .arg(r.pupil.isEmpty() ? QStringLiteral("—") : r.pupil,
                         r.login.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.login),
                         r.why);
    if (marks.leftOut.size() > 8)
        left << QStringLiteral("и ещё %1 (все — в списке рядом с файлом оценок)")
                    .arg(marks.leftOut.size() - 8);
    m_leftOut->setText(left.isEmpty() ? QString()
                                      : QStringLiteral("Не войдут в оценки для Moodle: ") +
                                            left.join(QStringLiteral("; ")) + QLatin1Char('.'));
    m_leftOut->setVisible(!left.isEmpty());
    updateAcceptButton();
}

QString ClassWindow::chosenRun() const
{
    const QListWidgetItem *item = m_runs->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ClassWindow::updateAcceptButton()
{
    const QString run = chosenRun();
    bool doubtful = false;
    for (const ClassRun &r : m_snapshot.runs)
        if (r.record.run == run) doubtful = !r.verdict.counts();
    m_accept->setEnabled(doubtful);
}

void ClassWindow::acceptRun(const QString &run)
{
    for (const ClassRun &r : std::as_const(m_snapshot.runs)) {
        if (r.record.run != run || r.verdict.counts()) continue;
        acceptRecord(run, r.verdict.fingerprint);
        {
            const std::lock_guard<std::mutex> locked(m_reading->lock);
            m_reading->trust.accepted.insert(run, r.verdict.fingerprint);
        }
        showAgain();
        return;
    }
}

void ClassWindow::setRunChoice(RunChoice choice)
{
    if (choice == m_runChoice) return;
    m_runChoice = choice;
    const int index = m_choice->findData(int(choice));
    if (index >= 0 && index != m_choice->currentIndex()) m_choice->setCurrentIndex(index);
    m_view.marks = classMarks(m_snapshot.runs, m_runChoice, m_snapshot.roster);
    showView();
}

ClassMarks ClassWindow::marks() const
{
    return classMarks(m_snapshot.runs, m_runChoice, m_snapshot.roster);
}

void ClassWindow::chooseStep(int step)
{
    m_step = step >= FirstStep && step <= LastStep ? step : 0;
    showAnswers();
}

void ClassWindow::showAnswers()
{
    m_chart->setChosenStep(m_step);
    if (m_step == 0) {
        m_answersTitle->setText(QStringLiteral("Щёлкните шаг на графике."));
        m_answers->clear();
        return;
    }
    const StepAnswers &answers = m_view.answers[size_t(m_step - 1)];
    m_answersTitle->setText(QStringLiteral("Шаг %1: дошли %2, ошибались %3")
                                .arg(m_step)
                                .arg(answers.reached)
                                .arg(answers.wrongPupils));
    QStringList lines = stepAnswerLines(answers, 8);
    if (answers.answers.size() > 8)
        lines << QStringLiteral("и ещё ответов: %1").arg(answers.answers.size() - 8);
    if (answers.unrecorded > 0)
        lines << QStringLiteral("Неверных ответов без записанного текста: %1")
                     .arg(answers.unrecorded);
    if (!asksQuestion(m_step))
        lines = {QStringLiteral("На этом шаге нет вопроса.")};
    else if (lines.isEmpty())
        lines << QStringLiteral("Неверных ответов нет.");
    m_answers->setText(lines.join(QLatin1Char('\n')));
}

void ClassWindow::setNeedsHelpOnly(bool only)
{
    if (m_needsHelpOnly->isChecked() != only) m_needsHelpOnly->setChecked(only);
    m_filter->setNeedsHelpOnly(only);
}

void ClassWindow::showPupilRuns()
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    const PupilRow *row =
        current.isValid() ? m_model->rowAt(m_filter->mapToSource(current).row()) : nullptr;
    const QString chosen = chosenRun();
    m_runs->clear();
    if (!row) return;
    for (const QString &id : row->runs) {
        const qsizetype at = m_view.runIndex.value(id, -1);
        if (at < 0 || at >= m_snapshot.runs.size()) continue;
        const ClassRun *run = &m_snapshot.runs[at];
        const PupilRecord &r = run->record;
        const RunRow shown = runRow(*run, QDateTime::currentDateTime());
        auto *item = new QListWidgetItem(
            QStringLiteral("%1, %2, оценка %3%4")
                .arg(r.started.toString(QStringLiteral("dd.MM HH:mm")),
                     r.finished() ? QStringLiteral("закончен")
                                  : QStringLiteral("шаг %1").arg(r.step))
                .arg(shown.mark)
                .arg(shown.doubtful ? QStringLiteral(" — ") +
                                          shown.stateText.section(QStringLiteral("; "), 0, 0)
                                    : QString()),
            m_runs);
        item->setToolTip(shown.doubtText);
        item->setData(Qt::UserRole, id);
        if (id == chosen) m_runs->setCurrentItem(item);
    }
    if (!m_runs->currentItem() && m_runs->count() > 0) m_runs->setCurrentRow(0);
}

void ClassWindow::openReport(const QString &run)
{
    m_reportNote->setText(QStringLiteral("Ищу отчёт…"));
    // The share may hang: the report is looked for on a thread of its own.
    std::thread([folder = m_folder, run, window = QPointer(this)] {
        const FoundReport found = findReport(folder, run);
        QMetaObject::invokeMethod(
            qApp,
            [window, found] {
                if (!window) return;
                if (!found.problem.isEmpty()) {
                    window->m_reportNote->setText(found.problem);
                    return;
                }
                const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(found.path));
                window->m_reportNote->setText(
                    opened
                        ? QStringLiteral("Отчёт открыт: %1").arg(QFileInfo(found.path).fileName())
                        : QStringLiteral("Нет программы, чтобы открыть PDF: %1")
                              .arg(QDir::toNativeSeparators(found.path)));
            },
            Qt::QueuedConnection);
    }).detach();
}

QString ClassWindow::reportNote() const
{
    return m_reportNote->text();
}

QString ClassWindow::saveCsv(const QString &path) const
{
    return saveClassCsv(marks(), path);
}

QString ClassWindow::savePdf(const QString &path) const
{
    const QFileInfo target(path);
    const FileWrite written = writeFileAtomically(
        target.absolutePath(), target.fileName(),
        classPdf(m_snapshot, shownFolder(m_folder), QDateTime::currentDateTime()),
        WriteTarget::ChosenPath);
    return written.ok() ? QString()
                        : QStringLiteral("Файл «%1» не записан: %2")
                              .arg(QDir::toNativeSeparators(path), written.reason());
}

void ClassWindow::askAndSaveCsv()
{
    askAndSave(QStringLiteral("Оценки для Moodle"), QStringLiteral("Оценки класса.csv"),
               QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("CSV не сохранён"),
               &ClassWindow::saveCsv);
}

void ClassWindow::askAndSavePdf()
{
    askAndSave(QStringLiteral("Сводка по классу"), QStringLiteral("Сводка по классу.pdf"),
               QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("PDF не сохранён"),
               &ClassWindow::savePdf);
}

void ClassWindow::askAndSave(const QString &title, const QString &proposed, const QString &filter,
                             const QString &failure,
                             QString (ClassWindow::*save)(const QString &) const)
{
    const QString path = QFileDialog::getSaveFileName(
        this, title,
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(proposed),
        filter);
    if (path.isEmpty()) return;
    const QString error = (this->*save)(path);
    if (!error.isEmpty()) QMessageBox::critical(this, failure, error);
}
