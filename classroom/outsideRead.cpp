// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/outsideRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ClassFileRead readClassFile(const QString &path, qsizetype limit)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? ClassFileRead::Missing
                                                    : ClassFileRead::Unreadable,
                {}};
    ClassFileRead result;
    struct stat info {
    };
    if (::fstat(fd, &info) != 0) {
        result.status = ClassFileRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = ClassFileRead::NotRegular;
    } else if (info.st_size > limit) {
        result.status = ClassFileRead::TooBig;
    } else {
        // The file may grow while it is read: the bound holds whatever fstat said.
        result.bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype got = 0;
        result.status = ClassFileRead::Ok;
        while (got < result.bytes.size()) {
            const ssize_t n =
                ::read(fd, result.bytes.data() + got, size_t(result.bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.status = ClassFileRead::Unreadable;
                break;
            }
            if (n == 0) break;
            got += n;
            if (got > limit) {
                result.status = ClassFileRead::TooBig;
                break;
            }
            if (got == result.bytes.size()) result.bytes.resize(qMin(got * 2, limit + 1));
        }
        result.bytes.truncate(got);
        if (result.status != ClassFileRead::Ok) result.bytes.clear();
    }
    ::close(fd);
    return result;
}
