// qarn-editor: starts the editor program, qarn-editor-app beside it, with the
// quit signals (SIGINT, SIGTERM) held.
//
// Loading the editor's libraries takes a few milliseconds before any code of
// the editor runs; a quit signal that came then would end it by the signal,
// with its session neither kept nor closed. This small program (static, no
// libraries to load) holds the two signals at its first instruction; a held
// signal stays held across exec, and the editor takes it once its handlers
// are in place (its main unblocks the two signals after installing them), so
// that it quits as by its Quit command.

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const char kProgram[] = "qarn-editor-app";

void holdQuitSignals(int how)
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    ::sigprocmask(how, &quitSignals, nullptr);
}
} // namespace

int main(int, char** argv)
{
    holdQuitSignals(SIG_BLOCK);
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0)
        path[n] = '\0';
    char* slash = n > 0 ? std::strrchr(path, '/') : nullptr;
    if (!slash || size_t(slash + 1 - path) + sizeof kProgram > sizeof path) {
        std::fprintf(stderr, "qarn-editor: cannot find the folder of this program\n");
        return 127;
    }
    std::memcpy(slash + 1, kProgram, sizeof kProgram);
    ::execv(path, argv);
    const int error = errno;
    holdQuitSignals(SIG_UNBLOCK);
    std::fprintf(stderr, "qarn-editor: cannot start %s: %s\n", path, std::strerror(error));
    return 127;
}
