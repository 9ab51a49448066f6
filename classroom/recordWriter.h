// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "files/atomicFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Where the records wait that could not reach `classFolder`: a folder of the outbox
// (QStandardPaths::AppLocalDataLocation) for that class folder alone.
QString outboxFolder(const QString &outboxRoot, const QString &classFolder);
QString defaultOutboxRoot();

// Delivers a lesson's files (the record, the report) to the class folder off the GUI
// thread, each written by the program's one writer (files/atomicFile.h), so never through
// a link a classmate put at its name. Each file is sent whole; of the files waiting under one name
// only the newest is written. A file that cannot reach the folder (share not mounted, server down,
// disk full, no permission) goes to the outbox and is delivered at the next write that succeeds, on
// a retry every few seconds and at the next start; none is ever lost or written twice under two
// names. A write that hangs (a dead network mount) holds only the writer's own thread; the end
// waits for it only a moment: then the waiting files go to the local outbox, and the thread, never
// joined, is left to end with the process.
class RecordWriter : public QObject
{
    Q_OBJECT

public:
    // How a file is written into the class folder; empty: writeFileAtomically. Tests give
    // their own to make the share fail or hang.
    using WriteFunction =
        std::function<FileWrite(const QString &folder, const QString &name, const QByteArray &)>;

    // What became of the files written last: what the pupil may be told.
    enum class Delivery {
        Delivered,    // every file reached the class folder, the outbox is empty
        KeptInOutbox, // a file could not reach the folder and waits in the outbox on this
                      // computer, delivered later (at a retry, a later write, the next start)
        Lost,         // a file reached neither the folder nor the outbox: it is held in
                      // memory only and retried while the program runs; at its end it is lost
    };
    Q_ENUM(Delivery)

    // Starts the thread, which first delivers what an earlier run left in the outbox.
    RecordWriter(const QString &classFolder, const QString &outboxRoot, WriteFunction write = {},
                 QObject *parent = nullptr);
    ~RecordWriter() override;

    // Queues `bytes` for `name`; a record carries its revision so that an older copy never
    // replaces a newer one.
    void post(const QString &name, const QByteArray &bytes, qint64 revision = 0);

    // Test and benchmark aid: waits until nothing is queued or being written.
    bool waitIdle(int milliseconds);

    QString classFolder() const;
    QString outbox() const;

signals:
    // After a round of writing whose outcome differs from the one told last (at first:
    // Delivered, which is not told). `folderProblem`: why the class folder refused a file
    // (empty when delivered); `outboxProblem`: why the outbox did too (Lost only).
    void delivery(RecordWriter::Delivery outcome, const QString &folderProblem,
                  const QString &outboxProblem);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
