// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/ClassWindow.h"

#include "classroom/classPdf.h"
#include "classroom/classSummary.h"
#include "classroom/classTableModel.h"
#include "classroom/patternPicture.h"
#include "classroom/stepChart.h"
#include "controls/announce.h"
#include "files/atomicFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{

const QColor OutageColour(255, 225, 225);

QString timeText(const QDateTime &time, const QDateTime &now)
{
    return time.date() == now.date() ? time.toString(QStringLiteral("HH:mm:ss"))
                                     : time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString shownFolder(const QString &folder)
{
    return cleanedText(QDir::toNativeSeparators(QDir(folder).absolutePath()), 400);
}

// What a reading holds, in one number: the records' runs, revisions, times and owners, the
// notes and the folder's error.
quint64 readingFingerprint(const ClassSnapshot &snapshot)
{
    size_t hash = qHash(snapshot.folderError);
    hash = qHashMulti(hash, snapshot.runs.size(), snapshot.notes.size(), snapshot.notRead,
                      snapshot.listedInPart);
    for (const ClassRun &run : snapshot.runs)
        hash =
            qHashMulti(hash, run.record.run, run.record.revision, run.changed.toMSecsSinceEpoch(),
                       run.arrived.toMSecsSinceEpoch(), run.owner);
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

// The reading thread and what it shares with the window. The thread alone touches the
// folder: it reads it, watches it (adding a watch waits for the share too) and waits for
// the next change or poll. It is never joined: a thread held by a dead share keeps this
// state alive and, once released, sees that the window is gone and ends.
struct ClassWindow::FolderWatch {
    explicit FolderWatch(const QString &folder)
        : folder(folder), reader(folder), wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~FolderWatch()
    {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }
    // Waits up to `milliseconds` for a wake-up or, if `events` is open, a change; true on a
    // change of the folder's watch (which then may need to be set again).
    void wait(int milliseconds, int events, int &watched) const;
    void run();

    // Judges the runs (the mark from the content, the owners) and sums them for the window.
    ClassView judgeAndSum(QList<ClassRun> &runs, const QDateTime &now, RunChoice choice,
                          const ClassSnapshot &snapshot);
    // The pupils whose rows differ from the last reading's (this thread's only).
    void noteChanges(ClassView &view);

    const QString folder;
    ClassFolderReader reader;
    ContentChecks checks;
    const int wakeFd;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    ClassWindow *window = nullptr; // under `mutex`; null once the window is going
    const HelpThresholds thresholds = configuredHelpThresholds();
    std::atomic<int> choice{int(RunChoice::NewestFinished)};
    // What the last reading showed; a reading that would show the same is not sent.
    quint64 fingerprint = 0;
    qint64 lastTick = 0;
    std::atomic<bool> shown{false};
    QHash<QString, PupilRow> lastRows;
    std::atomic<bool> forgetRows{false};
    // The teacher's trust, which the window changes too: under `trustMutex`.
    std::mutex trustMutex;
    ClassTrust trust = configuredTrust();
    RunHistory owners;
    QSet<QString> remembered; // runs whose owner is in the teacher's owners.conf
};

ClassView ClassWindow::FolderWatch::judgeAndSum(QList<ClassRun> &runs, const QDateTime &now,
                                                RunChoice runChoice, const ClassSnapshot &snapshot)
{
    {
        const std::lock_guard<std::mutex> locked(trustMutex);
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
    ClassSnapshot judged;
    judged.runs = runs;
    judged.roster = snapshot.roster;
    judged.notRead = snapshot.notRead;
    judged.listedInPart = snapshot.listedInPart;
    view.marks = classMarks(judged, runChoice);
    return view;
}

void ClassWindow::FolderWatch::noteChanges(ClassView &view)
{
    // The window showed rows of its own since (the teacher's word): all are compared anew.
    if (forgetRows.exchange(false)) lastRows.clear();
    QHash<QString, PupilRow> rows;
    rows.reserve(view.rows.size());
    bool same = view.rows.size() == lastRows.size();
    for (qsizetype i = 0; i < view.rows.size(); ++i) {
        const PupilRow &row = view.rows[i];
        const auto before = lastRows.constFind(row.key);
        if (before == lastRows.cend()) same = false;
        if (before == lastRows.cend() || !(*before == row)) view.changed.insert(row.key);
        rows.insert(row.key, row);
        view.sameKeys.insert(row.key, i);
    }
    if (!same) view.sameKeys.clear();
    view.changedKnown = true;
    lastRows = std::move(rows);
}

void ClassWindow::FolderWatch::wait(int milliseconds, int events, int &watched) const
{
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {events, POLLIN, 0}};
    if (poll(fds, events >= 0 ? 2 : 1, milliseconds) <= 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t woken = ::read(wakeFd, &count, sizeof count);
    if (events < 0 || !(fds[1].revents & POLLIN)) return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(events, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_IGNORED) watched = -1; // the folder went or was unmounted
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // Many pupils write at once: one reading for the burst.
    pollfd wakeOnly{wakeFd, POLLIN, 0};
    poll(&wakeOnly, 1, 200);
}

void ClassWindow::FolderWatch::run()
{
    const int events = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    int watched = -1;
    while (!stop) {
        ClassSnapshot snapshot = reader.scan();
        const bool readable = snapshot.folderError.isEmpty();
        const QDateTime now = QDateTime::currentDateTime();
        // Reading, checking and summing all happen here; the window only shows what changed,
        // and a reading with nothing new costs it nothing.
        const quint64 print = readingFingerprint(snapshot);
        // Every ten seconds the class is summed again, though no record changed: idle minutes
        // and records that stopped coming show within them.
        const qint64 tick = now.toSecsSinceEpoch() / 10;
        bool nothingNew = shown && print == fingerprint && tick == lastTick && readable;
        ClassView view;
        if (!nothingNew && readable) {
            // Each record's drawing checked again here, not on the GUI thread.
            checkContents(snapshot.runs, checks);
            view = judgeAndSum(snapshot.runs, now, RunChoice(choice.load()), snapshot);
            noteChanges(view);
            // Summed again with no record changed and no row either: nothing to show.
            nothingNew = shown && print == fingerprint && view.changed.isEmpty();
            fingerprint = print;
            lastTick = tick;
            shown = true;
        }
        if (nothingNew) {
            std::lock_guard guard(mutex);
            if (!window) break;
            QMetaObject::invokeMethod(
                window, [window = window] { window->showNothingNew(); }, Qt::QueuedConnection);
        } else {
            std::lock_guard guard(mutex);
            if (!window) break;
            // Queued to the window itself: dropped with it should it go before it runs.
            QMetaObject::invokeMethod(
                window,
                [window = window, snapshot = std::move(snapshot),
                 view = std::move(view)]() mutable {
                    window->showSnapshot(std::move(snapshot), std::move(view));
                },
                Qt::QueuedConnection);
        }
        if (events >= 0 && watched < 0 && readable && !stop)
            watched = inotify_add_watch(events, QFile::encodeName(folder).constData(),
                                        IN_ONLYDIR | IN_CREATE | IN_DELETE | IN_CLOSE_WRITE |
                                            IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB |
                                            IN_DELETE_SELF | IN_MOVE_SELF);
        if (!stop) wait(PollMilliseconds, events, watched);
    }
    if (events >= 0) ::close(events);
}

ClassWindow::ClassWindow(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_watch(std::make_shared<FolderWatch>(folder))
{
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("Сводка по классу — %1").arg(shownFolder(folder)));
    // As large as it was drawn for, within the screen.
    {
        const QScreen *on = screen();
        const QSize room = on ? on->availableGeometry().size() - QSize(16, 48) : QSize(1000, 700);
        resize(QSize(1000, 700).boundedTo(room));
    }

    m_thresholds = m_watch->thresholds;
    m_watch->owners.runOwner = seenOwners();
    for (auto i = m_watch->owners.runOwner.cbegin(); i != m_watch->owners.runOwner.cend(); ++i)
        m_watch->remembered.insert(i.key());

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ClassSummaryLabel"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    // Reached by Tab and read whole, as the first thing of the window.
    m_summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_summary->setFocusPolicy(Qt::StrongFocus); // after the flags, which set their own
    announceOnFocus(m_summary, [this] { return m_summary->text(); });

    m_outage = new QLabel(this);
    m_outage->setObjectName(QStringLiteral("ClassOutageLabel"));
    m_outage->setTextFormat(Qt::PlainText);
    m_outage->setWordWrap(true);
    m_outage->setAutoFillBackground(true);
    QPalette outagePalette = m_outage->palette();
    outagePalette.setColor(QPalette::Window, OutageColour);
    outagePalette.setColor(QPalette::WindowText, Qt::black);
    m_outage->setPalette(outagePalette);
    m_outage->setMargin(6);
    m_outage->hide();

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
    // Tab leaves the table for the next control; the arrows walk its cells.
    m_table->setTabKeyNavigation(false);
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
    width(ClassTableModel::Variant, QStringLiteral("13: начерчен другой вариант"));
    // The variants' column where the class PDF has it, shown once a run has a variant.
    header->moveSection(ClassTableModel::Variant, VariantColumn);
    m_table->setColumnHidden(ClassTableModel::Variant, true);

    m_needsHelpOnly = new QCheckBox(QStringLiteral("&Только кому нужна помощь"), this);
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
    m_openReport = new QPushButton(QStringLiteral("&Открыть отчёт PDF"), this);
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

    m_patternBox = new QGroupBox(patternPictureTitle({}), this);
    auto *patternBox = m_patternBox;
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
    m_accept = new QPushButton(QStringLiteral("При&нять запись"), this);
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
    auto *choiceLabel = new QLabel(QStringLiteral("&В оценки: "), this);
    choiceLabel->setBuddy(m_choice);

    auto *csv = new QPushButton(QStringLiteral("Сохранить &CSV для Moodle..."), this);
    csv->setObjectName(QStringLiteral("SaveCsvButton"));
    auto *pdf = new QPushButton(QStringLiteral("Сохранить &PDF..."), this);
    pdf->setObjectName(QStringLiteral("SavePdfButton"));
    auto *close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("ClassCloseButton"));
    m_saved = new QLabel(this);
    m_saved->setObjectName(QStringLiteral("ClassSavedLabel"));
    m_saved->setTextFormat(Qt::PlainText);
    m_saved->setWordWrap(true);
    m_saved->hide();
    connect(csv, &QPushButton::clicked, this, &ClassWindow::askAndSaveCsv);
    connect(pdf, &QPushButton::clicked, this, &ClassWindow::askAndSavePdf);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Two rows, so that they fit a narrow screen: the marks' choice, then the files.
    auto *buttons = new QVBoxLayout;
    auto *marksRow = new QHBoxLayout;
    marksRow->addWidget(m_accept);
    marksRow->addWidget(choiceLabel);
    marksRow->addWidget(m_choice);
    marksRow->addStretch();
    auto *filesRow = new QHBoxLayout;
    filesRow->addWidget(csv);
    filesRow->addWidget(pdf);
    filesRow->addStretch();
    filesRow->addWidget(close);
    buttons->addLayout(marksRow);
    buttons->addLayout(filesRow);

    // Everything above the buttons scrolls when the screen is too small for it (twice the
    // scale, a large font); the buttons stay in sight.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_summary);
    contentLayout->addWidget(m_outage);
    contentLayout->addWidget(splitter, 1);
    contentLayout->addWidget(m_notes);
    contentLayout->addWidget(m_leftOut);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ClassContentArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_saved);
    layout->addLayout(buttons);
    // The summary first, then the table and the rest as they are read.
    setTabOrder(m_summary, m_needsHelpOnly);
    setTabOrder(m_needsHelpOnly, m_table);
    updateAcceptButton();

    // Nothing here touches the folder: the window shows at once, whatever the share does.
    m_lastAnswer = QDateTime::currentDateTime();
    m_answering.setInterval(500);
    connect(&m_answering, &QTimer::timeout, this, &ClassWindow::checkAnswering);
    m_answering.start();
    showAnswers();
    showState();
    m_watch->window = this;
    std::thread([watch = m_watch] { watch->run(); }).detach();
}

ClassWindow::~ClassWindow()
{
    {
        std::lock_guard guard(m_watch->mutex);
        m_watch->window = nullptr;
    }
    m_watch->stop = true;
    m_watch->wake();
}

void ClassWindow::rescan()
{
    m_watch->wake();
}

void ClassWindow::checkAnswering()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (m_lastAnswer.msecsTo(now) < SilentFolderMilliseconds || m_notCurrentSince.isValid()) return;
    // The reading thread waits for the share: what is shown is as it was at the last reading.
    m_notCurrentSince = m_lastRead.isValid() ? m_lastRead : m_lastAnswer;
    m_failingSince = m_lastAnswer;
    m_failure = QStringLiteral("Папка класса не отвечает.");
    showState();
}

