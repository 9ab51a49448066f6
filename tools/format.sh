#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
# Formats every C++ file of the project as .clang-format (at the root) says: the files git
# tracks, or in a copy without git every .cpp and .h outside the build folders.
# Run it as `cmake --build build --target format`.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is not installed (apt-get install clang-format)" >&2
    exit 1
fi
if files=$(git ls-files '*.cpp' '*.h' 2>/dev/null) && [ -n "$files" ]; then :; else
    files=$(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# shellcheck disable=SC2086
clang-format -i $files
echo "format: $(echo "$files" | wc -l) C++ files follow .clang-format."
