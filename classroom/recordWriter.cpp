// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/recordWriter.h"

#include "classroom/classRecord.h"
#include "classroom/outsideRead.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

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

QString writeFileAtomically(const QString &folder, const QString &name, const QByteArray &bytes)
{
    // The folder is never created here: an absent share must not become a local folder.
    if (!QFileInfo(folder).isDir()) return QStringLiteral("папки нет");
    QSaveFile file(QDir(folder).filePath(name));
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered write past a full disk or a file-size limit fails only at the
    // commit's flush, and Qt 6.4 then still puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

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
    bool told = false;
    bool kick = true; // a round at once, without waiting for the first file
    // The program has ended without this thread, which a share held: the waiting files are
    // in the outbox, and the thread touches neither the outbox nor the owner again.
    bool abandoned = false;

    void run();
    bool deliver(const QString &name, const Item &item);
    void keep(const QString &name, const Item &item);
    bool deliverOutbox();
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

        bool reached = true;
        for (const auto &[name, item] : inFlight)
            reached = deliver(name, item) && reached;
        const bool emptied = reached && deliverOutbox();
        lock.lock();
        if (abandoned) return;
        outboxWaiting = !emptied;
        inFlight.clear();
        busy = false;
        changed.notify_all();
    }
}

bool RecordWriter::State::deliver(const QString &name, const Item &item)
{
    if (write(folder, name, item.bytes).isEmpty()) {
        // Whatever the outbox held under this name is older.
        std::lock_guard guard(mutex);
        if (!abandoned) QFile::remove(QDir(outbox).filePath(name));
        return true;
    }
    keep(name, item);
    return false;
}

void RecordWriter::State::keep(const QString &name, const Item &item)
{
    bool first = false;
    {
        // Under the lock: the end of the program may be writing the outbox too.
        std::lock_guard guard(mutex);
        if (abandoned) return;
        QDir().mkpath(outbox);
        // Should even the local disk refuse it, the file stays queued for the next try.
        if (!writeFileAtomically(outbox, name, item.bytes).isEmpty())
            retry.insert_or_assign(name, item);
        first = !told;
        told = true;
    }
    if (first)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner = owner] {
                if (owner) emit owner->keptLocally();
            },
            Qt::QueuedConnection);
}

bool RecordWriter::State::deliverOutbox()
{
    const QDir box(outbox);
    const QStringList names = box.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const ClassFileRead kept = readClassFile(box.filePath(name), MaxRecordBytes * 64);
        if (kept.status != ClassFileRead::Ok) continue;
        if (name.endsWith(QLatin1String(".json"))) {
            // A newer copy may have reached the folder from another run of the program.
            const ClassFileRead there = readClassFile(QDir(folder).filePath(name), MaxRecordBytes);
            if (there.status == ClassFileRead::Ok &&
                revisionOf(there.bytes) >= revisionOf(kept.bytes)) {
                std::lock_guard guard(mutex);
                if (abandoned) return false;
                QFile::remove(box.filePath(name));
                continue;
            }
        }
        if (!write(folder, name, kept.bytes).isEmpty()) return false;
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
    m_state->write = std::move(write);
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
