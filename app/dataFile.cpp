// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers
#include "app/dataFile.h"

#include <QDir>
#include <QFileInfo>

QString dataFilePath(const QString &folder, const QString &executablePath, const QString &name)
{
    const QString first = folder.isEmpty() ? name : QDir(folder).filePath(name);
    // A link to nothing is an entry too: exists() alone would follow it and say no.
    const QFileInfo entry(first);
    if (entry.exists() || entry.isSymLink() || executablePath.isEmpty()) return first;

    const QString installed = QDir::cleanPath(QFileInfo(executablePath).absolutePath() +
                                              QLatin1String("/../share/tarvelo/") + name);
    return QFileInfo::exists(installed) ? installed : first;
}
