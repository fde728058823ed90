// Security capabilities, fabric binding and auto-save, and the switch texts of the security
// enumerations and secrets.
#include <cstring>

#include "client/zel_admin.h"
#include "client/zel_query.h"
#include "security/zel_security.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_texttable.h"
#include "zel/convert.h"

namespace {

using zel::text::Row;

constexpr auto kSecurityTypes = zel::text::table<ZEL_SECURITY_TYPE_T>(
    ZEL_ST_UNKNOWN, ZEL_ST_OTHER, "Other",
    {Row<ZEL_SECURITY_TYPE_T>{"Port", ZEL_ST_PORT}, {"ISL", ZEL_ST_ISL}, {"MS", ZEL_ST_MS}});
constexpr auto kAuthenticationModes = zel::text::table<ZEL_AUTHENTICATION_MODE_T>(
    ZEL_AM_UNKNOWN, ZEL_AM_OTHER, "Other",
    {Row<ZEL_AUTHENTICATION_MODE_T>{"None", ZEL_AM_NONE}, {"Chap", ZEL_AM_CHAP}});
constexpr auto kHashAlgorithms = zel::text::table<ZEL_HASH_ALGORITHM_T>(
    ZEL_HA_UNKNOWN, ZEL_HA_OTHER, "Other",
    {Row<ZEL_HASH_ALGORITHM_T>{"None", ZEL_HA_NONE}, {"SHA-1", ZEL_HA_SHA1}, {"MD5", ZEL_HA_MD5}});

constexpr std::size_t kSha1Bytes = sizeof(ZEL_SHA1_SECRET_T);
constexpr std::size_t kMd5Bytes = sizeof(ZEL_MD5_SECRET_T);

// A NULL dest is given back untouched, as by the library's other converters.
char* copyText(char* dest, const char* text) {
    if (dest == nullptr) return nullptr;
    std::strcpy(dest, text);
    return dest;
}

ZEL_RESULT_T readConfig(ZEL_CONNECTION_T* connection, bool defaults, ZEL_SECURITY_CONFIG_T& config) {
    char value[sizeof(ZEL_SML_STR)];
    ZEL_TRY(zel_smlGetAttribute(
        connection, defaults ? "Default.Security.FabricBinding" : "Config.Security.FabricBinding", value));
    config.FabricBindingEnabled = zel_smlCnvToZELBoolean(value);
    ZEL_TRY(zel_smlGetAttribute(connection,
                                defaults ? "Default.Security.AutoSave" : "Config.Security.AutoSave", value));
    config.AutoSaveEnabled = zel_smlCnvToZELBoolean(value);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T writeConfig(ZEL_CONNECTION_T* connection, const ZEL_SECURITY_CONFIG_T& config) {
    zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, 2));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const zel::Command binding =
        zel::key("Config.Security.FabricBinding.%s", zel_smlCnvFromZELBoolean(config.FabricBindingEnabled));
    const zel::Command autoSave =
        zel::key("Config.Security.AutoSave.%s", zel_smlCnvFromZELBoolean(config.AutoSaveEnabled));
    ZEL_TRY(zel_smlMgAddCommand(group.get(), binding.text.c_str()));
    ZEL_TRY(zel_smlMgAddCommand(group.get(), autoSave.text.c_str()));
    return zel_mgmtConfigTransactionGroup(connection, group.get(), ZEL_MGMT_SWITCH_DB,
                                          zel::security::kTimeoutMs);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_secGetCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_CAPS_T* pCapabilities) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCapabilities, "pCapabilities"));
        const ZEL_BOOLEAN_T security =
            zel_connCheckFeature(hSwitch, ZEL_SF_SECURITY) == ZEL_SUCCESS ? ZEL_TRUE : ZEL_FALSE;
        pCapabilities->SecuritySetSupported = security;
        pCapabilities->FabricBindingSupported = security;
        pCapabilities->PortBindingSupported =
            zel_connCheckFeature(hSwitch, ZEL_SF_PORT_BINDING) == ZEL_SUCCESS ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_secGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                      ZEL_SECURITY_CONFIG_T* pConfig) {
    using zel::security::Needs;
    return zel::security::securityCall(__func__, hSwitch, Needs::kSecurity, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        return readConfig(hSwitch, defaults != ZEL_FALSE, *pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_secSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SECURITY_CONFIG_T config) {
    using zel::security::Needs;
    return zel::security::securityCall(__func__, hSwitch, Needs::kSecurity,
                                       [&](zel::Call&) { return writeConfig(hSwitch, config); });
}

ZEL_API char* zel_smlCnvFromZELSecurityType(char* dest, ZEL_SECURITY_TYPE_T sectype) {
    return copyText(dest, zel::text::write(kSecurityTypes, sectype));
}

ZEL_API ZEL_SECURITY_TYPE_T zel_smlCnvToZELSecurityType(char* sectype) {
    return zel::text::read(kSecurityTypes, sectype);
}

ZEL_API char* zel_smlCnvFromZELAuthentMode(char* dest, ZEL_AUTHENTICATION_MODE_T authMode) {
    return copyText(dest, zel::text::write(kAuthenticationModes, authMode));
}

ZEL_API ZEL_AUTHENTICATION_MODE_T zel_smlCnvToZELAuthentMode(char* authMode) {
    return zel::text::read(kAuthenticationModes, authMode);
}

ZEL_API char* zel_smlCnvFromZELHash(char* dest, ZEL_HASH_ALGORITHM_T hashAlgorithm) {
    return copyText(dest, zel::text::write(kHashAlgorithms, hashAlgorithm));
}

ZEL_API ZEL_HASH_ALGORITHM_T zel_smlCnvToZELHash(char* hashAlgorithm) {
    return zel::text::read(kHashAlgorithms, hashAlgorithm);
}

ZEL_API char* zel_smlCnvFromZELSecret(char* dest, ZEL_HASH_ALGORITHM_T hashAlgorithm,
                                      ZEL_AUTHENTICATION_SECRET_T secret) {
    if (dest == nullptr) return nullptr;
    switch (hashAlgorithm) {
        case ZEL_HA_SHA1:
            zel_ByteToStr(dest, secret.SHA1, kSha1Bytes);
            return dest;
        case ZEL_HA_MD5:
            zel_ByteToStr(dest, secret.MD5, kMd5Bytes);
            return dest;
        case ZEL_HA_NONE:
            return copyText(dest, "0");
        default:
            return copyText(dest, "Other");
    }
}

ZEL_API void zel_smlCnvToZELSecret(ZEL_HASH_ALGORITHM_T hashAlgorithm, char* ssecret,
                                   ZEL_AUTHENTICATION_SECRET_T* pSecret) {
    if (pSecret == nullptr) return;
    std::memset(pSecret, 0, sizeof *pSecret);
    if (ssecret == nullptr || (hashAlgorithm != ZEL_HA_SHA1 && hashAlgorithm != ZEL_HA_MD5)) return;
    // Whatever the algorithm, the union holds 20 bytes: digits beyond them are not read.
    const std::size_t digits = strnlen(ssecret, 2 * kSha1Bytes);
    zel_StrToByte(pSecret->SHA1, ssecret, static_cast<int>(digits));
}

}  // extern "C"
