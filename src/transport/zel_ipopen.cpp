// The open race: TLS to port 5002, TCP to port 5000 and a UDP probe to port 5000, each an attempt of its
// own; the first stream to connect wins, and UDP only when the probe was answered and no stream came.
#include <cerrno>
#include <cstdlib>
#include <new>

#include "foundation/zel_threads.h"
#include "foundation/zel_trace.h"
#include "tls/zel_ssl.h"
#include "transport/zel_ipconn.h"
#include "transport/zel_msgdump.h"
#include "transport/zel_socket.h"
#include "transport/zel_utmsg_wire.h"

namespace {

using namespace zel;

constexpr const char* kFn = "zel_ipOpenContext";
constexpr unsigned kRaceMs = 4050;
constexpr unsigned kAfterProbeMs = 1000;  // how long a pending TCP connect may still win after the probe
constexpr int kProbeAnswerBytes = 1024;

// Get version to the switch reached directly, sequence number 2, no body; the checksum is the plain sum of
// the header's bytes.
constexpr ZEL_GET_VER_REQ_T kProbe = {{{0x11, 0x00},
                                       {0x00, 0x00},
                                       0x00,
                                       {0xFF, 0xFF, 0xFD},
                                       {0x00, 0x07},
                                       {0x00, 0x04},
                                       {0x00, 0x00, 0x00, 0x02}},
                                      {0x00, 0x00, 0x03, 0x19}};
static_assert(sizeof kProbe == wire::kMinMessage);

struct Attempt {
    ZEL_IP_CONTEXT_T context{};
    bool pending = false;

    void close() {
        ip::zel_ipCloseSocket(context);
        pending = false;
    }
};

// Every way out of the race closes the attempts that are left; the winner is taken out first.
struct Race {
    Attempt tls;
    Attempt tcp;
    Attempt udp;
    bool answered = false;  // the probe was answered; the UDP attempt then waits outside the race

