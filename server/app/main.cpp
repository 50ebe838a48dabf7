// R2616_Server: the monitoring server. It runs in a terminal or as the systemd service
// "R2616_Server" (Type=notify); SIGINT and SIGTERM stop it cleanly.
//   R2616_Server [--folder <program folder>]
// The program folder holds the log, "Bin" with the engine, "Data" with the script and the
// settings file "R2616_Server.ini"; it is the executable's folder unless given.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <pthread.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include "server/core/ServerService.h"

int main(int argc, char** argv)
{
    std::filesystem::path folder = r2616::ServerPaths::runningProgramFolder();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--folder <program folder>]\n", argv[0]);
            return 2;
        }
    }
    // Every thread leaves these signals to the main thread, which waits for them below. SIGUSR1 is
    // the server's own request to end, after a reboot or power-off command.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    r2616::ServerService service(folder, isatty(STDERR_FILENO) != 0 || std::getenv("JOURNAL_STREAM") != nullptr);
    service.core()->setEndRequest([] { kill(getpid(), SIGUSR1); });
    sd_notify(0, "READY=1");
    int received = 0;
    sigwait(&signals, &received);
    sd_notify(0, "STOPPING=1");
    service.stop();
    return 0;
}
