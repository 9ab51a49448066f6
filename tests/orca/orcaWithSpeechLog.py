#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Starts Orca (/usr/bin/orca, its arguments after the first) and writes every phrase it
speaks, one "SPEECH OUTPUT: '...'" line each, to the file named first, line by line as it
speaks. Orca's own debug file is written in blocks and only completed at its end; this
log can be read while Orca runs."""

import logging
import runpy
import sys

speechLog = sys.argv[1]
handler = logging.FileHandler(speechLog, mode="w", encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
# Orca logs what it speaks to the logger "speech" (orca/speech.py).
logging.getLogger("speech").addHandler(handler)
logging.getLogger("speech").setLevel(logging.INFO)

# Orca ends itself when its start takes over ten seconds, which a busy machine can make
# it do: a minute is allowed.
from orca import settings  # noqa: E402

settings.timeoutTime = 60

sys.argv = ["/usr/bin/orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