    Race() = default;
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;
    ~Race() {
        tls.close();
        tcp.close();
        udp.close();
    }
};

ZEL_RESULT_T openAttempt(Attempt& attempt, const char* socketName) {
    const ZEL_RESULT_T rc = ip::zel_ipOpenSocket(attempt.context);
    if (rc != ZEL_SUCCESS) {
        trace::line(ZEL_TRACE_WARNINGS, kFn, "zel_ipOpenSocket() failed for %s socket", socketName);
        return rc;
    }
    attempt.pending = true;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T startStream(Attempt& attempt, const char* socketName) {
    const ZEL_RESULT_T rc = openAttempt(attempt, socketName);
    return rc != ZEL_SUCCESS ? rc : ip::startConnect(attempt.context, kFn);
}

ZEL_RESULT_T handOut(Attempt& attempt, ZEL_IP_CONTEXT_T** ppContext) {
    auto* copy = static_cast<ZEL_IP_CONTEXT_T*>(std::malloc(sizeof(ZEL_IP_CONTEXT_T)));
    auto* dump = new (std::nothrow) net::MessageDump;
    if (copy == nullptr || dump == nullptr) {
        std::free(copy);
        delete dump;
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    *copy = attempt.context;
    copy->dump = dump;
    attempt.context.hsocket = 0;
    attempt.context.ssl_context = nullptr;
    attempt.pending = false;
    *ppContext = copy;
    return ZEL_SUCCESS;
}

// Receives the probe's answer. false: nothing that counts came (a datagram of another sender), and the
// probe stays pending.
bool receiveProbeAnswer(Race& race) {
    unsigned char answer[kProbeAnswerBytes];
    net::Address sender;
    socklen_t length = sizeof sender.storage;
    const ssize_t got = ::recvfrom(race.udp.context.hsocket, answer, sizeof answer, 0, sender.raw(), &length);
    if (got >= 0 && !sender.sameHost(net::Address::of(race.udp.context.sin_remote))) {
        trace::line(ZEL_TRACE_WARNINGS, kFn, "Datagram from another sender dropped");
        return false;
    }
    if (got > 0) {
        net::MessageDump{}.datagram(net::Direction::kIncoming,
                                    std::span(answer, static_cast<std::size_t>(got)));
        race.udp.context.connected = 1;
        race.udp.pending = false;
        race.answered = true;
    } else {
        trace::withText(ZEL_TRACE_ERRS, kFn, "Invalid UDP Response, failed", net::errorText().text);
        race.udp.close();
    }
    return true;
}

struct Entry {
    Attempt* attempt;
    net::Ready ready;
};

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_ipOpenContext(struct zel_ip_opencontext_opt_s* context_opt,
                                       ZEL_IP_CONTEXT_T** ppContext) {
    if (ppContext == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *ppContext = nullptr;
    if (context_opt == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    net::zel_ipInitializeSockets();
    const unsigned encryption = context_opt->encryption;
    if (encryption == 0) return ZEL_ERR_INVALID_VALUE;

    Race race;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if ((encryption & ZEL_IP_ENC_TLS) != 0) {
        rc = ip::zel_ipInitContext(race.tls.context, ip::kTlsPort, ZEL_IP_SOCKET_STREAM, *context_opt);
        if (rc == ZEL_SUCCESS) rc = startStream(race.tls, "SSL");
        if (rc != ZEL_SUCCESS) return rc;
    }
    if ((encryption & ZEL_IP_ENC_PLAIN) != 0) {
        rc = ip::zel_ipInitContext(race.tcp.context, ip::kPlainPort, ZEL_IP_SOCKET_STREAM, *context_opt);
        if (rc == ZEL_SUCCESS) rc = startStream(race.tcp, "TCP");
        if (rc != ZEL_SUCCESS) return rc;
        if (context_opt->no_udp != ZEL_TRUE) {
            rc =
                ip::zel_ipInitContext(race.udp.context, ip::kPlainPort, ZEL_IP_SOCKET_DATAGRAM, *context_opt);
            if (rc == ZEL_SUCCESS) rc = openAttempt(race.udp, "UDP");
            if (rc != ZEL_SUCCESS) return rc;
            if (zel_ipSendData(&race.udp.context, &kProbe, sizeof kProbe) !=
                static_cast<int>(sizeof kProbe)) {
                trace::line(ZEL_TRACE_WARNINGS, kFn, "zel_ipSendData() failed");
                return ZEL_ERR_SOCKET_SEND_FAILURE;
            }
        }
    }

    unsigned span = kRaceMs;
    ZEL_REALTIME_T now{};
    zel_RTime(&now);
    ZEL_REALTIME_T deadline = now;
    zel_IncRTime(&deadline, static_cast<int>(span));
    bool lastPass = false;
    while (zel_IsRTimeExpired(&now, &deadline, span) == 0) {
        pollfd fds[3];
        Entry entries[3];
        std::size_t count = 0;
        for (Attempt* attempt : {&race.tls, &race.tcp, &race.udp}) {
            if (!attempt->pending) continue;
            const bool stream = attempt != &race.udp;
            fds[count] =
                pollfd{attempt->context.hsocket, static_cast<short>(stream ? POLLIN | POLLOUT : POLLIN), 0};
            entries[count++] = Entry{attempt, {}};
        }
        const int ready =
            net::wait(std::span(fds, count), static_cast<int>(zel_MSDiffRTime(&deadline, &now)));
        if (ready < 0) {
            trace::withText(ZEL_TRACE_ERRS, kFn, "select() failed", net::errorText().text);
            return ZEL_ERR_SOCKET_SELECT_FAILURE;
        }
        net::Ready tls;
        net::Ready tcp;
        net::Ready udp;
        for (std::size_t i = 0; i < count && ready > 0; ++i) {
            const net::Ready state = net::readiness(fds[i]);
            if (entries[i].attempt == &race.tls) tls = state;
            if (entries[i].attempt == &race.tcp) tcp = state;
            if (entries[i].attempt == &race.udp) udp = state;
        }

        if (race.tls.pending && (tls.read || tls.write)) {
            if (zel_ipCheckTCPOpen(&race.tls.context) == ZEL_SUCCESS) {
                race.tcp.close();
                race.udp.close();
                ZEL_IP_CONTEXT_T& context = race.tls.context;
                rc = zel_sslConnect(context.hsocket, &context.ssl_context, context.sslAuthCallback, &context);
                if (rc != ZEL_SUCCESS) {
                    trace::error(rc, kFn, "SSL negotiation failed");
                    return rc;
                }
                context.connected = 1;
                return handOut(race.tls, ppContext);
            }
            trace::line(ZEL_TRACE_WARNINGS, kFn, "SSL/TCP connection refused");
            race.tls.close();
            if ((encryption & ZEL_IP_ENC_PLAIN) == 0) return ZEL_ERR_SOCKET_CONNECT_FAILURE;
        }

        if (race.tcp.pending && tcp.write) {
            if (zel_ipCheckTCPOpen(&race.tcp.context) == ZEL_SUCCESS) {
                race.tls.close();
                race.udp.close();
                race.tcp.context.connected = 1;
                return handOut(race.tcp, ppContext);
            }
            trace::line(ZEL_TRACE_WARNINGS, kFn, "TCP connection refused");
            race.tcp.close();
        } else if (race.tcp.pending && tcp.read) {
            if (zel_ipCheckTCPRead(&race.tcp.context) == ZEL_SUCCESS) {
                trace::line(ZEL_TRACE_WARNINGS, kFn, "TCP connected to a non-switch");
                return ZEL_ERR_NO_SWITCH_AT_ADDR;
            }
            trace::line(ZEL_TRACE_WARNINGS, kFn, "TCP connection refused");
            race.tcp.close();
        }

        if (race.udp.pending && udp.read && receiveProbeAnswer(race)) {
            if (race.tcp.pending) {
                span = kAfterProbeMs;
                zel_RTime(&now);
                deadline = now;
                zel_IncRTime(&deadline, static_cast<int>(span));
            } else {
                // TCP was refused before the probe came back: one more connect, given a single pass of
                // at most 1 ms, after which the race ends.
                rc = startStream(race.tcp, "TCP");
                if (rc != ZEL_SUCCESS) return rc;
                now = deadline;
                zel_IncRTime(&now, -1);
                lastPass = true;
                continue;
            }
        }

        if (!race.tls.pending && !race.tcp.pending && race.answered) break;
        if (lastPass) break;
        zel_RTime(&now);
    }

    race.tls.close();
    race.tcp.close();
    if (race.answered) return handOut(race.udp, ppContext);
    trace::line(ZEL_TRACE_WARNINGS, kFn, "Bad address or disabled switch");
    return ZEL_ERR_NO_SWITCH_AT_ADDR;
}

}  // extern "C"
