// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The corpus of a fuzz target replayed without libFuzzer: every file given, and every file of
// the folders given, goes once through LLVMFuzzerTestOneInput. A crash or an abort fails the
// run; so does a run without files, so that a corpus moved away is noticed.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    int replayed = 0;
    const auto replay = [&replayed](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                               size_t(bytes.size()));
        ++replayed;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const QString given = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo(given).isDir()) {
            if (!replay(given)) return 1;
            continue;
        }
        QDirIterator files(given, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            if (!replay(files.next())) return 1;
    }
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
