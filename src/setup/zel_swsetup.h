// The setup component's internal interface: the workers of its public calls and the change of a setup
// database that they share.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>

#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "session/zel_records.h"
#include "sml/zel_smlcnv.h"
#include "zel/setup.h"

struct zel_sml_msggroup_s;

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlGetSetupCapabilities(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_SWITCH_SETUP_CAPS_T* pCaps);
ZEL_API ZEL_RESULT_T zel_smlServicesGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                              ZEL_SERVICES_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlServicesSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_SERVICES_CONFIG_T config);

ZEL_API ZEL_RESULT_T zel_smlSnmpGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                          ZEL_SNMP_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlSnmpSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_SNMP_CONFIG_T config);
// The severity's switch text into dest (at least 10 characters), "Other" outside 0 to 9; returns dest.
ZEL_API char* zel_smlCnvFromZEL_SNMP_TrapSevLevel(char* dest, ZEL_SNMP_TRAPSEVERITY_T level);
// The severity whose text matches exactly; ZEL_STS_OTHER for NULL or any other text.
ZEL_API ZEL_SNMP_TRAPSEVERITY_T zel_smlCnvToZEL_SNMP_TrapSevLevel(const char* level);

ZEL_API ZEL_RESULT_T zel_smlNetworkGetSettings(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                               int ethIndex, ZEL_NETWORK_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlNetworkSetSettings(ZEL_CONNECTION_T* pConnection, int ethIndex,
                                               ZEL_NETWORK_CONFIG_T config);
// The texts of the address modes and security modes: "Other" for a value without one; dest holds at
// least 7 characters. The readers match exactly and give ZEL_IAM_OTHER and ZEL_SM_OTHER otherwise.
ZEL_API char* zel_smlCnvFromZELAddrResMode(char* dest, ZEL_IP_ADDR_MODE_T mode);
ZEL_API char* zel_smlCnvFromZELAddrSecurityMode(char* dest, ZEL_SECURITYMODE_T mode);
ZEL_API ZEL_IP_ADDR_MODE_T zel_smlCnvToZELAddrResMode(const char* mode);
ZEL_API ZEL_SECURITYMODE_T zel_smlCnvToZELSecurityMode(const char* outband);

ZEL_API ZEL_RESULT_T zel_smlNTPGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                         ZEL_NTP_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlNTPSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_NTP_CONFIG_T config);
ZEL_API ZEL_RESULT_T zel_smlTempMonGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                             ZEL_TEMP_MON_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlTempMonSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_TEMP_MON_CONFIG_T config);

ZEL_API ZEL_RESULT_T zel_smlGetOperatingMode(ZEL_CONNECTION_T* pConnection,
                                             ZEL_OPERATING_MODE_T* pOperatingMode);
ZEL_API ZEL_RESULT_T zel_smlSetOperatingMode(ZEL_CONNECTION_T* pConnection,
                                             ZEL_OPERATING_MODE_T operatingMode);

ZEL_API ZEL_RESULT_T zel_smlUserGetList(ZEL_CONNECTION_T* pConnection, int* pUserCount,
                                        ZEL_USER_INFO_T** ppUserList);
ZEL_API ZEL_RESULT_T zel_smlUserAddNew(ZEL_CONNECTION_T* pConnection, const ZEL_NEW_USER_INFO_T* newUser);
ZEL_API ZEL_RESULT_T zel_smlUserRemove(ZEL_CONNECTION_T* pConnection, const char* name);
ZEL_API ZEL_RESULT_T zel_smlUserChangePW(ZEL_CONNECTION_T* pConnection, const char* name,
                                         const char* oldPassword, const char* newPassword);
ZEL_API ZEL_RESULT_T zel_smlUserChangeExpiration(ZEL_CONNECTION_T* pConnection, const char* name,
                                                 int daysToExpire);
ZEL_API ZEL_RESULT_T zel_smlUserChangeAdminAccess(ZEL_CONNECTION_T* pConnection, const char* name,
                                                  ZEL_BOOLEAN_T adminAccess);
ZEL_API ZEL_RESULT_T zel_smlCurrUserList(ZEL_CONNECTION_T* pConnection, int* pUserCount,
                                         ZEL_USERNAME_T** ppUserList);

