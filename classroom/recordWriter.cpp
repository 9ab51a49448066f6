// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/recordWriter.h"

#include "classroom/classRecord.h"
#include "files/outsideFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{

constexpr auto RetryEvery = 5s;
// At the end a healthy share gets this long to take the last file; then what waits goes to
// the outbox, so that the program ends at once whatever the share does.
constexpr auto WaitAtEnd = 150ms;

struct Item {
    QByteArray bytes;
    qint64 revision = 0;
};

qint64 revisionOf(const QByteArray &bytes)
{
    const RecordParse parse = parseRecord(bytes);
    return parse.record ? parse.record->revision : -1;
}

} // namespace

QString defaultOutboxRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("outbox"));
}

QString outboxFolder(const QString &outboxRoot, const QString &classFolder)
{
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(QDir(classFolder).absolutePath()).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir(outboxRoot).filePath(QString::fromLatin1(key));
}

struct RecordWriter::State {
    QString folder;
    QString outbox;
    WriteFunction write;
    QPointer<RecordWriter> owner;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<QString, Item> queue; // name → newest bytes
    std::map<QString, Item> inFlight;
    std::map<QString, Item> retry; // reached neither the folder nor the outbox
    bool busy = false;
    bool stop = false;
    bool outboxWaiting = true; // an earlier run may have left files there
    Delivery told = Delivery::Delivered;
    bool kick = true; // a round at once, without waiting for the first file
    // The program has ended without this thread, which a share held: the waiting files are
    // in the outbox, and the thread touches neither the outbox nor the owner again.
    bool abandoned = false;

    // What became of one round's files, and why.
    struct Round {
        Delivery outcome = Delivery::Delivered;
        QString folderProblem;
        QString outboxProblem;
    };

    void run();
    void deliver(const QString &name, const Item &item, Round &round);
    void keep(const QString &name, const Item &item, Round &round);
    bool deliverOutbox();
    void tell(const Round &round, bool wroteNew);
};

void RecordWriter::State::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        const bool woken =
            changed.wait_for(lock, RetryEvery, [this] { return stop || kick || !queue.empty(); });
        kick = false;
        if (stop && queue.empty()) return;
        // Without news, a round now and then retries what is waiting.
        if (!woken && retry.empty() && !outboxWaiting) continue;
        inFlight.swap(retry);
        for (auto &[name, item] : queue)
            inFlight.insert_or_assign(name, std::move(item));
        queue.clear();
        busy = true;
        lock.unlock();

        Round round;
        for (const auto &[name, item] : inFlight)
            deliver(name, item, round);
        const bool reached = round.outcome == Delivery::Delivered;
        const bool emptied = reached && deliverOutbox();
        // Delivered, but older files still wait in the outbox: they are kept, not there.
        if (reached && !emptied) round.outcome = Delivery::KeptInOutbox;
        tell(round, !inFlight.empty());
        lock.lock();
        if (abandoned) return;
        outboxWaiting = !emptied;
        inFlight.clear();
        busy = false;
        changed.notify_all();
    }
}

void RecordWriter::State::deliver(const QString &name, const Item &item, Round &round)
{
    const FileWrite written = write(folder, name, item.bytes);
    if (written.ok()) {
        // Whatever the outbox held under this name is older.
        std::lock_guard guard(mutex);
        if (!abandoned) QFile::remove(QDir(outbox).filePath(name));
        return;
    }
    if (round.folderProblem.isEmpty()) round.folderProblem = written.reason();
    keep(name, item, round);
}

void RecordWriter::State::keep(const QString &name, const Item &item, Round &round)
{
    FileWrite kept;
    {
        // Under the lock: the end of the program may be writing the outbox too.
        std::lock_guard guard(mutex);
        if (abandoned) return;
        QDir().mkpath(outbox);
        kept = writeFileAtomically(outbox, name, item.bytes);
        // Even the local disk refuses it: the file stays queued for the next try, and the
        // pupil is told that it is not kept anywhere.
        if (!kept.ok()) retry.insert_or_assign(name, item);
    }
    if (kept.ok()) {
        if (round.outcome == Delivery::Delivered) round.outcome = Delivery::KeptInOutbox;
        return;
    }
    round.outcome = Delivery::Lost;
    if (round.outboxProblem.isEmpty()) round.outboxProblem = kept.reason();
}

