// The switch's RADIUS configuration: the authentication sources and up to five servers, read in one
// group and replaced in one transaction of the RADIUS database.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "foundation/zel_bytes.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_smlcnv.h"

namespace {

namespace fields = zel::fields;
using C = ZEL_RADIUS_CONFIG_T;
using S = ZEL_RADIUS_SERVER_CONFIG_T;

constexpr unsigned int kTimeoutMs = 5000;
constexpr int kMaxServers = 5;
constexpr unsigned short kDefaultPort = 1812;
constexpr int kDefaultTimeout = 2;
constexpr std::size_t kSecretDigits = 2 * sizeof(ZEL_RADIUS_SERVER_SECRET_T);

// Clients lay the records out by these sizes.
static_assert(sizeof(ZEL_RADIUS_SERVER_CONFIG_T) == 296);
static_assert(sizeof(ZEL_RADIUS_CONFIG_T) == 1488);

// The shared secret as 32 hexadecimal digits: read only from a text of exactly that length, any case;
// written in lower case.
constexpr fields::Field<S> secretField() {
    struct Ops {
        static ZEL_RESULT_T read(S& server, const char* value, const fields::Facts&) {
            std::memset(server.Secret, 0, sizeof server.Secret);
            if (std::strlen(value) != kSecretDigits) return ZEL_SUCCESS;
            for (std::size_t i = 0; i < sizeof server.Secret; ++i) {
                const char pair[3] = {value[2 * i], value[2 * i + 1], '\0'};
                server.Secret[i] = static_cast<unsigned char>(zel::numbers::scan(pair, 16).asUInt32());
            }
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const S& server, std::string& value, const fields::Facts&) {
            char digits[kSecretDigits + 1] = {};
            for (std::size_t i = 0; i < sizeof server.Secret; ++i) {
                std::snprintf(digits + 2 * i, 3, "%2.2x", server.Secret[i]);
            }
            value = digits;
            zel::bytes::wipe(digits, sizeof digits);
            return ZEL_SUCCESS;
        }
        static bool same(const S& left, const S& right) {
            return std::memcmp(left.Secret, right.Secret, sizeof left.Secret) == 0;
        }
        static void makeAbsent(S& server) { std::memset(server.Secret, 0, sizeof server.Secret); }
        static bool isAbsent(const S& server) {
            const ZEL_RADIUS_SERVER_SECRET_T zero{};
            return std::memcmp(server.Secret, zero, sizeof zero) == 0;
        }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

constexpr auto kDeviceSource =
    fields::enumeration<fields::at<&C::DeviceAuthenticationServer>, zel_smlCnvToZELAuthenticationServer,
                        zel_smlCnvFromZELAuthenticationServer>();
constexpr auto kUserSource =
    fields::enumeration<fields::at<&C::UserAuthenticationServer>, zel_smlCnvToZELAuthenticationServer,
                        zel_smlCnvFromZELAuthenticationServer>();

constexpr fields::Row<C> kSources[] = {
    {.key = "Config.Radius.AuthOrder", .defaultKey = nullptr, .field = kDeviceSource},
    {.key = "Config.Radius.UserAuthOrder", .defaultKey = nullptr, .field = kUserSource},
};

constexpr auto kIpAddr = zel::setup::address<fields::at<&S::ServerIPAddress>>();
constexpr auto kPort = fields::number<fields::at<&S::ServerUDPPort>>();
constexpr auto kTimeout = fields::number<fields::at<&S::Timeout>>();
constexpr auto kRetries = fields::number<fields::at<&S::Retries>>();
constexpr auto kDevice = fields::boolean<fields::at<&S::DeviceAuthentication>>();
constexpr auto kUser = fields::boolean<fields::at<&S::UserAuthentication>>();
constexpr auto kSign = fields::boolean<fields::at<&S::SignPackets>>();

// A server's keys as they are asked.
constexpr fields::Row<S> kServerRead[] = {
    {.key = "Config.Radius.Server.%d.IPAddr", .defaultKey = nullptr, .field = kIpAddr},
    {.key = "Config.Radius.Server.%d.UDPPort", .defaultKey = nullptr, .field = kPort},
    {.key = "Config.Radius.Server.%d.Timeout", .defaultKey = nullptr, .field = kTimeout},
    {.key = "Config.Radius.Server.%d.Retries", .defaultKey = nullptr, .field = kRetries},
    {.key = "Config.Radius.Server.%d.AuthServer", .defaultKey = nullptr, .field = kDevice},
    {.key = "Config.Radius.Server.%d.UserAuthServer", .defaultKey = nullptr, .field = kUser},
    {.key = "Config.Radius.Server.%d.SignPackets", .defaultKey = nullptr, .field = kSign},
    {.key = "Config.Radius.Server.%d.Secret", .defaultKey = nullptr, .field = secretField(), .secret = true},
};

// A server's settings in the order the switch takes them; the secret follows only for a server that
// signs its packets.
constexpr fields::Row<S> kServerWrite[] = {
    {.key = "Config.Radius.Server.%d.AuthServer", .defaultKey = nullptr, .field = kDevice},
    {.key = "Config.Radius.Server.%d.UserAuthServer", .defaultKey = nullptr, .field = kUser},
    {.key = "Config.Radius.Server.%d.IPAddr", .defaultKey = nullptr, .field = kIpAddr},
    {.key = "Config.Radius.Server.%d.UDPPort", .defaultKey = nullptr, .field = kPort},
    {.key = "Config.Radius.Server.%d.Timeout", .defaultKey = nullptr, .field = kTimeout},
    {.key = "Config.Radius.Server.%d.Retries", .defaultKey = nullptr, .field = kRetries},
    {.key = "Config.Radius.Server.%d.SignPackets", .defaultKey = nullptr, .field = kSign},
};
constexpr fields::Row<S> kServerSecret[] = {
    {.key = "Config.Radius.Server.%d.Secret", .defaultKey = nullptr, .field = secretField(), .secret = true},
};

// The two sources, the server count, and each server's settings.
constexpr int kMostSettings = 3 + kMaxServers * static_cast<int>(std::size(kServerRead));

void presetUnused(C& config, int from) {
    for (int i = from; i < kMaxServers; ++i) {
        config.RadiusServers[i].ServerUDPPort = kDefaultPort;
        config.RadiusServers[i].Timeout = kDefaultTimeout;
    }
}

ZEL_RESULT_T readServers(ZEL_CONNECTION_T* connection, C& config, int count) {
    const fields::Facts facts = fields::factsOf(connection);
    zel::Query query{connection};
    fields::ask(query, kSources, facts, fields::Source::kCurrent, config);
    for (int i = 0; i < count; ++i) {
        fields::ask(query, kServerRead, facts, fields::Source::kCurrent, config.RadiusServers[i], {i});
    }
    return query.run(kTimeoutMs);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetRadiusServerConfig(ZEL_CONNECTION_T* pConnection,
                                                  ZEL_RADIUS_CONFIG_T* pConfig) {
    C& config = *pConfig;
    config = C{};
    char value[sizeof(ZEL_SML_STR)] = {};
    // The sources are read alone first, so that a record whose server count fails still has them.
    if (zel_smlGetAttribute(pConnection, "Config.Radius.AuthOrder", value) == ZEL_SUCCESS) {
        config.DeviceAuthenticationServer = zel_smlCnvToZELAuthenticationServer(value);
    }
    if (zel_smlGetAttribute(pConnection, "Config.Radius.UserAuthOrder", value) == ZEL_SUCCESS) {
        config.UserAuthenticationServer = zel_smlCnvToZELAuthenticationServer(value);
    }
    // Without the count the record keeps only the sources.
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Radius.Servers", value));
    const int count = std::clamp(zel::numbers::decimal(value), 0, kMaxServers);
    const ZEL_RESULT_T rc = readServers(pConnection, config, count);
    presetUnused(config, count);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_smlSetRadiusServerConfig(ZEL_CONNECTION_T* pConnection, ZEL_RADIUS_CONFIG_T config) {
    const fields::Facts facts = fields::factsOf(pConnection);
    const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, kMostSettings));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    int count = 0;
    for (const S& server : config.RadiusServers) count += server.ServerIPAddress[0] != '\0' ? 1 : 0;
    ZEL_TRY(fields::addSettings(group.get(), kSources, facts, config, nullptr));
    ZEL_TRY(
        zel::sml::addCommand(group.get(), zel::key("Config.Radius.Servers.%d", count).text.c_str(), false));
    // An unused slot is skipped wherever it stands: the servers after it move up.
    int index = 0;
    for (const S& server : config.RadiusServers) {
        if (server.ServerIPAddress[0] == '\0') continue;
        ZEL_TRY(fields::addSettings(group.get(), kServerWrite, facts, server, nullptr, {index}));
        if (server.SignPackets == ZEL_TRUE) {
            ZEL_TRY(fields::addSettings(group.get(), kServerSecret, facts, server, nullptr, {index}));
        }
        ++index;
    }
    return zel_mgmtConfigTransactionGroup(pConnection, group.get(), ZEL_MGMT_RADIUS_DB, kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_swGetRadiusServerConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_RADIUS_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_RADIUS, "ZEL_SF_RADIUS"));
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        return zel_smlGetRadiusServerConfig(hSwitch, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swSetRadiusServerConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_RADIUS_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_RADIUS, "ZEL_SF_RADIUS"));
        ZEL_TRY(call.notDeferred());
        // An address that fills its field is refused rather than cut.
        for (const S& server : config.RadiusServers) {
            ZEL_TRY(call.text(server.ServerIPAddress, sizeof server.ServerIPAddress, "ServerIPAddress",
                              sizeof server.ServerIPAddress - 1));
        }
        const ZEL_RESULT_T rc = zel_smlSetRadiusServerConfig(hSwitch, config);
        for (S& server : config.RadiusServers) zel::bytes::wipe(server.Secret, sizeof server.Secret);
        return rc;
    });
}

}  // extern "C"