void ClassWindow::showNothingNew()
{
    // A whole reading, as the one shown: the class is current.
    const QDateTime now = QDateTime::currentDateTime();
    m_lastAnswer = m_lastRead = now;
    if (m_failingSince.isValid() || m_notCurrentSince.isValid()) {
        m_failingSince = m_notCurrentSince = {};
        m_failure.clear();
        showState();
    }
    m_lastUpdate = TableUpdate{0, 0, 0, true};
    emit scanned();
}

void ClassWindow::showSnapshot(ClassSnapshot snapshot, ClassView view)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_lastAnswer = now;
    if (!snapshot.folderError.isEmpty()) {
        // The folder fails: the class read last stays, marked as not current.
        if (!m_failingSince.isValid() || m_failure != snapshot.folderError) {
            if (!m_failingSince.isValid()) m_failingSince = now;
            m_failure = snapshot.folderError;
        }
        m_notCurrentSince = m_lastRead.isValid() ? m_lastRead : QDateTime();
        m_snapshot.folderError = snapshot.folderError;
        // The next whole reading is shown whatever it holds.
        m_watch->shown = false;
    } else {
        // What was shown before is let go of off this thread: ten thousand records take
        // milliseconds to free.
        std::thread([old = std::move(m_snapshot), oldView = std::move(m_view)] {}).detach();
        m_snapshot = std::move(snapshot);
        m_view = std::move(view);
        sayChanges();
        m_lastRead = now;
        m_failingSince = {};
        m_notCurrentSince = {};
        m_failure.clear();
        showRuns(); // and the state
        emit scanned();
        return;
    }
    showState();
    emit scanned();
}

