// The switch's FTP server: login, the data connection it makes in active mode, and its files.
#include "sim/ftp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "sim/listener.h"
#include "sim/waiting.h"
#include "zel_settings.h"

namespace zel::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlice = 100;                     // ms between looks at the stop flag
constexpr milliseconds kDataTimeout{10000};     // a data connection that stalls longer is given up
constexpr milliseconds kCommandTimeout{60000};  // an idle command connection is closed
constexpr size_t kMaxLine = 512;
constexpr size_t kEndlessLimit = size_t{64} << 20;  // far more than a client may hold of one reply

// A reply code to send in place of carrying out a verb, and how many more times to do so. Zero
// refuses nothing; a negative count does not run out by reaching zero.
struct Refusal {
    int code = 0;
    int times = 0;
};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "h1,h2,h3,h4,p1,p2"
std::optional<sockaddr_storage> parsePort(const std::string& argument) {
    unsigned v[6];
    char tail = 0;
    // The trailing %c catches anything after the sixth number: "10,0,0,5,4,1" converts six items,
    // "10,0,0,5,4,1x" seven, and only six passes.
    if (std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &tail) != 6) {
        return std::nullopt;
    }
    for (unsigned part : v) {
        if (part > 255) return std::nullopt;
    }
    sockaddr_storage storage{};
    auto* sin = reinterpret_cast<sockaddr_in*>(&storage);
    sin->sin_family = AF_INET;
    sin->sin_addr.s_addr = htonl(v[0] << 24 | v[1] << 16 | v[2] << 8 | v[3]);
    // Port bytes 4 and 1 give 4 * 256 + 1 = 1025.
    sin->sin_port = htons(static_cast<uint16_t>(v[4] << 8 | v[5]));
    return storage;
}

// "|1|address|port|" or "|2|address|port|"
std::optional<sockaddr_storage> parseExtendedPort(const std::string& argument) {
    if (argument.size() < 2) return std::nullopt;
    char delimiter = argument[0];
    std::vector<std::string> fields;
    size_t start = 1;
    for (size_t end; (end = argument.find(delimiter, start)) != std::string::npos; start = end + 1) {
        fields.push_back(argument.substr(start, end - start));
    }
    if (fields.size() != 3 || start != argument.size()) return std::nullopt;
    char* end = nullptr;
    long port = std::strtol(fields[2].c_str(), &end, 10);
    if (*end != '\0' || port < 1 || port > 65535) return std::nullopt;
    sockaddr_storage storage{};
    if (fields[0] == "1") {
        auto* sin = reinterpret_cast<sockaddr_in*>(&storage);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, fields[1].c_str(), &sin->sin_addr) != 1) return std::nullopt;
    } else if (fields[0] == "2") {
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(&storage);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, fields[1].c_str(), &sin6->sin6_addr) != 1) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return storage;
}

}  // namespace

// The server behind Ftp. One thread accepts and serves clients, while the methods of Ftp change or
// read the state guarded by the mutex from the threads of their callers. File contents and
// settings are copied under the lock before a transfer, so that a slow data connection leaves the
// lock free.
class FtpCore {
  public:
    FtpCore(const std::string& address, uint16_t port);
    ~FtpCore();
    FtpCore(const FtpCore&) = delete;
    FtpCore& operator=(const FtpCore&) = delete;

    // Call with the mutex held, as generation is guarded by it. The counter and the condition
    // variable are what Ftp::waitFor waits on.
    void touch() {
        ++generation;
        changed.notify_all();
    }

    void setCommandOpen(bool open) {
        std::lock_guard lock(mutex);
        commandOpen = open;
        touch();
    }

    // Guarded by `mutex`.
    mutable std::mutex mutex;
    std::condition_variable changed;
    uint64_t generation = 0;
    std::string user = zel::settings::kFtpUser;
    std::string password = zel::settings::kFtpPassword;
    std::map<std::string, Bytes> files;
    std::map<std::string, Refusal> refusals;
    // Bytes sent of each download before it is broken off; none sends the whole file.
    std::optional<size_t> cut;
    // Makes the data connection before the 150 reply instead of after it.
    bool dataFirst = false;
    // The verb that gets an endless reply next; emptied once used, so it works for one command.
    std::string endlessVerb;
    int endlessCode = 0;
    size_t endlessSent = 0;
    bool commandOpen = false;
    std::vector<std::string> log;
    std::string lastPort;