void RecordWriter::State::tell(const Round &round, bool wroteNew)
{
    // A round that wrote nothing new has news only when all is delivered at last: the
    // files an earlier run left in the outbox are not this lesson's to tell about.
    if (!wroteNew && round.outcome != Delivery::Delivered) return;
    {
        std::lock_guard guard(mutex);
        if (abandoned) return; // the program has ended: no one to tell
        if (round.outcome == told) return;
        told = round.outcome;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner = owner, round] {
            if (owner)
                emit owner->delivery(round.outcome, round.folderProblem, round.outboxProblem);
        },
        Qt::QueuedConnection);
}

bool RecordWriter::State::deliverOutbox()
{
    const QDir box(outbox);
    // Links are not followed out of the outbox: only the files it holds are delivered.
    const QStringList names =
        box.entryList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const OutsideFile kept = readOutsideFile(box.filePath(name), MaxRecordBytes * 64);
        if (!kept.ok() || kept.cut) continue;
        if (name.endsWith(QLatin1String(".json"))) {
            // A newer copy may have reached the folder from another run of the program; only
            // a file of this account's counts as one, never a link or a classmate's file.
            const QString therePath = QDir(folder).filePath(name);
            const QFileInfo thereInfo(therePath);
            const bool own = !thereInfo.isSymLink() && thereInfo.isFile() &&
                             thereInfo.ownerId() == uint(::geteuid());
            const OutsideFile there =
                own ? readOutsideFile(therePath, MaxRecordBytes) : OutsideFile{};
            if (own && there.ok() && !there.cut &&
                revisionOf(there.bytes) >= revisionOf(kept.bytes)) {
                std::lock_guard guard(mutex);
                if (abandoned) return false;
                QFile::remove(box.filePath(name));
                continue;
            }
        }
        if (!write(folder, name, kept.bytes).ok()) return false;
        std::lock_guard guard(mutex);
        if (abandoned) return false;
        QFile::remove(box.filePath(name));
    }
    return true;
}

RecordWriter::RecordWriter(const QString &classFolder, const QString &outboxRoot,
                           WriteFunction write, QObject *parent)
    : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->folder = classFolder;
    m_state->outbox = outboxFolder(outboxRoot, classFolder);
    m_state->write = write
                         ? std::move(write)
                         : [](const QString &folder, const QString &name, const QByteArray &bytes) {
                               return writeFileAtomically(folder, name, bytes);
                           };
    m_state->owner = this;
    // The thread shares the state, so a thread held by a dead mount may outlive us.
    std::thread([state = m_state] { state->run(); }).detach();
}

RecordWriter::~RecordWriter()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stop = true;
    m_state->changed.notify_all();
    if (m_state->changed.wait_for(lock, WaitAtEnd,
                                  [this] { return !m_state->busy && m_state->queue.empty(); }))
        return;
    // The share is slow or hangs: what waits goes to the local outbox, from here and under
    // the lock, so that the thread, should the share release it, cannot remove it again;
    // the thread is left to the system. Delivered at the next start.
    m_state->abandoned = true;
    std::map<QString, Item> waiting = m_state->retry;
    for (const auto &[name, item] : m_state->inFlight)
        waiting.insert_or_assign(name, item);
    for (const auto &[name, item] : m_state->queue)
        waiting.insert_or_assign(name, item);
    QDir().mkpath(m_state->outbox);
    for (const auto &[name, item] : waiting)
        writeFileAtomically(m_state->outbox, name, item.bytes);
}

void RecordWriter::post(const QString &name, const QByteArray &bytes, qint64 revision)
{
    std::lock_guard guard(m_state->mutex);
    m_state->queue.insert_or_assign(name, Item{bytes, revision});
    m_state->changed.notify_all();
}

bool RecordWriter::waitIdle(int milliseconds)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [this] { return !m_state->busy && m_state->queue.empty(); });
}

QString RecordWriter::classFolder() const
{
    return m_state->folder;
}

QString RecordWriter::outbox() const
{
    return m_state->outbox;
}
