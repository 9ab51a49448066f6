// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

// The class folder comes from the settings in INI form: `[class] folder=/mnt/class/7b` in
// /etc/xdg/tarvelo/tarvelo.conf for the whole machine, or in ~/.config/tarvelo/tarvelo.conf
// for one user (which wins). Empty: no class, the lesson as on its own.
QString configuredClassFolder();

// The pupil on this machine, remembered for the next lesson in the user's file.
struct PupilIdentity {
    QString name;
    QString login; // Moodle's user name, optional
};
PupilIdentity rememberedPupil();
void rememberPupil(const PupilIdentity &pupil);
