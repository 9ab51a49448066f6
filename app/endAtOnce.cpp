// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/endAtOnce.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

volatile sig_atomic_t childPid = 0;

void passOn(int signal)
{
    if (childPid > 0) kill(pid_t(childPid), signal);
}

} // namespace

int runEndingAtOnce(const std::function<int()> &program)
{
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) return program();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return program();
    }
    if (child == 0) {
        close(status[0]);
        // Killed with the waiting process, so that no lesson is left without it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        const int result = program();
        const unsigned char byte = static_cast<unsigned char>(result);
        while (write(status[1], &byte, 1) < 0 && errno == EINTR) {
        }
        return result;
    }

    close(status[1]);
    childPid = child;
    struct sigaction action {
    };
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);

    unsigned char byte = 0;
    ssize_t got;
    while ((got = read(status[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    if (got == 1) return byte;
    // The child ended without a word (a signal, a crash): its own status if it can be had
    // at once; a child still held by a share is not waited for.
    for (int tries = 0; tries < 50; ++tries) {
        int wstatus = 0;
        const pid_t done = waitpid(child, &wstatus, WNOHANG);
        if (done == child) {
            if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
            if (WIFSIGNALED(wstatus)) {
                std::signal(WTERMSIG(wstatus), SIG_DFL);
                raise(WTERMSIG(wstatus));
            }
            return 1;
        }
        if (done < 0) return 1;
        poll(nullptr, 0, 10);
    }
    return 1;
}
