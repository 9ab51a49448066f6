#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""A share that fails on demand, for the tests: a pass-through file system over BACKING,
mounted at MOUNT, whose every request first looks at the file CONTROL (outside the mount):

    ok            answer at once
    delay SECONDS answer each request after SECONDS
    hang          answer nothing until CONTROL says otherwise (a dead server)
    error         fail every request with EIO (a server that refuses)

A further word "reverse" lists folders in reverse order of names.

    fusefs.py BACKING MOUNT CONTROL

It runs in the foreground until unmounted (fusermount3 -u MOUNT) or killed.
"""
import errno
import os
import sys
import time

try:
    from fusepy import FUSE, FuseOSError, Operations  # Debian's python3-fusepy
except ImportError:
    from fuse import FUSE, FuseOSError, Operations


class Share(Operations):
    def __init__(self, root, control):
        self.root = os.path.realpath(root)
        self.control = control

    def _words(self):
        try:
            with open(self.control) as f:
                return f.read().split()
        except OSError:
            return []

    def _gate(self):
        while True:
            words = self._words()
            mode = words[0] if words else "ok"
            if mode == "hang":
                time.sleep(0.05)
                continue
            if mode == "error":
                raise FuseOSError(errno.EIO)
            if mode == "delay" and len(words) > 1:
                time.sleep(float(words[1]))
            return words

    def _path(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def __call__(self, op, path, *args):
        self._gate()
        return super().__call__(op, path, *args)

    def access(self, path, mode):
        if not os.access(self._path(path), mode):
            raise FuseOSError(errno.EACCES)

    def chmod(self, path, mode):
        return os.chmod(self._path(path), mode)

    def chown(self, path, uid, gid):
        return os.chown(self._path(path), uid, gid)

    def create(self, path, mode, fi=None):
        return os.open(self._path(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def flush(self, path, fh):
        return os.fsync(fh)

    def fsync(self, path, datasync, fh):
        return os.fdatasync(fh) if datasync else os.fsync(fh)

    def getattr(self, path, fh=None):
        st = os.lstat(self._path(path))
        keys = ("st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink",
                "st_size", "st_uid", "st_ino")
        attrs = {key: getattr(st, key) for key in keys}
        for key in ("st_atime", "st_ctime", "st_mtime"):
            attrs[key] = getattr(st, key + "_ns") / 1e9
        return attrs

    def mkdir(self, path, mode):
        return os.mkdir(self._path(path), mode)

    def open(self, path, flags):
        return os.open(self._path(path), flags)

    def read(self, path, size, offset, fh):
        os.lseek(fh, offset, 0)
        return os.read(fh, size)

    def readdir(self, path, fh):
        names = sorted(os.listdir(self._path(path)))
        if "reverse" in self._words():
            names.reverse()
        return [".", ".."] + names

    def readlink(self, path):
        return os.readlink(self._path(path))

    def release(self, path, fh):
        return os.close(fh)

    def rename(self, old, new):
        return os.rename(self._path(old), self._path(new))

    def rmdir(self, path):
        return os.rmdir(self._path(path))

    def statfs(self, path):
        st = os.statvfs(self._path(path))
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree",
                "f_files", "f_flag", "f_frsize", "f_namemax")
        return {key: getattr(st, key) for key in keys}

    def truncate(self, path, length, fh=None):
        with open(self._path(path), "r+") as f:
            f.truncate(length)

    def unlink(self, path):
        return os.unlink(self._path(path))

    def utimens(self, path, times=None):
        return os.utime(self._path(path), times)

    def write(self, path, data, offset, fh):
        os.lseek(fh, offset, 0)
        return os.write(fh, data)


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    backing, mount, control = sys.argv[1:]
    # No caching in the kernel: every look at the share reaches this program.
    FUSE(Share(backing, control), mount, foreground=True, nothreads=False, attr_timeout=0,
         entry_timeout=0, negative_timeout=0, use_ino=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
