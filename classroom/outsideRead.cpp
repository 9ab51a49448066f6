// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/outsideRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutsideRead readOutsideFile(const QString &path, qsizetype limit)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? OutsideRead::Missing
                                                    : OutsideRead::Unreadable,
                {}};
    OutsideRead result;
    struct stat info {
    };
    if (::fstat(fd, &info) != 0) {
        result.status = OutsideRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = OutsideRead::NotRegular;
    } else if (info.st_size > limit) {
        result.status = OutsideRead::TooBig;
    } else {
        // The file may grow while it is read: the bound holds whatever fstat said.
        result.bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype got = 0;
        result.status = OutsideRead::Ok;
        while (got < result.bytes.size()) {
            const ssize_t n =
                ::read(fd, result.bytes.data() + got, size_t(result.bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.status = OutsideRead::Unreadable;
                break;
            }
            if (n == 0) break;
            got += n;
            if (got > limit) {
                result.status = OutsideRead::TooBig;
                break;
            }
            if (got == result.bytes.size()) result.bytes.resize(qMin(got * 2, limit + 1));
        }
        result.bytes.truncate(got);
        if (result.status != OutsideRead::Ok) result.bytes.clear();
    }
    ::close(fd);
    return result;
}
