/*
 * Reads figures about this process from /proc and raises its descriptor limit. Nothing is cached:
 * every call opens its file or directory anew, so a thread listed by threadIds() may be gone when
 * its figures are read. contextSwitches() then gives -1 and threadName() an empty string.
 */
#include "process.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace zel::bench {

namespace {

// The value of a "Name:   value" line of a status file; -1 when there is none.
long statusField(const std::string& path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The colon must follow directly, so a name that only begins a longer one does not match.
        // strtol skips the blanks and stops before a unit such as "kB".
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == ':') {
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

std::string taskPath(int tid) {
    return "/proc/self/task/" + std::to_string(tid);
}

}  // namespace

std::vector<int> threadIds() {
    std::vector<int> ids;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc/self/task"), ::closedir);
    if (!dir) return ids;
    while (const dirent* entry = ::readdir(dir.get())) {
        const int id = std::atoi(entry->d_name);
        // "." and ".." convert to 0 and drop out here.
        if (id > 0) ids.push_back(id);
    }
    return ids;
}

long contextSwitches(int tid) {
    const std::string path = taskPath(tid) + "/status";
    const long voluntary = statusField(path, "voluntary_ctxt_switches");
    const long forced = statusField(path, "nonvoluntary_ctxt_switches");
    // One missing count makes the whole result -1, never a partial sum.
    return voluntary < 0 || forced < 0 ? -1 : voluntary + forced;
}

std::string threadName(int tid) {
    std::ifstream file(taskPath(tid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

long residentKiB() {
    return statusField("/proc/self/status", "VmRSS");
}

long raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<long>(limit.rlim_cur);
}

}  // namespace zel::bench
