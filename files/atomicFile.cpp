// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "files/atomicFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Owner reads and writes, the folder's group reads: the teacher's group sees the class's
// files, the classmates (others) see none.
constexpr mode_t SharedMode = 0640;
// Names tried before the folder is given up as full of them.
constexpr int TemporaryNameAttempts = 16;

std::mutex testMutex;
TemporaryFilesForTests forTests;

bool alwaysNamed()
{
    std::lock_guard guard(testMutex);
    return forTests.named;
}

QString temporaryName(int attempt)
{
    {
        std::lock_guard guard(testMutex);
        if (forTests.names) return forTests.names(attempt);
    }
    // A fixed length, whatever the target's: the temporary name is never too long where
    // the target's name is not.
    return QStringLiteral(".tarvelo-%1.part")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // Closes and reports close's own error: a network file system may report a failed
    // write only here.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

FileWrite failure(WriteProblem problem, int error)
{
    return FileWrite{problem, error};
}

// What a failed create, write, sync or rename means for the one who asked.
WriteProblem problemOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return WriteProblem::FolderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteProblem::NotPermitted;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return WriteProblem::BadName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteProblem::NoSpace;
    default:
        return WriteProblem::Failed;
    }
}

FileWrite systemFailure(int error)
{
    return failure(problemOf(error), error);
}

// Whether what stands at the target's name (lstat) may be replaced. Absent is fine.
bool mayReplace(const struct stat &status, WriteTarget target)
{
    if (target == WriteTarget::ChosenPath)
        return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// What stands at the target's name: nothing, or something that may or may not be replaced.
struct TargetState {
    bool present = false;
    mode_t mode = 0;
    FileWrite problem;
};

TargetState lookAtTarget(int folder, const QByteArray &name, WriteTarget target)
{
    TargetState state;
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) state.problem = systemFailure(errno);
        return state;
    }
    state.present = true;
    state.mode = status.st_mode;
    if (!mayReplace(status, target)) state.problem = failure(WriteProblem::TargetRefused, 0);
    return state;
}

bool writeAll(int fd, const QByteArray &bytes, int &error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // A write that makes no progress would loop for ever; the disk is full.
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
// Sets the mode, writes every byte and syncs them to the disk.
FileWrite writeContent(int fd, const QByteArray &bytes, std::optional<mode_t> mode)
{
    if (mode && ::fchmod(fd, *mode) != 0) return systemFailure(errno);
    int error = 0;
    if (!writeAll(fd, bytes, error)) return systemFailure(error);
    if (::fsync(fd) != 0) return systemFailure(errno);
    return {};
}

// Gives the nameless file `fd` a temporary name in `folder`: linking never follows a link
// at the new name, and a name taken by anything is skipped. Nothing when this system
// cannot name such a file (no /proc and no privilege for AT_EMPTY_PATH).
std::optional<FileWrite> nameAnonymous(int folder, int fd, QByteArray &temporary)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        temporary = QFile::encodeName(temporaryName(attempt));
        int result = ::linkat(fd, "", folder, temporary.constData(), AT_EMPTY_PATH);
        if (result != 0 && errno == ENOENT)
            result = ::linkat(AT_FDCWD, self.constData(), folder, temporary.constData(),
                              AT_SYMLINK_FOLLOW);
        if (result == 0) return FileWrite{};
        if (errno == EEXIST) continue;
        if (errno == ENOENT || errno == EPERM || errno == EOPNOTSUPP) return std::nullopt;
        return systemFailure(errno);
    }
    return failure(WriteProblem::Failed, EEXIST);
}

// Renames the complete temporary file over the target, unless the target's name holds
// what may not be replaced; the temporary file is gone either way.
FileWrite putInPlace(int folder, const QByteArray &temporary, const QByteArray &targetName,
                     WriteTarget target)
{
    // Looked at again just before the rename: what was put there meanwhile is left alone
    // too. (A link put there after this look is replaced by the rename, never followed.)
    const TargetState now = lookAtTarget(folder, targetName, target);
    if (!now.problem.ok()) {
        ::unlinkat(folder, temporary.constData(), 0);
        return now.problem;
    }
    if (::renameat(folder, temporary.constData(), folder, targetName.constData()) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        // A folder (or anything rename cannot replace) took the name meanwhile.
        if (error == EISDIR || error == ENOTEMPTY || error == EEXIST || error == ENOTDIR)
            return failure(WriteProblem::TargetRefused, error);
        return systemFailure(error);
    }
    // The rename made durable. Some network file systems refuse to sync a folder; the file
    // is in place either way, so that refusal is no failure of the write.
    ::fsync(folder);
    return {};
}
} // namespace

