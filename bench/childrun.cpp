/*
 * Forks a child that runs work and writes the returned bytes into a pipe, reads the pipe until the
 * child exits, then reaps the child with wait4 to get its resource use.
 */
#include "childrun.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

QByteArray RunInChild(const std::function<QByteArray()>& work, rusage* ru)
{
    // Flushing before the fork keeps buffered output from being printed twice, once by each
    // process.
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray msg = work();
        if (::write(fds[1], msg.constData(), size_t(msg.size())) < 0) _exit(2);
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray buf;
    char chunk[512];
    ssize_t n;
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) buf.append(chunk, n);
    ::close(fds[0]);
    int status = 0;
    rusage own{};
    wait4(pid, &status, 0, ru ? ru : &own);
    return buf;
}
