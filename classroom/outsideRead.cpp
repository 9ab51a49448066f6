// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/outsideRead.h"

#include "files/outsideFile.h"

ClassFileRead readClassFile(const QString &path, qsizetype limit)
{
    OutsideFile file = readOutsideFile(path, limit);
    switch (file.problem) {
    case OutsideFileProblem::Missing:
        return {ClassFileRead::Missing, {}};
    case OutsideFileProblem::NotRegular:
        return {ClassFileRead::NotRegular, {}};
    case OutsideFileProblem::Unreadable:
        return {ClassFileRead::Unreadable, {}};
    case OutsideFileProblem::None:
        break;
    }
    // A record larger than the bound is skipped whole, never read in part.
    if (file.cut) return {ClassFileRead::TooBig, {}, file.owner};
    return {ClassFileRead::Ok, std::move(file.bytes), file.owner};
}
