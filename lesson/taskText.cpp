// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/taskText.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString taskTextCutNote()
{
    return QStringLiteral("[Текст задания слишком длинный: показан только его первый мегабайт.]");
}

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
} // namespace

std::optional<TaskTextBytes> readBoundedFile(const QString &path, qint64 limit)
{
    // O_NONBLOCK: opening a named pipe for reading otherwise waits for a writer, for ever.
    // O_NOCTTY: a terminal in place of a text must not become the program's terminal.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    const FileDescriptor file(fd);
    if (file.get() < 0) return std::nullopt;

    // Only a regular file is read: a folder, pipe, socket or device is refused unread.
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    // One byte past the limit tells whether the file goes on; the size from fstat is not
    // trusted, as the file may change while it is read.
    TaskTextBytes result;
    QByteArray buffer(limit + 1, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += got;
    }
    result.cut = filled > limit;
    buffer.truncate(qMin(filled, limit));
    result.bytes = std::move(buffer);
    return result;
}

QString taskTextFromBytes(const TaskTextBytes &file)
{
    QStringDecoder decoder("windows-1251");
    QString text = decoder.decode(file.bytes);
    // Every line of the file is a line of the memo, whatever its line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (file.cut) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
        text += taskTextCutNote();
    }
    return text;
}

QString breakOverlongLines(const QString &text, qsizetype longest)
{
    if (longest < 2) return text;
    QString out;
    out.reserve(text.size() + text.size() / (longest / 2) + 1);
    // Positions in `out`: where the current line starts and its last space, if any. Only
    // the current line is ever searched or moved, so each character costs a bounded time.
    qsizetype lineStart = 0;
    qsizetype lastSpace = -1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += c;
            lineStart = out.size();
            lastSpace = -1;
            continue;
        }
        if (out.size() - lineStart == longest) {
            // The line is full and goes on: break it after a space in its second half,
            // else hard here. What follows the break (under half a line) starts the next.
            const qsizetype cut = lastSpace >= lineStart + longest / 2 ? lastSpace + 1 : out.size();
            out.insert(cut, QLatin1Char('\n'));
            lineStart = cut + 1;
            lastSpace = -1;
        }
        if (c == QLatin1Char(' ')) lastSpace = out.size();
        out += c;
    }
    return out;
}
