// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "tests/plantedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

namespace
{
QByteArray path8(const QString &path)
{
    return QFile::encodeName(path);
}
} // namespace

const QByteArray VictimBytes = "the pupil's own file, which must stay as it is";

QStringList plantedKinds()
{
    return {QStringLiteral("link to a file"),   QStringLiteral("link to nothing"),
            QStringLiteral("link to a folder"), QStringLiteral("named pipe"),
            QStringLiteral("folder"),           QStringLiteral("classmate's file")};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct stat lstatOf(const QString &path)
{
    struct stat status {
    };
    if (::lstat(path8(path).constData(), &status) != 0) status.st_mode = 0;
    return status;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool plant(const QString &kind, const QString &path, const QString &victim)
{
    if (kind == QLatin1String("link to a file"))
        return put(victim, VictimBytes) &&
               ::symlink(path8(victim).constData(), path8(path).constData()) == 0;
    if (kind == QLatin1String("link to nothing"))
        return ::symlink(path8(victim).constData(), path8(path).constData()) == 0;
    if (kind == QLatin1String("link to a folder"))
        return QDir().mkpath(victim) &&
               ::symlink(path8(victim).constData(), path8(path).constData()) == 0;
    if (kind == QLatin1String("named pipe")) return ::mkfifo(path8(path).constData(), 0666) == 0;
    if (kind == QLatin1String("folder")) return QDir().mkdir(path);
    if (kind == QLatin1String("classmate's file"))
        return put(path, "a classmate's file") &&
               ::chown(path8(path).constData(), ClassmateUid, gid_t(-1)) == 0;
    return false;
}

void verifyUntouched(const QString &kind, const QString &path, const QString &victim)
{
    const struct stat status = lstatOf(path);
    if (kind.startsWith(QLatin1String("link"))) {
        QVERIFY(S_ISLNK(status.st_mode));
        QCOMPARE(QFile::symLinkTarget(path), QFileInfo(victim).absoluteFilePath());
    }
    if (kind == QLatin1String("link to a file")) QCOMPARE(contentOf(victim), VictimBytes);
    if (kind == QLatin1String("link to nothing")) QVERIFY(!QFileInfo::exists(victim));
    if (kind == QLatin1String("link to a folder")) QVERIFY(QDir(victim).isEmpty());
    if (kind == QLatin1String("named pipe")) QVERIFY(S_ISFIFO(status.st_mode));
    if (kind == QLatin1String("folder")) {
        QVERIFY(S_ISDIR(status.st_mode));
        QVERIFY(QDir(path).isEmpty());
    }
    if (kind == QLatin1String("classmate's file")) {
        QCOMPARE(status.st_uid, ClassmateUid);
        QCOMPARE(contentOf(path), QByteArray("a classmate's file"));
    }
}
