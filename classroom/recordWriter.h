// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Writes a file whole or not at all: a temporary file in the same folder replaces the
// file only once complete. Returns an empty string on success, else the system's message.
// A write past a file-size limit fails here like a full disk.
QString writeFileAtomically(const QString &folder, const QString &name, const QByteArray &bytes);

// Where the records wait that could not reach `classFolder`: a folder of the outbox
// (QStandardPaths::AppLocalDataLocation) for that class folder alone.
QString outboxFolder(const QString &outboxRoot, const QString &classFolder);
QString defaultOutboxRoot();

// Delivers a lesson's files (the record, the report) to the class folder off the GUI
// thread. Each file is sent whole; of the files waiting under one name only the newest is
// written. A file that cannot reach the folder (share not mounted, server down, disk full,
// no permission) goes to the outbox and is delivered at the next write that succeeds, on a
// retry every few seconds and at the next start; none is ever lost or written twice under
// two names. A write that hangs (a dead network mount) holds only the writer's own thread;
// the end waits for it only a moment: then the waiting files go to the local outbox, and
// the thread, never joined, is left to end with the process.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    using WriteFunction =
        std::function<QString(const QString &folder, const QString &name, const QByteArray &)>;

    // Starts the thread, which first delivers what an earlier run left in the outbox.
    RecordWriter(const QString &classFolder, const QString &outboxRoot,
                 WriteFunction write = writeFileAtomically, QObject *parent = nullptr);
    ~RecordWriter() override;

    // Queues `bytes` for `name`; a record carries its revision so that an older copy never
    // replaces a newer one.
    void post(const QString &name, const QByteArray &bytes, qint64 revision = 0);

    // Test and benchmark aid: waits until nothing is queued or being written.
    bool waitIdle(int milliseconds);

    QString classFolder() const;
    QString outbox() const;

signals:
    // Once per writer: the first file that went to the outbox instead.
    void keptLocally();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
