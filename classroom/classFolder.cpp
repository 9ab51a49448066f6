// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classFolder.h"

#include "classroom/classSettings.h"
#include "files/outsideFile.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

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

ClassSnapshot ClassFolderReader::scan()
{
    ClassSnapshot snapshot;
    const QFileInfo folderInfo(m_folder);
    if (!folderInfo.isDir()) {
        snapshot.folderError = QStringLiteral("Папки класса нет или она недоступна.");
        m_cache.clear();
        return snapshot;
    }
    if (!folderInfo.isReadable()) {
        snapshot.folderError = QStringLiteral("Папку класса нельзя прочитать: нет прав.");
        return snapshot;
    }

    snapshot.roster = readRoster(m_folder);

    QHash<QString, Cached> seen;
    QDirIterator files(m_folder, {QStringLiteral("*.json")},
                       QDir::Files | QDir::System | QDir::Hidden);
    int count = 0;
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        const QString name = info.fileName();
        if (++count > MaxClassFiles) {
            snapshot.notes << FolderNote{
                QString(), QStringLiteral("в папке больше %1 записей: остальные не прочитаны")
                               .arg(MaxClassFiles)};
            break;
        }
        Cached entry = m_cache.value(name);
        if (entry.size != info.size() || entry.modified != info.lastModified() || entry.size < 0) {
            const RecordParse parse = readRecordFile(info.filePath(), name);
            entry = {info.size(), info.lastModified(), parse.record, parse.error, parse.owner};
        }
        if (entry.record)
            snapshot.runs << ClassRun{*entry.record, entry.modified, entry.owner, {}, {}};
        else
            snapshot.notes << FolderNote{cleanedText(name), entry.note};
        seen.insert(name, std::move(entry));
    }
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
