// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classRecord.h"
#include "classroom/classSettings.h"

#include <QStringList>

#include <QHash>

// The teacher's reading of a class folder: every record file in it, each read within
// bounds; a file that cannot be used is skipped with a note, never fatal. Only records
// count toward the bounds: a file named otherwise can never be a record (a record's name is
// its run), so a folder full of such files neither hides a pupil nor slows the reading
// beyond listing their names.

// Records read at most, in the order of their names; beyond it the rest are counted as not
// read, and the snapshot says so.
inline constexpr int MaxClassRecords = 20000;
// Other `*.json` files read to tell the teacher what they are; the rest are only counted.
inline constexpr int MaxOtherFilesRead = 100;
// Names listed at most; a folder with more is said to be read in part.
inline constexpr qsizetype MaxFolderEntries = 1'000'000;

// What the record's content bears out (classSummary.h, checkRecordContent).
struct ContentCheck {
    std::optional<int> patternScore; // by checking the record's drawing again
    QStringList disagreements;       // in Russian, fit to show
    bool otherVariant = false;       // the drawing is another variant's tray, checked again
    QByteArray contentHash;          // SHA-256 of the record as the program writes it
};

// What the teacher's side made of a run (classSummary.h, judgeRuns): the mark worked out
// from the record's content, and why the record is not trusted, if it is not.
struct RunVerdict {
    bool judged = false;
    int mark = 0;
    std::optional<int> patternScore; // by checking the record's drawing again
    QStringList disagreements;       // stored results that the content does not bear out
    bool otherAccount = false; // "изменена другой учётной записью"
    bool otherVariant = false; // the drawing is another variant's tray (ContentCheck)
    bool accepted = false;     // the teacher has accepted this very content
    QString fingerprint;       // of the content and its file's owner, for acceptance

    bool doubtful() const { return otherAccount || !disagreements.isEmpty(); }
    // Counts in the marks, the chart and the pattern picture.
    bool counts() const { return !doubtful() || accepted; }
};

struct ClassRun {
    PupilRecord record;
    // When the record last changed, by the folder's clock: the time its file was written
    // with its current revision first seen; a copy written again unchanged keeps it.
    QDateTime changed;
    qint64 owner = -1; // the account owning the file; -1 unknown
    std::optional<ContentCheck> content;
    RunVerdict verdict;
    QDateTime arrived; // when the file was last written, by the folder's clock
};

struct FolderNote {
    QString file; // cleaned, fit to show
    QString text;
};

struct ClassSnapshot {
    QList<ClassRun> runs; // by start time, then pupil
    QList<FolderNote> notes;
    QString folderError;       // the folder itself cannot be read
    qsizetype notRead = 0;     // record files over the bound, not read
    qsizetype otherFiles = 0;  // files that cannot be records, not counted
    bool listedInPart = false; // more than MaxFolderEntries names
    // The class's list (roster.csv in the folder), if the teacher put one there.
    std::optional<QList<RosterEntry>> roster;
    // Some record of the folder may be missing from `runs`.
    bool incomplete() const { return notRead > 0 || listedInPart; }
};

// Says how many records were not read, or nothing: for the window and the Moodle file.
QString notReadText(const ClassSnapshot &snapshot);

// The note of a record file the teacher's account has no right to read.
inline const QString UnreadableRecordNote = QStringLiteral("файл нельзя прочитать");

// Reads the folder again and again; a file whose identity, size and times (to the
// nanosecond, the change time included, which no one can set back) have not changed since
// the last scan is not read again.
class ClassFolderReader
{
public:
    explicit ClassFolderReader(const QString &folder, int maxRecords = MaxClassRecords)
        : m_folder(folder), m_maxRecords(maxRecords)
    {
    }
    ClassSnapshot scan();
    QString folder() const { return m_folder; }

    struct FileKey {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 statusChangedNs = 0;
        friend bool operator==(const FileKey &, const FileKey &) = default;
    };

private:
    struct Cached {
        FileKey key;
        std::optional<PupilRecord> record;
        QString note;
        QDateTime changed;
        bool folder = false; // a folder under a record's name: passed over
        qint64 owner = -1;
    };
    QString m_folder;
    int m_maxRecords;
    QHash<QString, Cached> m_cache;
};

// One record file read and judged: the record, or a note why not.
RecordParse readRecordFile(const QString &path, const QString &fileName);
