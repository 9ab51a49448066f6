// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <functional>

// A thread that waits in the kernel for a dead share (a FUSE or network mount that does not
// answer) cannot be killed, and until it returns its process cannot end: the desktop's
// logout or shutdown would wait for it. So with a class folder the program runs in a child
// of a small waiting process: once `program` has returned (everything it must keep is in
// the local outbox by then), the child sends its exit status, and the waiting process ends
// with it at once, whatever the child's threads still wait for; the child goes with them.
// Signals to the waiting process (logout's SIGTERM) are passed on to the child; the child
// ends when the waiting process does. Without a child (fork fails) `program` runs here.
// Must be called before any thread is started.
int runEndingAtOnce(const std::function<int()> &program);
