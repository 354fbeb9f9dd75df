// Runs a command line through the shell, as a user would, and collects what
// it printed (standard output, then standard error, interleaved as written)
// and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace command {

struct Result {
    int status;       // the exit status; -1 when it did not exit normally or did not start
    std::string out;  // standard output and standard error
};

inline Result run(const std::string& line) {
    Result r{-1, {}};
    FILE* p = popen((line + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace command