  private:
    void run();
    void serve(int fd);
    bool waitFor(int fd, short events, milliseconds timeout);
    bool readLine(int fd, Bytes& pending, std::string& line);
    bool reply(int fd, int code, const std::string& text);
    // False once the client has gone.
    bool replyEndlessly(int fd, int code);
    bool sendAll(int fd, const uint8_t* data, size_t size);
    // The data connection comes from the address the client reached, as a real server's does.
    Fd connectData(int control, const sockaddr_storage& to);
    void retrieve(int control, const sockaddr_storage& to, const std::string& name);
    void store(int control, const sockaddr_storage& to, const std::string& name);

    Fd listener_;
    // The destructor writes to this pipe to end the poll in run, which has no timeout.
    Fd wakeRead_;
    Fd wakeWrite_;
    // Atomic because the destructor sets it without the mutex while the server thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

FtpCore::FtpCore(const std::string& address, uint16_t port) {
    in_addr ip{};
    if (::inet_pton(AF_INET, address.c_str(), &ip) != 1) {
        throw std::runtime_error("simulated switch: not an IPv4 address: " + address);
    }
    listener_ = bindSocket(ip, port, SOCK_STREAM);
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("simulated switch: pipe: ") + std::strerror(errno));
    }
    wakeRead_ = Fd(fds[0]);
    wakeWrite_ = Fd(fds[1]);
    // Started last, when the listener and the pipe that run uses exist. A throw above therefore
    // leaves no thread behind.
    thread_ = std::thread([this] { run(); });
}

FtpCore::~FtpCore() {
    // The flag is set before the byte is written, so the woken thread sees it. A session in
    // progress does not watch the pipe but finds the flag in waitFor, within about 100 ms.
    stopping_ = true;
    uint8_t byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite_.get(), &byte, 1);
    thread_.join();
}

