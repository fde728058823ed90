/*
 * Runs the simulator as a child process whose life is tied to this object. The constructor tries
 * one address after another until start() has spawned a child that prints "ready". input_ is the
 * write end of the child's standard input: tell() sends lines through it, and closing it asks the
 * child to end. Failed starts and the destructor both go through stop(), which reaps the child and
 * resets pid_ and input_ to -1, so calling it again does nothing and returns false.
 */
#include "simulator.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace zel::bench {

namespace {

constexpr int kAddressesTried = 16;
constexpr std::chrono::milliseconds kStopGrace{5000};

#ifndef ZEL_SIMD_EMULATOR
#define ZEL_SIMD_EMULATOR ""
#endif

// What runs zel_simd in a cross build: the emulator and its arguments, blanks between them; nothing in a
// native one.
std::vector<std::string> emulator() {
    std::vector<std::string> words;
    const std::string list = ZEL_SIMD_EMULATOR;
    for (std::size_t at = 0; at < list.size();) {
        // Without a further blank, find() gives npos and min() cuts it to the end of the list.
        // Repeated blanks give end == at and add no word.
        const std::size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) words.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

}  // namespace

Simulator::Simulator(int octet, std::vector<std::string> options) : options_(std::move(options)) {
    for (int host = 1; host <= kAddressesTried; ++host) {
        const std::string address = "127." + std::to_string(octet) + ".0." + std::to_string(host);
        if (start(address)) return;
    }
    throw std::runtime_error("no simulated switch could start on 127." + std::to_string(octet) + ".0.x");
}

Simulator::~Simulator() {
    stop(kStopGrace);
}

bool Simulator::start(const std::string& address) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these descriptors out of the child, which gets just the copies made by
    // dup2. If it inherited in[1], it would hold its own input open and never see it end.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> words = emulator();
    words.emplace_back(ZEL_SIMD_PATH);
    words.push_back(address);
    words.insert(words.end(), options_.begin(), options_.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change until the spawn is done.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    // Once the parent's out[1] is closed below, reading the child's output ends when the child
    // exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    if (spawned != 0) {
        pid_ = -1;
        ::close(out[0]);
        stop(kStopGrace);
        return false;
    }
    // Its last line before serving is "ready"; without it the address was taken.
    FILE* lines = ::fdopen(out[0], "r");
    bool ready = false;
    char line[256];
    while (lines != nullptr && std::fgets(line, sizeof line, lines) != nullptr) {
        if (std::string(line) == "ready\n") {
            ready = true;
            break;
        }
    }
    // fclose also closes out[0], so the descriptor is closed directly only when fdopen failed.
    if (lines != nullptr) {
        std::fclose(lines);
    } else {
        ::close(out[0]);
    }
    if (!ready) {
        stop(kStopGrace);
        return false;
    }
    address_ = address;
    return true;
}

bool Simulator::tell(const std::string& line) {
    const std::string text = line + "\n";
    return input_ >= 0 && ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool Simulator::stop(std::chrono::milliseconds grace) {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    bool ended = true;
    // waitpid returns 0 while the child still runs; it is asked every 10 ms until the deadline.
    // The second, blocking wait after SIGKILL leaves no zombie.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zel::bench