void ClassWindow::sayChanges()
{
    // Each pupil who comes to need help, and each who finishes, is said once: not at every
    // reading, and not for those the first reading finds (the summary line counts them).
    const bool first = !m_lastRead.isValid();
    QStringList said;
    QSet<QString> helped, finished;
    for (const PupilRow &row : std::as_const(m_view.rows)) {
        const QString key = row.runs.isEmpty() ? row.key : row.runs.front();
        if (row.needsHelp()) {
            helped.insert(key);
            if (!first && !m_saidHelp.contains(key))
                said << QStringLiteral("Нужна помощь: %1 — %2")
                            .arg(row.pupil, row.reasons.join(QStringLiteral(", ")));
        }
        if (row.step == ResultsStep) {
            finished.insert(key);
            if (!first && !m_saidFinished.contains(key))
                said << QStringLiteral("Закончил урок: %1, оценка %2").arg(row.pupil).arg(row.mark);
        }
    }
    m_saidHelp = helped;
    m_saidFinished.unite(finished);
    if (said.size() > 5) {
        const qsizetype more = said.size() - 5;
        said.resize(5);
        said << QStringLiteral("и ещё: %1").arg(more);
    }
    if (!said.isEmpty()) announce(this, said.join(QStringLiteral(". ")));
}

