// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classSettings.h"

#include <QSettings>

namespace
{

QSettings settings()
{
    // On Linux the native format is this INI file, with the ".conf" ending.
    return QSettings(QSettings::UserScope, QStringLiteral("tarvelo"), QStringLiteral("tarvelo"));
}

} // namespace

QString configuredClassFolder()
{
    return settings().value(QStringLiteral("class/folder")).toString().trimmed();
}

PupilIdentity rememberedPupil()
{
    const QSettings s = settings();
    return {s.value(QStringLiteral("pupil/name")).toString(),
            s.value(QStringLiteral("pupil/login")).toString()};
}

void rememberPupil(const PupilIdentity &pupil)
{
    QSettings s = settings();
    s.setValue(QStringLiteral("pupil/name"), pupil.name);
    s.setValue(QStringLiteral("pupil/login"), pupil.login);
}
