// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/ClassWindow.h"

#include "classroom/classPdf.h"
#include "classroom/classSummary.h"
#include "classroom/patternPicture.h"
#include "classroom/stepChart.h"
#include "files/atomicFile.h"

#include <QApplication>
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
const QColor OtherVariantColour(255, 170, 120);

QString shownFolder(const QString &folder)
{
    return cleanedText(QDir::toNativeSeparators(QDir(folder).absolutePath()), 400);
}

} // namespace

ClassWindow::ClassWindow(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_reader(std::make_shared<ClassFolderReader>(folder)),
      m_scanning(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("Сводка по классу — %1").arg(shownFolder(folder)));
    resize(1000, 700);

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

    auto *csv = new QPushButton(QStringLiteral("Сохранить CSV для Moodle..."), this);
    csv->setObjectName(QStringLiteral("SaveCsvButton"));
    auto *pdf = new QPushButton(QStringLiteral("Сохранить PDF..."), this);
    pdf->setObjectName(QStringLiteral("SavePdfButton"));
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(csv, &QPushButton::clicked, this, &ClassWindow::askAndSaveCsv);
    connect(pdf, &QPushButton::clicked, this, &ClassWindow::askAndSavePdf);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(csv);
    buttons->addWidget(pdf);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_notes);
    layout->addLayout(buttons);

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
    std::thread([reader = m_reader, scanning = m_scanning, window = QPointer(this)] {
        ClassSnapshot snapshot = reader->scan();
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
    const QDateTime now = QDateTime::currentDateTime();
    // The column of the pupils' variants once a run has one, from then on.
    if (!m_variants && hasVariants(m_snapshot.runs)) {
        m_variants = true;
        const QStringList headings = classTableHeadings(true);
        m_table->setColumnCount(int(headings.size()));
        m_table->setHorizontalHeaderLabels(headings);
    }
    m_table->setRowCount(int(m_snapshot.runs.size()));
    int finished = 0, stuck = 0, idle = 0;
    for (int r = 0; r < m_snapshot.runs.size(); ++r) {
        const ClassRun &run = m_snapshot.runs[r];
        const RunRow row = runRow(run, now);
        finished += run.record.finished();
        stuck += row.stuck;
        idle += row.idle;
        const QStringList cells = classTableCells(run, now, m_variants);
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setBackground(row.stuck  ? QBrush(StuckColour)
                                : row.idle ? QBrush(IdleColour)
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
                             "изменений 5 минут: %5. Обновлено в %6.")
                  .arg(shownFolder(m_folder))
                  .arg(m_snapshot.runs.size())
                  .arg(finished)
                  .arg(stuck)
                  .arg(idle)
                  .arg(now.toString(QStringLiteral("HH:mm:ss")))
            : QStringLiteral("Папка класса: %1. %2 Пробую снова…")
                  .arg(shownFolder(m_folder), m_snapshot.folderError));

    QStringList notes;
    for (const FolderNote &note : m_snapshot.notes.first(qMin(m_snapshot.notes.size(), 8)))
        notes << (note.file.isEmpty() ? note.text
                                      : QStringLiteral("«%1»: %2").arg(note.file, note.text));
    if (m_snapshot.notes.size() > 8)
        notes << QStringLiteral("и ещё %1.").arg(m_snapshot.notes.size() - 8);
    m_notes->setText(notes.isEmpty()
                         ? QString()
                         : QStringLiteral("Пропущены файлы: ") + notes.join(QStringLiteral("; ")));
    m_notes->setVisible(!notes.isEmpty());

    emit scanned();
    if (m_scanAgain) {
        m_scanAgain = false;
        rescan();
    }
}

QString ClassWindow::saveCsv(const QString &path) const
{
    return saveClassCsv(m_snapshot.runs, path);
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
