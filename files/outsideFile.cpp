// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "files/outsideFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every way out.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

OutsideFile failed(OutsideFileProblem problem)
{
    OutsideFile file;
    file.problem = problem;
    return file;
}
} // namespace

OutsideFile readOutsideFile(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty()) return failed(OutsideFileProblem::Missing);
    maxBytes = qMax<qint64>(maxBytes, 0);
    // O_NONBLOCK: opening a named pipe for reading otherwise waits for a writer, for ever.
    // O_NOCTTY: a terminal in place of a file must not become the program's terminal.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    const FileDescriptor file(fd);
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG)
            return failed(OutsideFileProblem::Missing);
        // A FIFO with O_NONBLOCK opens; ENXIO is a socket or a device without its driver.
        if (errno == ENXIO || errno == ENODEV || errno == EISDIR)
            return failed(OutsideFileProblem::NotRegular);
        return failed(OutsideFileProblem::Unreadable);
    }

    // Only a regular file is read: a folder, pipe, socket or device is refused unread. The
    // check is made on the open descriptor, so the file read is the file checked.
    struct stat status;
    if (::fstat(file.get(), &status) != 0) return failed(OutsideFileProblem::Unreadable);
    if (!S_ISREG(status.st_mode)) return failed(OutsideFileProblem::NotRegular);

    // One byte past the limit tells whether the file goes on; the size from fstat is not
    // trusted, as the file may change while it is read. The buffer grows with what is
    // read, so a small file costs little however large the limit.
    OutsideFile result;
    result.owner = qint64(status.st_uid);
    const qint64 wanted = maxBytes + 1;
    QByteArray buffer;
    qint64 filled = 0;
    while (filled < wanted) {
        if (buffer.size() == filled) {
            const qint64 step =
                std::clamp<qint64>(qint64(status.st_size) + 1, 64 * 1024, 16 * 1024 * 1024);
            buffer.resize(qMin(wanted, filled + step));
        }
        const ssize_t got = ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(OutsideFileProblem::Unreadable);
        if (got == 0) break;
        filled += got;
    }
    result.cut = filled > maxBytes;
    buffer.truncate(qMin(filled, maxBytes));
    result.bytes = std::move(buffer);
    return result;
}

QString outsideFileProblemText(OutsideFileProblem problem)
{
    switch (problem) {
    case OutsideFileProblem::None:
        return {};
    case OutsideFileProblem::Missing:
        return QStringLiteral("не найден");
    case OutsideFileProblem::NotRegular:
        return QStringLiteral("— не обычный файл, а папка, канал или устройство");
    case OutsideFileProblem::Unreadable:
        return QStringLiteral("не удаётся прочитать");
    }
    return {};
}