QString FileWrite::reason() const
{
    QString text;
    switch (problem) {
    case WriteProblem::None:
        return {};
    case WriteProblem::FolderMissing:
        text = QStringLiteral("папки нет");
        break;
    case WriteProblem::NotPermitted:
        text = QStringLiteral("нет права записи в папку");
        break;
    case WriteProblem::BadName:
        text = QStringLiteral("имя файла недопустимо");
        break;
    case WriteProblem::TargetRefused:
        text = QStringLiteral("на месте файла — ссылка, канал, папка или файл другой учётной "
                              "записи; он не тронут");
        break;
    case WriteProblem::NoSpace:
        text = QStringLiteral("диск заполнен или достигнут предел размера файла");
        break;
    case WriteProblem::Failed:
        text = QStringLiteral("ошибка записи");
        break;
    }
    if (systemError != 0) text += QStringLiteral(" (%1)").arg(qt_error_string(systemError));
    return text;
}

FileWrite writeFileAtomically(const QString &folder, const QString &name, const QByteArray &bytes,
                              WriteTarget target)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return failure(WriteProblem::BadName, EINVAL);
    if (folder.isEmpty()) return failure(WriteProblem::FolderMissing, ENOENT);

    // Everything below is relative to the folder opened once: the folder cannot be swapped
    // for another (a link put in place of it) half-way through.
    Descriptor dir;
    int fd;
    do {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A drop box (write and enter for the pupils, no reading) opens only as a path, which
    // every call below takes as well (the folder's sync aside).
    while (fd < 0 && errno == EACCES) {
        fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) break;
    }
    if (fd < 0) {
        const int error = errno;
        return failure(error == EACCES ? WriteProblem::NotPermitted
                       : error == ENAMETOOLONG || error == ELOOP || error == ENOENT ||
                               error == ENOTDIR
                           ? WriteProblem::FolderMissing
                           : problemOf(error),
                       error);
    }
    dir.reset(fd);

    const QByteArray targetName = QFile::encodeName(name);
    const TargetState before = lookAtTarget(dir.get(), targetName, target);
    if (!before.problem.ok()) return before.problem;

    // The mode is set, not left to the umask: 022 would show every name and mark to the
    // classmates, 077 would hide them from the teacher. A replaced chosen file keeps its own;
    // a new chosen file the one it is created with (0666 less the umask).
    const mode_t createMode = target == WriteTarget::SharedFolder ? 0600 : 0666;
    std::optional<mode_t> mode;
    if (target == WriteTarget::SharedFolder)
        mode = SharedMode;
    else if (before.present && S_ISREG(before.mode))
        mode = before.mode & 0777;

    // First choice: a file with no name until it is complete (O_TMPFILE), so that a write
    // cut short by a crash or a kill leaves nothing behind. Where the file system has no
    // such files (network shares, FUSE), or cannot give one a name, a named temporary file.
    fd = -1;
    if (!alwaysNamed()) {
        do {
            fd = ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return systemFailure(errno);
    }
    if (fd >= 0) {
        Descriptor file(fd);
        QByteArray temporary;
        const FileWrite written = writeContent(file.get(), bytes, mode);
        if (!written.ok()) return written;
        const std::optional<FileWrite> named = nameAnonymous(dir.get(), file.get(), temporary);
        if (named && !named->ok()) return *named;
        if (named) {
            if (file.close() != 0) {
                const int error = errno;
                ::unlinkat(dir.get(), temporary.constData(), 0);
                return systemFailure(error);
            }
            return putInPlace(dir.get(), temporary, targetName, target);
        }
        // No way to name it here: written again under a name of its own.
    }

    // A new file of our own under a name nobody else has: O_EXCL fails on anything that
    // stands there already, a link included (O_NOFOLLOW), so nothing planted is opened.
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < TemporaryNameAttempts && file.get() < 0; ++attempt) {
        temporary = QFile::encodeName(temporaryName(attempt));
        do {
            fd = ::openat(dir.get(), temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                          createMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) return systemFailure(errno);
        file.reset(fd);
    }
    if (file.get() < 0) return failure(WriteProblem::Failed, EEXIST);

    FileWrite written = writeContent(file.get(), bytes, mode);
    if (written.ok() && file.close() != 0) written = systemFailure(errno);
    if (!written.ok()) {
        file.reset();
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return written;
    }
    return putInPlace(dir.get(), temporary, targetName, target);
}

void setTemporaryFilesForTests(TemporaryFilesForTests how)
{
    std::lock_guard guard(testMutex);
    forTests = std::move(how);
}
