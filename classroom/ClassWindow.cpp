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

#include <thread>

namespace
{

const QColor StuckColour(255, 205, 205);
const QColor IdleColour(255, 240, 180);
const QColor DoubtColour(215, 215, 240);
const QColor OtherVariantColour(255, 170, 120);

QString shownFolder(const QString &folder)
{
    return cleanedText(QDir::toNativeSeparators(QDir(folder).absolutePath()), 400);
}

} // namespace

ClassWindow::ClassWindow(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_reader(std::make_shared<ClassFolderReader>(folder)),
      m_scanning(std::make_shared<std::atomic<bool>>(false)),
      m_checks(std::make_shared<ContentChecks>()), m_trust(configuredTrust())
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
    std::thread([reader = m_reader, scanning = m_scanning, checks = m_checks,
                 window = QPointer(this)] {
        ClassSnapshot snapshot = reader->scan();
        // Each record's drawing checked again here, not on the GUI thread.
        checkContents(snapshot.runs, *checks);
        QMetaObject::invokeMethod(
            qApp,
            [window, scanning, snapshot = std::move(snapshot)]() mutable {
                scanning->store(false);
                if (window) window->showSnapshot(std::move(snapshot));
            },
            Qt::QueuedConnection);
    }).detach();
}

void ClassWindow::showSnapshot(ClassSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    showRuns();
    emit scanned();
    if (m_scanAgain) {
        m_scanAgain = false;
        rescan();
    }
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
    const QDateTime now = QDateTime::currentDateTime();
    // The column of the pupils' variants once a run has one, from then on.
    if (!m_variants && hasVariants(m_snapshot.runs)) {
        m_variants = true;
        const QStringList headings = classTableHeadings(true);
        m_table->setColumnCount(int(headings.size()));
        m_table->setHorizontalHeaderLabels(headings);
    }
    m_table->setRowCount(int(m_snapshot.runs.size()));
    int finished = 0, stuck = 0, idle = 0, doubtful = 0;
    for (int r = 0; r < m_snapshot.runs.size(); ++r) {
        const ClassRun &run = m_snapshot.runs[r];
        const RunRow row = runRow(run, now);
        finished += run.record.finished();
        stuck += row.stuck;
        idle += row.idle;
        doubtful += row.doubtful && !row.accepted;
        const QStringList cells = classTableCells(run, now, m_variants);
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setToolTip(row.doubtText);
            item->setBackground(row.doubtful && !row.accepted ? QBrush(DoubtColour)
                                : row.stuck                   ? QBrush(StuckColour)
                                : row.idle                    ? QBrush(IdleColour)
                                                              : QBrush());
            // A pattern of another variant's sizes: its variant's cell marked.
            if (m_variants && c == VariantColumn && row.otherVariant)
                item->setBackground(QBrush(OtherVariantColour));
        }
    }
    if (m_table->columnWidth(0) < 160) m_table->resizeColumnsToContents();

    m_chart->setStats(stepStats(m_snapshot.runs));
    const PatternStats patternLines = patternStats(m_snapshot.runs);
    m_pattern->setStats(patternLines);
    m_patternBox->setTitle(patternPictureTitle(patternLines));

    m_summary->setText(
        m_snapshot.folderError.isEmpty()
            ? QStringLiteral("Папка класса: %1. Уроков: %2, закончили: %3, застряли: %4, без "
                             "изменений 5 минут: %5%6. Обновлено в %7.")
                  .arg(shownFolder(m_folder))
                  .arg(m_snapshot.runs.size())
                  .arg(finished)
                  .arg(stuck)
                  .arg(idle)
                  .arg(doubtful > 0 ? QStringLiteral(", под сомнением: %1").arg(doubtful)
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
    return classMarks(m_snapshot.runs, m_runChoice, m_snapshot.roster);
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
