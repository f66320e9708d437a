// SPDX-License-Identifier: Apache-2.0
#include "cli/cli_runner.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace clitest {

namespace {

// The program's words, after the words of a command that starts it (empty: none).
std::vector<char*> Argv(const std::vector<std::string>& args,
                        const std::vector<std::string>& via = {}) {
    // Static, because the returned vector holds a pointer into it. The other pointers borrow from
    // args and via, which must therefore outlive the exec call.
    static std::string program = TAVOLIN_CLI_PROGRAM;
    std::vector<char*> argv;
    for (const std::string& a : via) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The exec functions find the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

int ExitStatus(pid_t pid) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status and gives -1, which no normal exit can give.
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    return RunCliVia({}, args, input);
}

CliResult RunCliVia(const std::vector<std::string>& via, const std::vector<std::string>& args,
                    const std::string& input) {
    // A program may exit without reading its input. Writing to it would then kill the test
    // process; with the signal ignored, write returns an error that ends the feeding below.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) return {};
    std::vector<char*> argv = Argv(args, via);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must not keep the write end of its own input, or it would never see the end of
        // that input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // execvp searches the path, so via may name a command such as sh.
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    // While the parent held a write end of out or err, reading them would never report the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    CliResult result;
    size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        // poll skips a negative descriptor, so -1 retires an entry here and in the loop.
        in[1] = -1;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up can come with data still in the pipe, so it leads to a read too; only a
            // read that returns nothing closes the entry.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, n);
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
            if (n > 0) written += n;
            // A failed write ends the feeding just as the last byte does.
            if (n <= 0 || written == input.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    if (fds[2].fd >= 0) close(fds[2].fd);
    // Waiting comes after the draining, since a program blocked on a full pipe would never exit.
    result.status = ExitStatus(pid);
    return result;
}

CliResult RunCliOnTerminal(const std::vector<std::string>& args) {
    std::vector<char*> argv = Argv(args);
    int master = -1;
    // All three standard streams of the child are this one terminal, so err stays empty in the
    // result.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return {};
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    CliResult result;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            result.out.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed the terminal
        }
    }
    close(master);
    result.status = ExitStatus(pid);
    return result;
}

}  // namespace clitest