void ClassWindow::showAgain()
{
    ClassSnapshot judged = m_snapshot;
    m_view = m_watch->judgeAndSum(judged.runs,
                                  m_lastRead.isValid() ? m_lastRead : QDateTime::currentDateTime(),
                                  m_runChoice, judged);
    m_snapshot.runs = judged.runs;
    // The next reading is shown whatever it holds, every row compared.
    m_watch->forgetRows = true;
    m_watch->shown = false;
    showRuns();
}

void ClassWindow::insertPending()
{
    // A class of thousands arrives in parts, each a short moment of the window's thread.
    static const QSet<QString> nothingChanged;
    const ClassTableModel::Update update =
        m_model->setRows(m_view.rows, &nothingChanged, InsertedAtOnce);
    m_lastUpdate.inserted += update.inserted;
    if (update.pending > 0) QTimer::singleShot(0, this, &ClassWindow::insertPending);
    showPupilRuns();
}

void ClassWindow::showRuns()
{
    const ClassTableModel::Update update =
        m_model->setRows(m_view.rows, m_view.changedKnown ? &m_view.changed : nullptr,
                         InsertedAtOnce, m_view.sameKeys.isEmpty() ? nullptr : &m_view.sameKeys);
    m_lastUpdate = TableUpdate{update.changed, update.inserted, update.removed, false};
    if (update.pending > 0) QTimer::singleShot(0, this, &ClassWindow::insertPending);

    m_chart->setStats(m_view.steps);
    m_pattern->setStats(m_view.pattern);
    m_patternBox->setTitle(patternPictureTitle(m_view.pattern));
    // The column of the pupils' variants once a run has one, from then on.
    if (m_view.variants && m_table->isColumnHidden(ClassTableModel::Variant))
        m_table->setColumnHidden(ClassTableModel::Variant, false);
    const QStringList missed = mostMissedLines(m_view.pattern, 3, true);
    m_missedLines->setText(missed.isEmpty() ? QString()
                                            : QStringLiteral("Чаще всего ошибались:\n") +
                                                  missed.join(QLatin1Char('\n')));
    m_missedLines->setToolTip(mostMissedLines(m_view.pattern, 3).join(QLatin1Char('\n')));
    m_missedLines->setVisible(!missed.isEmpty());
    // The pictures in words, for a screen reader: the hardest steps, the lines most missed.
    QStringList hard;
    for (const int step : std::as_const(m_view.hardest)) {
        if (step < 1 || step > StepCount) continue;
        const StepStats &st = m_view.steps[size_t(step - 1)];
        hard << QStringLiteral("шаг %1: в среднем попыток %2, подсказку открыли %3%")
                    .arg(step)
                    .arg(QLocale(QLocale::Russian).toString(st.averageAttempts, 'f', 1))
                    .arg(std::lround(st.helpShare * 100));
    }
    m_chart->setAccessibleDescription(hard.isEmpty()
                                          ? QStringLiteral("Трудных шагов пока нет.")
                                          : QStringLiteral("Труднее всего: ") +
                                                hard.join(QStringLiteral("; ")) + QLatin1Char('.'));
    m_pattern->setAccessibleDescription(
        m_view.pattern.checkedRuns == 0 ? QStringLiteral("Проверенных развёрток пока нет.")
        : missed.isEmpty() ? QStringLiteral("Проверено развёрток: %1; линий с ошибками нет.")
                                 .arg(m_view.pattern.checkedRuns)
                           : QStringLiteral("Проверено развёрток: %1. Чаще всего ошибались: %2.")
                                 .arg(m_view.pattern.checkedRuns)
                                 .arg(missed.join(QStringLiteral("; "))));
    if (!m_stepChosenByTeacher && !m_view.hardest.isEmpty()) m_step = m_view.hardest.front();
    showAnswers();
    showPupilRuns();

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
    const QString notRead = notReadText(m_snapshot);
    if (!notRead.isEmpty()) notesText = notRead + QLatin1Char(' ') + notesText;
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
    showState();
}

