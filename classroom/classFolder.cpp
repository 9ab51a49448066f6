// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classFolder.h"

#include "classroom/classSettings.h"
#include "files/outsideFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QDateTime fromNanoseconds(qint64 ns)
{
    return QDateTime::fromMSecsSinceEpoch(ns / 1'000'000);
}

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

} // namespace

RecordParse readRecordFile(const QString &path, const QString &fileName)
{
    const OutsideFile file = readOutsideFile(path, MaxRecordBytes);
    switch (file.problem) {
    case OutsideFileProblem::None:
        break;
    case OutsideFileProblem::Missing:
        return {std::nullopt, QStringLiteral("файл исчез, пока его читали")};
    case OutsideFileProblem::NotRegular:
        return {std::nullopt, QStringLiteral("не обычный файл")};
    case OutsideFileProblem::Unreadable:
        return {std::nullopt, UnreadableRecordNote};
    }
    // A record larger than the bound is skipped whole, never read in part.
    if (file.cut) return {std::nullopt, QStringLiteral("файл больше 1 МБ, пропущен")};
    RecordParse parse = parseRecord(file.bytes);
    parse.owner = file.owner;
    // A copy under another name would count the run twice.
    if (parse.record && recordFileName(parse.record->run) != fileName)
        return {std::nullopt, QStringLiteral("имя файла не совпадает с номером урока в нём")};
    return parse;
}

QString notReadText(const ClassSnapshot &snapshot)
{
    if (snapshot.listedInPart)
        return QStringLiteral("В папке класса больше %1 файлов: просмотрены не все, записи "
                              "некоторых уроков могли быть не прочитаны.")
            .arg(MaxFolderEntries);
    if (snapshot.notRead > 0)
        return QStringLiteral("Не прочитано записей уроков: %1 (читаются не больше %2).")
            .arg(snapshot.notRead)
            .arg(snapshot.runs.size());
    return {};
}

ClassSnapshot ClassFolderReader::scan()
{
    ClassSnapshot snapshot;
    const QByteArray encodedFolder = QFile::encodeName(m_folder);
    std::unique_ptr<DIR, DirCloser> dir(opendir(encodedFolder.constData()));
    if (!dir) {
        snapshot.folderError = errno == EACCES
                                   ? QStringLiteral("Папку класса нельзя прочитать: нет прав.")
                                   : QStringLiteral("Папки класса нет или она недоступна.");
        return snapshot;
    }

    snapshot.roster = readRoster(m_folder);

    // Every name first, then in the order of the names: what is read never depends on the
    // order in which the folder lists its files.
    QStringList records;
    QStringList others;
    qsizetype entries = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                // A share that fails half-way: no half list, the last whole one stands.
                snapshot.folderError = QStringLiteral("Папку класса не удалось прочитать.");
                return snapshot;
            }
            break;
        }
        if (++entries > MaxFolderEntries) {
            snapshot.listedInPart = true;
            break;
        }
        if (entry->d_type == DT_DIR) continue; // "." and "..", and folders: never records
        const QString name = QFile::decodeName(entry->d_name);
        if (isRecordFileName(name))
            records << name;
        else if (name.endsWith(QLatin1String(".json")))
            others << name;
    }
    std::sort(records.begin(), records.end());
    std::sort(others.begin(), others.end());

    QHash<QString, Cached> seen;
    const auto look = [&](const QString &name) -> Cached & {
        Cached entry = m_cache.value(name);
        struct stat info {
        };
        FileKey key;
        // Taken before the read: a change during the read gives a new key next time.
        if (fstatat(dirfd(dir.get()), QFile::encodeName(name).constData(), &info, 0) == 0)
            key = {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                   nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
        if (key.size >= 0 && S_ISDIR(info.st_mode)) {
            entry = {key, std::nullopt, QString(), QDateTime(), true, -1};
        } else if (key.size < 0 || !(entry.key == key)) {
            const RecordParse parse = readRecordFile(QDir(m_folder).filePath(name), name);
            const QDateTime written = fromNanoseconds(key.modifiedNs);
            // Written again unchanged (the lesson is still on, its pupil on the same step):
            // the record changed when it was first seen so, by the folder's clock; the
            // pupil's computer's clock is never trusted for it.
            const bool same = parse.record && entry.record && entry.changed.isValid() &&
                              entry.record->revision == parse.record->revision;
            entry = {key,         parse.record,
                     parse.error, same ? entry.changed : fromNanoseconds(key.modifiedNs),
                     false,       parse.owner};
        }
        return *seen.insert(name, std::move(entry));
    };

    qsizetype read = 0;
    for (const QString &name : std::as_const(records)) {
        if (read >= m_maxRecords) {
            ++snapshot.notRead;
            continue;
        }
        const Cached &entry = look(name);
        if (entry.folder) continue;
        if (entry.record) {
            ++read;
            snapshot.runs << ClassRun{*entry.record,
                                      entry.changed,
                                      entry.owner,
                                      {},
                                      {},
                                      fromNanoseconds(entry.key.modifiedNs)};
        } else {
            snapshot.notes << FolderNote{cleanedText(name), entry.note};
        }
    }
    // Another name is never a record; the first few are read only to say what they are.
    for (qsizetype i = 0; i < others.size() && i < MaxOtherFilesRead; ++i) {
        const Cached &entry = look(others[i]);
        if (entry.folder) continue;
        snapshot.notes << FolderNote{cleanedText(others[i]),
                                     entry.record ? QStringLiteral("имя не как у записи урока")
                                                  : entry.note};
    }
    snapshot.otherFiles = others.size();
    if (others.size() > MaxOtherFilesRead)
        snapshot.notes << FolderNote{
            QString(), QStringLiteral("ещё %1 файлов *.json с именами не как у записей уроков: "
                                      "не читались")
                           .arg(others.size() - MaxOtherFilesRead)};
    m_cache = std::move(seen);

    std::sort(snapshot.runs.begin(), snapshot.runs.end(), [](const ClassRun &a, const ClassRun &b) {
        if (a.record.started != b.record.started) return a.record.started < b.record.started;
        if (a.record.pupil != b.record.pupil) return a.record.pupil < b.record.pupil;
        return a.record.run < b.record.run;
    });
    std::sort(snapshot.notes.begin(), snapshot.notes.end(),
              [](const FolderNote &a, const FolderNote &b) { return a.file < b.file; });
    return snapshot;
}