ZEL_API ZEL_RESULT_T zel_smlGetSwitchDate(ZEL_CONNECTION_T* pConnection, long* pDate);
ZEL_API ZEL_RESULT_T zel_smlSetSwitchDate(ZEL_CONNECTION_T* pConnection, long newDate);
ZEL_API ZEL_RESULT_T zel_smlGetSwitchDateTime(ZEL_CONNECTION_T* pConnection, ZEL_DATETIME_T* pDateTime);
ZEL_API ZEL_RESULT_T zel_smlSetSwitchDateTime(ZEL_CONNECTION_T* pConnection, ZEL_DATETIME_T newDateTime);
ZEL_API ZEL_RESULT_T zel_smlGetSwitchTimeZoneID(ZEL_CONNECTION_T* pConnection, ZEL_STRING_T* pTimeZoneID);
ZEL_API ZEL_RESULT_T zel_smlSetSwitchTimeZoneID(ZEL_CONNECTION_T* pConnection, const char* timeZoneID);
ZEL_API ZEL_RESULT_T zel_smlGetTimeZoneIdentifiers(ZEL_CONNECTION_T* pConnection, int* pIdentifierCount,
                                                   ZEL_STRING_T** ppIdentifiers);

ZEL_API ZEL_RESULT_T zel_smlGetRadiusServerConfig(ZEL_CONNECTION_T* pConnection,
                                                  ZEL_RADIUS_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlSetRadiusServerConfig(ZEL_CONNECTION_T* pConnection, ZEL_RADIUS_CONFIG_T config);

ZEL_EXTERN_C_END

namespace zel::setup {

// What a failure late in a change leaves to cancel; the edit is always cancelled when its settings fail.
struct ChangePolicy {
    bool failedSaveCancels = true;         // a save that failed is followed by a cancel of the edit
    bool failedActivationCancels = false;  // so is an activation that failed, although the save stood
};

// Sends the settings of `group` as one change of `db`, each step only after the one before succeeded:
// admin mode, the edit, the settings and their verification, the save, then "Cmd.System.ActSetup" with
// the release of admin mode in one group. A failure cancels the edit as `policy` says and releases
// admin mode (the activation releases it itself); their own results are not reported. An activation
// that lost the link counts as made and cancels nothing: a new address is applied that way. `activated`,
// when given, tells whether the activation was sent, so that a link lost before it is told apart.
ZEL_RESULT_T activateChange(ZEL_CONNECTION_T* connection, ZEL_MGMT_DB_T db, zel_sml_msggroup_s* group,
                            unsigned int timeoutMs, ChangePolicy policy = {}, bool* activated = nullptr);

// An address member (a char array): read from the switch's form into printable text, written in the
// switch's form (zel_smlCnvFromIPString), an unparsable text going out empty.
template <typename P>
constexpr fields::Field<typename P::Record> address() {
    using R = typename P::Record;
    using T = typename P::Type;
    static_assert(std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>, "an address is text");
    struct Ops {
        static ZEL_RESULT_T read(R& record, const char* value, const fields::Facts&) {
            char* field = P::in(record);
            if (zel_smlCnvToIPString(field, sizeof(T), value) == nullptr) field[0] = '\0';
            return ZEL_SUCCESS;
        }
        static ZEL_RESULT_T write(const R& record, std::string& value, const fields::Facts& facts) {
            const char* field = P::in(record);
            if (strnlen(field, sizeof(T)) == sizeof(T)) return ZEL_ERR_STRING_TOO_LARGE;
            char switchForm[sml::kAddressSize] = {};
            value = zel_smlCnvFromIPString(facts.connection, switchForm, field);
            return ZEL_SUCCESS;
        }
        static bool same(const R& left, const R& right) {
            return std::strncmp(P::in(left), P::in(right), sizeof(T)) == 0;
        }
        static void makeAbsent(R& record) { std::memset(P::in(record), 0, sizeof(T)); }
        static bool isAbsent(const R& record) { return P::in(record)[0] == '\0'; }
    };
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

}  // namespace zel::setup
