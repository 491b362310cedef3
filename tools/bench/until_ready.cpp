// Runs a program with its standard error on a pipe and ends as soon as a line saying "page ready"
// arrives, leaving the program running: the time of this whole process is the program's start to
// its ready page, so a timer of whole processes that runs two commands in turns can compare
// rozbudzik with the bare view. The program, its web engine processes included, is
// left to the caller's process group to end. An argument "@URL" stands for the address in the
// environment variable BENCH_URL, for callers whose word splitting would change it.
// Usage: until-ready PROGRAM [ARG ...]; exit 0 at the ready line, 1 when the program ends first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(
            "usage: until-ready PROGRAM [ARG ...]\n"
            "Ends when PROGRAM writes \"page ready\" on standard error (\"@URL\" stands for $BENCH_URL).\n",
            argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "@URL") == 0 && std::getenv("BENCH_URL"))
            argv[i] = std::getenv("BENCH_URL");
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 2;
    if (::fork() == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    constexpr std::string_view ready = "page ready";
    // What was read since the last whole line that did not say it, so a line split across two
    // reads is still found.
    char buffer[4096];
    std::size_t used = 0;
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer + used, sizeof buffer - used);
        if (n <= 0)
            return 1;
        used += std::size_t(n);
        const std::string_view seen(buffer, used);
        if (seen.find(ready) != std::string_view::npos)
            ::_exit(0);
        const std::size_t lineEnd = seen.rfind('\n');
        if (lineEnd != std::string_view::npos) {
            std::memmove(buffer, buffer + lineEnd + 1, used - lineEnd - 1);
            used -= lineEnd + 1;
        } else if (used == sizeof buffer) {
            // A line longer than the buffer: keep its end, where the words may begin.
            std::memmove(buffer, buffer + used - ready.size(), ready.size());
            used = ready.size();
        }
    }
}