void ClassWindow::showState()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString shown = shownFolder(m_folder);
    const bool failing = m_failingSince.isValid();
    // "Папка класса не отвечает (с 10:41:07)."
    QString failure = m_failure;
    if (failure.endsWith(QLatin1Char('.'))) failure.chop(1);
    failure = QStringLiteral("%1 (с %2).").arg(failure, timeText(m_failingSince, now));
    if (!m_lastRead.isValid()) {
        m_summary->setText(
            failing ? QStringLiteral("Папка класса: %1. %2 Пробую снова…").arg(shown, failure)
                    : QStringLiteral("Папка класса: %1. Читаю…").arg(shown));
    } else {
        m_summary->setText(
            QStringLiteral("Папка класса: %1. Учеников: %2 (уроков: %3), закончили: %4, нужна "
                           "помощь: %5, записи не приходят: %6%7. Обновлено в %8.")
                .arg(shown)
                .arg(m_view.rows.size())
                .arg(m_snapshot.runs.size())
                .arg(m_view.finished)
                .arg(m_view.needHelp)
                .arg(m_view.silent)
                .arg(m_view.doubtful > 0
                         ? QStringLiteral(", под сомнением: %1").arg(m_view.doubtful)
                         : QString())
                .arg(timeText(m_lastRead, now)));
    }
    if (failing && m_lastRead.isValid()) {
        m_outage->setText(
            QStringLiteral("Данные не текущие: показан класс, каким он был в %1. %2 Пробую снова…")
                .arg(timeText(m_lastRead, now), failure));
        m_outage->show();
    } else {
        m_outage->hide();
    }
    // The rows of a folder that fails are shown dimmed.
    m_model->setDimmed(failing);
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
            const std::lock_guard<std::mutex> locked(m_watch->trustMutex);
            m_watch->trust.accepted.insert(run, r.verdict.fingerprint);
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
    m_watch->choice = int(choice);
    m_view.marks = marks();
    showRuns();
}

