// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/ClassWindow.h"

#include "classroom/classPdf.h"
#include "classroom/classSummary.h"
#include "classroom/patternPicture.h"
#include "classroom/stepChart.h"
#include "files/atomicFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{

const QColor StuckColour(255, 205, 205);
const QColor IdleColour(255, 240, 180);
const QColor DoubtColour(215, 215, 240);
const QColor OtherVariantColour(255, 170, 120);
const QColor SilentColour(225, 228, 235);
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

    const QString folder;
    ClassFolderReader reader;
    ContentChecks checks;
    const int wakeFd;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    ClassWindow *window = nullptr; // under `mutex`; null once the window is going
};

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
        // Each record's drawing checked again here, not on the GUI thread.
        checkContents(snapshot.runs, checks);
        const bool readable = snapshot.folderError.isEmpty();
        {
            std::lock_guard guard(mutex);
            if (!window) break;
            // Queued to the window itself: dropped with it should it go before it runs.
            QMetaObject::invokeMethod(
                window,
                [window = window, snapshot = std::move(snapshot)]() mutable {
                    window->showSnapshot(std::move(snapshot));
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
    : QWidget(parent), m_folder(folder), m_watch(std::make_shared<FolderWatch>(folder)),
      m_trust(configuredTrust())
{
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("Сводка по классу — %1").arg(shownFolder(folder)));
    resize(1000, 700);

    m_owners.runOwner = seenOwners();
    for (auto i = m_owners.runOwner.cbegin(); i != m_owners.runOwner.cend(); ++i)
        m_remembered.insert(i.key());

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ClassSummaryLabel"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);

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

    const QStringList headings = classTableHeadings(m_variants);
    m_table = new QTableWidget(0, int(headings.size()), this);
    m_table->setObjectName(QStringLiteral("ClassTable"));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(QStringLiteral("Ученики класса"));

    m_chart = new StepChart(this);
    m_pattern = new PatternPicture(this);
    auto *chartBox = new QGroupBox(QStringLiteral("Трудные шаги"), this);
    (new QVBoxLayout(chartBox))->addWidget(m_chart);
    m_patternBox = new QGroupBox(patternPictureTitle({}), this);
    auto *patternBox = m_patternBox;
    (new QVBoxLayout(patternBox))->addWidget(m_pattern);
    auto *pictures = new QWidget(this);
    auto *picturesLayout = new QHBoxLayout(pictures);
    picturesLayout->setContentsMargins(0, 0, 0, 0);
    picturesLayout->addWidget(chartBox, 3);
    picturesLayout->addWidget(patternBox, 2);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_table);
    splitter->addWidget(pictures);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("ClassNotesLabel"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_leftOut = new QLabel(this);
    m_leftOut->setObjectName(QStringLiteral("ClassLeftOutLabel"));
    m_leftOut->setTextFormat(Qt::PlainText);
    m_leftOut->setWordWrap(true);

    m_accept = new QPushButton(QStringLiteral("Принять запись"), this);
    m_accept->setObjectName(QStringLiteral("AcceptRecordButton"));
    m_accept->setToolTip(QStringLiteral("Засчитать выбранную запись, хотя она вызывает сомнение"));
    connect(m_accept, &QPushButton::clicked, this, [this] {
        const int row = m_table->currentRow();
        if (row >= 0 && row < m_snapshot.runs.size()) acceptRun(m_snapshot.runs[row].record.run);
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ClassWindow::updateAcceptButton);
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
    layout->addWidget(m_outage);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_notes);
    layout->addWidget(m_leftOut);
    layout->addLayout(buttons);
    updateAcceptButton();

    // Nothing here touches the folder: the window shows at once, whatever the share does.
    m_lastAnswer = QDateTime::currentDateTime();
    m_answering.setInterval(500);
    connect(&m_answering, &QTimer::timeout, this, &ClassWindow::checkAnswering);
    m_answering.start();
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

void ClassWindow::showSnapshot(ClassSnapshot snapshot)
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
    } else {
        m_snapshot = std::move(snapshot);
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

void ClassWindow::showRuns()
{
    const qsizetype known = m_owners.runOwner.size();
    judgeRuns(m_snapshot.runs, m_trust, &m_owners);
    // Owners of runs seen for the first time are kept for the next session.
    if (m_owners.runOwner.size() != known) {
        QHash<QString, qint64> fresh;
        for (const ClassRun &run : std::as_const(m_snapshot.runs))
            if (!m_remembered.contains(run.record.run) &&
                m_owners.runOwner.contains(run.record.run))
                fresh.insert(run.record.run, m_owners.runOwner.value(run.record.run));
        rememberOwners(fresh);
        for (auto i = fresh.cbegin(); i != fresh.cend(); ++i)
            m_remembered.insert(i.key());
    }
    // As at the last reading: a folder that fails since does not make pupils idle.
    const QDateTime now = m_lastRead.isValid() ? m_lastRead : QDateTime::currentDateTime();
    // The column of the pupils' variants once a run has one, from then on.
    if (!m_variants && hasVariants(m_snapshot.runs)) {
        m_variants = true;
        const QStringList headings = classTableHeadings(true);
        m_table->setColumnCount(int(headings.size()));
        m_table->setHorizontalHeaderLabels(headings);
    }
    const int stateColumn =
        int(classTableHeadings(m_variants).indexOf(QStringLiteral("Состояние")));
    m_table->setRowCount(int(m_snapshot.runs.size()));
    for (int r = 0; r < m_snapshot.runs.size(); ++r) {
        const ClassRun &run = m_snapshot.runs[r];
        const RunRow row = runRow(run, now);
        // Its records stopped coming before its end: the program was closed, or its
        // computer lost the folder; not a pupil sitting idle.
        const bool silent = isSilent(run, now);
        QStringList cells = classTableCells(run, now, m_variants);
        if (silent && stateColumn >= 0 && stateColumn < cells.size())
            cells[stateColumn] =
                QStringLiteral("записи не приходят с %1, компьютер «%2»")
                    .arg(timeText(run.arrived, now),
                         run.record.machine.isEmpty() ? QStringLiteral("?") : run.record.machine);
        const QBrush background = row.doubtful && !row.accepted ? QBrush(DoubtColour)
                                  : silent                      ? QBrush(SilentColour)
                                  : row.stuck                   ? QBrush(StuckColour)
                                  : row.idle                    ? QBrush(IdleColour)
                                                                : QBrush();
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setToolTip(row.doubtText);
            // A pattern of another variant's sizes: its variant's cell marked.
            item->setBackground(m_variants && c == VariantColumn && row.otherVariant
                                    ? QBrush(OtherVariantColour)
                                    : background);
            if (m_dimmed) item->setForeground(QBrush(Qt::darkGray));
        }
    }
    if (m_table->columnWidth(0) < 160) m_table->resizeColumnsToContents();

    m_chart->setStats(stepStats(m_snapshot.runs));
    const PatternStats patternLines = patternStats(m_snapshot.runs);
    m_pattern->setStats(patternLines);
    m_patternBox->setTitle(patternPictureTitle(patternLines));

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

    const ClassMarks marks = this->marks();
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

bool ClassWindow::isSilent(const ClassRun &run, const QDateTime &now)
{
    return !run.record.finished() && run.arrived.isValid() &&
           run.arrived.secsTo(now) >= SilentRunSeconds;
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
        int finished = 0, stuck = 0, idle = 0, silent = 0, doubtful = 0;
        for (const ClassRun &run : std::as_const(m_snapshot.runs)) {
            const RunRow row = runRow(run, m_lastRead);
            finished += run.record.finished();
            const bool quiet = isSilent(run, m_lastRead);
            silent += quiet;
            stuck += row.stuck;
            idle += row.idle && !quiet;
            doubtful += row.doubtful && !row.accepted;
        }
        m_summary->setText(
            QStringLiteral("Папка класса: %1. Уроков: %2, закончили: %3, застряли: %4, без "
                           "изменений 5 минут: %5, записи не приходят: %6%7. Обновлено в %8.")
                .arg(shown)
                .arg(m_snapshot.runs.size())
                .arg(finished)
                .arg(stuck)
                .arg(idle)
                .arg(silent)
                .arg(doubtful > 0 ? QStringLiteral(", под сомнением: %1").arg(doubtful) : QString())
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
    if (failing != m_dimmed) {
        m_dimmed = failing;
        const QBrush text = failing ? QBrush(Qt::darkGray) : QBrush();
        for (int r = 0; r < m_table->rowCount(); ++r)
            for (int c = 0; c < m_table->columnCount(); ++c)
                if (QTableWidgetItem *item = m_table->item(r, c)) item->setForeground(text);
    }
}

void ClassWindow::updateAcceptButton()
{
    const int row = m_table->currentRow();
    m_accept->setEnabled(row >= 0 && row < m_snapshot.runs.size() &&
                         !m_snapshot.runs[row].verdict.counts());
}

void ClassWindow::acceptRun(const QString &run)
{
    for (const ClassRun &r : std::as_const(m_snapshot.runs)) {
        if (r.record.run != run || r.verdict.counts()) continue;
        acceptRecord(run, r.verdict.fingerprint);
        m_trust.accepted.insert(run, r.verdict.fingerprint);
        showRuns();
        return;
    }
}

void ClassWindow::setRunChoice(RunChoice choice)
{
    if (choice == m_runChoice) return;
    m_runChoice = choice;
    const int index = m_choice->findData(int(choice));
    if (index >= 0 && index != m_choice->currentIndex()) m_choice->setCurrentIndex(index);
    showRuns();
}

ClassMarks ClassWindow::marks() const
{
    return classMarks(m_snapshot, m_runChoice);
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
    const QString error = (this->*save)(path);
    if (!error.isEmpty()) QMessageBox::critical(this, failure, error);
    return error.isEmpty();
}