void FtpCore::run() {
    // One client is served at a time; another one's connection waits in the listen queue until the
    // session ends.
    while (!stopping_) {
        pollfd entries[2] = {{listener_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
        if (::poll(entries, 2, -1) <= 0 || (entries[0].revents & POLLIN) == 0) continue;
        Fd control(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!control) continue;
        setCommandOpen(true);
        serve(control.get());
        // Closed before the state says so, so that whoever sees commandOpen turn false knows the
        // socket is gone.
        control.reset();
        setCommandOpen(false);
    }
}

// Waits in slices of 100 ms, so that stopping is noticed during long timeouts. Error and hang-up
// conditions also count as ready; the socket call that follows then reports them.
bool FtpCore::waitFor(int fd, short events, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!stopping_ && Clock::now() < deadline) {
        pollfd entry{fd, events, 0};
        if (::poll(&entry, 1, kSlice) > 0) return true;
    }
    return false;
}

// Bytes after the line end stay in pending for the next call, so several commands may arrive at
// once. An unfinished line is dropped when the client closes.
bool FtpCore::readLine(int fd, Bytes& pending, std::string& line) {
    for (;;) {
        // Written as i + 1 < size because size - 1 would wrap for an empty buffer.
        for (size_t i = 0; i + 1 < pending.size(); ++i) {
            if (pending[i] == '\r' && pending[i + 1] == '\n') {
                line.assign(pending.begin(), pending.begin() + static_cast<long>(i));
                pending.erase(pending.begin(), pending.begin() + static_cast<long>(i + 2));
                return true;
            }
        }
        // The limit applies to unfinished input only, since complete lines are taken out above
        // first; more than 512 bytes without a line end close the session.
        if (pending.size() > kMaxLine || !waitFor(fd, POLLIN, kCommandTimeout)) return false;
        uint8_t chunk[256];
        ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        pending.insert(pending.end(), chunk, chunk + got);
    }
}

bool FtpCore::sendAll(int fd, const uint8_t* data, size_t size) {
    // send may take only a part; the timeout starts anew for each part.
    while (size > 0) {
        if (!waitFor(fd, POLLOUT, kDataTimeout)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error return, where SIGPIPE would by default
        // end the process. MSG_DONTWAIT is needed because the command socket is a blocking one,
        // and a full buffer would keep the thread from seeing the stop flag.
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool FtpCore::reply(int fd, int code, const std::string& text) {
    std::string line = std::to_string(code) + " " + text + "\r\n";
    return sendAll(fd, reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

// Sends the code and a space, then blocks of 4096 filler bytes with no line end, so the reply
// stays unfinished. At the limit it returns true and the session goes on.
bool FtpCore::replyEndlessly(int fd, int code) {
    const std::string start = std::to_string(code) + " ";
    Bytes part(start.begin(), start.end());
    for (size_t sent = 0; sent < kEndlessLimit; sent += part.size()) {
        if (sent > 0) part.assign(4096, 'x');
        if (!sendAll(fd, part.data(), part.size())) return false;
        std::lock_guard lock(mutex);
        endlessSent += part.size();
    }
    return true;
}

Fd FtpCore::connectData(int control, const sockaddr_storage& to) {
    Fd fd(::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return fd;
    socklen_t length = to.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    // Bound only when both addresses are of one family; otherwise the system picks the source
    // address.
    if (::getsockname(control, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
        local.ss_family == to.ss_family) {
        if (local.ss_family == AF_INET6) {
            reinterpret_cast<sockaddr_in6*>(&local)->sin6_port = 0;
        } else {
            // Port 0 lets the system choose a free port in place of the command port that
            // getsockname filled in.
            reinterpret_cast<sockaddr_in*>(&local)->sin_port = 0;
        }
        if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), localLength) != 0) return Fd();
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), length) != 0 && errno != EINPROGRESS) {
        return Fd();
    }
    // A non-blocking connect becomes writable on success and on failure alike, so SO_ERROR tells
    // which it was.
    int error = 0;
    socklen_t size = sizeof error;
    if (!waitFor(fd.get(), POLLOUT, kDataTimeout) ||
        ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        return Fd();
    }
    return fd;
}

void FtpCore::retrieve(int control, const sockaddr_storage& to, const std::string& name) {
    Bytes content;
    std::optional<size_t> limit;
    bool first = false;
    {
        std::lock_guard lock(mutex);
        auto it = files.find(name);
        if (it == files.end()) {
            reply(control, 550, "No such file");
            return;
        }
        // A copy, so that a put during the transfer does not change what is being sent.
        content = it->second;
        limit = cut;
        first = dataFirst;
    }
    Fd data;
    if (first) data = connectData(control, to);
    reply(control, 150, "Opening BINARY mode data connection");
    if (!first) data = connectData(control, to);
    if (!data) {
        reply(control, 425, "Cannot open data connection");
        return;
    }
    // With a cut of 100 a file of 250 bytes sends 100 and ends with 426; a file of 80 is sent
    // whole and ends with 226.
    size_t size = limit ? std::min(*limit, content.size()) : content.size();
    bool sent = sendAll(data.get(), content.data(), size);
    // In stream mode closing the connection marks the end of the file, so this comes before the
    // final reply.
    data.reset();
    if (sent && size == content.size()) {
        reply(control, 226, "Transfer complete");
    } else {
        reply(control, 426, "Connection closed; transfer aborted");
    }
}

void FtpCore::store(int control, const sockaddr_storage& to, const std::string& name) {
    bool first = false;
    {
        std::lock_guard lock(mutex);
        first = dataFirst;
    }
    Fd data;
    if (first) data = connectData(control, to);
    reply(control, 150, "Ok to send data");
    if (!first) data = connectData(control, to);
    if (!data) {
        reply(control, 425, "Cannot open data connection");
        return;
    }
    Bytes content;
    for (;;) {
        if (!waitFor(data.get(), POLLIN, kDataTimeout)) {
            reply(control, 426, "Connection stalled; transfer aborted");
            return;
        }
        uint8_t chunk[4096];
        ssize_t got = ::recv(data.get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got < 0) {
            reply(control, 426, "Connection lost; transfer aborted");
            return;
        }
        // The client closed its side, which ends the file; only this path reaches the store below,
        // so a stalled or lost upload leaves the earlier content in place.
        if (got == 0) break;
        content.insert(content.end(), chunk, chunk + got);
    }
    {
        std::lock_guard lock(mutex);
        // Stored before the 226, so a test whose client has seen the reply finds the file there.
        files[name] = std::move(content);
        touch();
    }
    reply(control, 226, "Transfer complete");
}

// The order of tests is the order of precedence: an endless reply, a refusal, USER, PASS and QUIT,
// the login check, then the commands that need a login.
void FtpCore::serve(int control) {
    Bytes pending;
    std::string line;
    std::string userGiven;
    bool loggedIn = false;
    std::optional<sockaddr_storage> dataAddress;
    if (!reply(control, 220, "Switch FTP service ready")) return;
    while (readLine(control, pending, line)) {
        size_t space = line.find(' ');
        std::string verb = upper(line.substr(0, space));
        std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        std::optional<Refusal> refusal;
        int endless = 0;
        {
            std::lock_guard lock(mutex);
            log.push_back(line);
            if (verb == "PORT" || verb == "EPRT") lastPort = argument;
            if (!endlessVerb.empty() && verb == endlessVerb) {
                endless = endlessCode;
                endlessVerb.clear();
            }
            auto it = refusals.find(verb);
            if (it != refusals.end() && it->second.times != 0) {
                // Copied before the count goes down, as erase destroys the entry. A count of 2
                // refuses two commands and is then removed.
                refusal = it->second;
                if (--it->second.times == 0) refusals.erase(it);
            }
            touch();
        }
        if (endless != 0) {
            if (!replyEndlessly(control, endless)) return;
        } else if (refusal) {
            reply(control, refusal->code, "Refused");
        } else if (verb == "USER") {
            userGiven = argument;
            // A new USER ends the current login until a PASS succeeds.
            loggedIn = false;
            reply(control, 331, "Password required");
        } else if (verb == "PASS") {
            {
                std::lock_guard lock(mutex);
                loggedIn = userGiven == user && argument == password;
            }
            reply(control, loggedIn ? 230 : 530, loggedIn ? "Login successful" : "Login incorrect");
        } else if (verb == "QUIT") {
            reply(control, 221, "Goodbye");
            return;
        } else if (!loggedIn) {
            reply(control, 530, "Please login with USER and PASS");
        } else if (verb == "TYPE") {
            reply(control, argument == "I" ? 200 : 504, argument == "I" ? "Binary mode" : "Binary only");
        } else if (verb == "PORT" || verb == "EPRT") {
            // A malformed address clears the earlier one, so a transfer gets 425 until a good one
            // arrives. A good one stays in use for later transfers.
            dataAddress = verb == "PORT" ? parsePort(argument) : parseExtendedPort(argument);
            reply(control, dataAddress ? 200 : 501, dataAddress ? "Command okay" : "Bad address");
        } else if (verb == "SIZE") {
            std::optional<size_t> size;
            {
                std::lock_guard lock(mutex);
                if (auto it = files.find(argument); it != files.end()) size = it->second.size();
            }
            if (size) {
                reply(control, 213, std::to_string(*size));
            } else {
                reply(control, 550, "No such file");
            }
        } else if ((verb == "RETR" || verb == "STOR") && !dataAddress) {
            reply(control, 425, "Use PORT or EPRT first");
        } else if (verb == "RETR") {
            retrieve(control, *dataAddress, argument);
        } else if (verb == "STOR") {
            store(control, *dataAddress, argument);
        } else {
            reply(control, 502, "Command not implemented");
        }
    }
}

Ftp::Ftp(const std::string& address, uint16_t port) : core_(std::make_unique<FtpCore>(address, port)) {}

// Defined here because unique_ptr needs the complete FtpCore to delete it.
Ftp::~Ftp() = default;

void Ftp::setAccount(const std::string& user, const std::string& password) {
    std::lock_guard lock(core_->mutex);
    core_->user = user;
    core_->password = password;
}

void Ftp::put(const std::string& name, Bytes content) {
    std::lock_guard lock(core_->mutex);
    core_->files[name] = std::move(content);
}

std::optional<Bytes> Ftp::file(const std::string& name) const {
    std::lock_guard lock(core_->mutex);
    auto it = core_->files.find(name);
    if (it == core_->files.end()) return std::nullopt;
    return it->second;
}

// Replaces the count set earlier for the verb; upper case makes it match the verb in serve.
void Ftp::refuse(const std::string& verb, int code, int times) {
    std::lock_guard lock(core_->mutex);
    core_->refusals[upper(verb)] = Refusal{code, times};
}

void Ftp::cutDownloads(std::optional<size_t> bytes) {
    std::lock_guard lock(core_->mutex);
    core_->cut = bytes;
}

void Ftp::connectBeforeReady(bool first) {
    std::lock_guard lock(core_->mutex);
    core_->dataFirst = first;
}

// Replaces one still pending; the byte count runs on from earlier endless replies.
void Ftp::endlessReply(const std::string& verb, int code) {
    std::lock_guard lock(core_->mutex);
    core_->endlessVerb = upper(verb);
    core_->endlessCode = code;
}

size_t Ftp::endlessBytes() const {
    std::lock_guard lock(core_->mutex);
    return core_->endlessSent;
}

bool Ftp::commandOpen() const {
    std::lock_guard lock(core_->mutex);
    return core_->commandOpen;
}

std::vector<std::string> Ftp::commands() const {
    std::lock_guard lock(core_->mutex);
    return core_->log;
}

std::string Ftp::lastPort() const {
    std::lock_guard lock(core_->mutex);
    return core_->lastPort;
}

// touch marks the changes to wait for: a command logged, an upload stored, the command connection
// opened or closed.
bool Ftp::waitFor(const std::function<bool()>& predicate, milliseconds timeout) {
    return waitForChange(core_->mutex, core_->changed, core_->generation, predicate, timeout);
}

}  // namespace zel::sim