ClassMarks ClassWindow::marks() const
{
    return classMarks(m_snapshot, m_runChoice);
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
    if (!askAndSave(QStringLiteral("Оценки для Moodle"), QStringLiteral("Оценки класса.csv"),
                    QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("CSV не сохранён"),
                    &ClassWindow::saveCsv))
        return;
    // Saved, but not the whole class: said where the teacher looks.
    QStringList missing;
    if (m_snapshot.incomplete()) missing << notReadText(m_snapshot);
    if (m_notCurrentSince.isValid())
        missing << QStringLiteral("Папка класса сейчас недоступна: в файле класс, каким он был в "
                                  "%1.")
                       .arg(timeText(m_notCurrentSince, QDateTime::currentDateTime()));
    if (!missing.isEmpty())
        QMessageBox::warning(this, QStringLiteral("CSV сохранён не полностью"),
                             QStringLiteral("CSV сохранён, но в нём не все: ") +
                                 missing.join(QLatin1Char(' ')));
}

void ClassWindow::askAndSavePdf()
{
    askAndSave(QStringLiteral("Сводка по классу"), QStringLiteral("Сводка по классу.pdf"),
               QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("PDF не сохранён"),
               &ClassWindow::savePdf);
}

bool ClassWindow::askAndSave(const QString &title, const QString &proposed, const QString &filter,
                             const QString &failure,
                             QString (ClassWindow::*save)(const QString &) const)
{
    const QString path = QFileDialog::getSaveFileName(
        this, title,
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(proposed),
        filter);
    if (path.isEmpty()) return false;
    return saveChosen(path, proposed, failure, save);
}

bool ClassWindow::saveCsvTo(const QString &chosen)
{
    return saveChosen(chosen, QStringLiteral("Оценки класса.csv"),
                      QStringLiteral("CSV не сохранён"), &ClassWindow::saveCsv);
}

QString savedPath(const QString &chosen, const QString &proposed)
{
    // A name typed without its ending gets the one of its kind: "оценки" -> "оценки.csv".
    const QString suffix = QFileInfo(proposed).suffix();
    if (suffix.isEmpty() || QFileInfo(chosen).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QLatin1Char('.') + suffix;
}

bool ClassWindow::saveChosen(const QString &chosen, const QString &proposed, const QString &failure,
                             QString (ClassWindow::*save)(const QString &) const)
{
    const QString path = savedPath(chosen, proposed);
    const QString error = (this->*save)(path);
    if (!error.isEmpty()) {
        QMessageBox::critical(this, failure, error);
        return false;
    }
    // Saved: said in sight and to a screen reader.
    const QString said = QStringLiteral("Файл сохранён: %1").arg(QDir::toNativeSeparators(path));
    m_saved->setText(said);
    m_saved->show();
    announce(this, said);
    return true;
}
