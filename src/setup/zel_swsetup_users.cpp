// User accounts: the list of accounts and of the users logged in, and the changes, each under admin
// mode. Passwords travel only as MD5-crypt hashes, which are wiped before a call returns.
#include <cstring>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "foundation/zel_bytes.h"
#include "foundation/zel_md5.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_smlcnv.h"
#include "zel_settings.h"

namespace {

using zel::key;
using zel::secret;

constexpr unsigned int kTimeoutMs = 5000;
constexpr std::size_t kMaxName = 15;
constexpr std::size_t kMaxPassword = 20;
constexpr unsigned int kLastShortPasswordRevision = 0x05000000;
constexpr std::size_t kShortPassword = 4;
constexpr std::size_t kLongPassword = 8;
constexpr unsigned int kLastWithoutExpiration = 0x02000000;
constexpr unsigned int kFirstWithAccountChanges = 0x04000000;

// A password's MD5-crypt text with the salt the login uses; wiped when it goes out of scope.
class Hash {
  public:
    explicit Hash(const char* password) {
        const std::string setting = std::string("$1$") + zel::settings::kMd5Salt;
        result_ = zel::md5::crypt(password, setting.c_str(), text_);
    }
    ~Hash() { zel::bytes::wipe(text_, sizeof text_); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // ZEL_SUCCESS, or why there is no hash (ZEL_ERR_MEMORY_ALLOC_ERROR when memory ran out).
    ZEL_RESULT_T result() const { return result_; }
    const char* text() const { return text_; }

  private:
    char text_[ZEL_MD5_COPY_SIZE] = {};
    ZEL_RESULT_T result_ = ZEL_ERR_FAILED;
};

std::size_t minimumPassword(ZEL_CONNECTION_T* connection) {
    return zel_connGetRevision(connection) > kLastShortPasswordRevision ? kLongPassword : kShortPassword;
}

// A name as a middle component of a command: a "." would shift the fields after it ("bob.True" would
// read as the name "bob" with the right "True"), a ";" would start a further command.
ZEL_RESULT_T checkName(const zel::Call& call, const char* name) {
    ZEL_TRY(call.text(name, "name", kMaxName));
    return call.keyComponent(name, "name");
}

ZEL_RESULT_T accountChangesSupported(const zel::Call& call) {
    return call.check(zel_connGetRevision(call.connection()) >= kFirstWithAccountChanges,
                      ZEL_ERR_COMMAND_NOT_SUPPORTED, "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x04000000");
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlUserGetList(ZEL_CONNECTION_T* pConnection, int* pUserCount,
                                        ZEL_USER_INFO_T** ppUserList) {
    std::vector<ZEL_USER_INFO_T> users;
    const zel::Walk accounts{
        .first = "Oper.Switch.FirstPotentialUser",
        .most = zel::most::kAccounts,
        .step =
            [&](const std::string& name, std::string& next) {
                ZEL_USER_INFO_T user{};
                std::strncpy(user.Name, name.c_str(), kMaxName);
                zel::Query query{pConnection};
                query.read(
                    key("Oper.Switch.User.%s.AdminAuthority", name.c_str()), [&](const zel::Answer& answer) {
                        user.AdminAccess = std::strcmp(answer.value, "True") == 0 ? ZEL_TRUE : ZEL_FALSE;
                        return ZEL_SUCCESS;
                    });
                query
                    .read(key("Oper.Switch.User.%s.Expiration", name.c_str()),
                          [&](const zel::Answer& answer) {
                              user.DaysToExpire = zel::numbers::decimal(answer.value);
                              return ZEL_SUCCESS;
                          })
                    .orElse([&] { user.DaysToExpire = 0; });
                query.answer(key("Oper.Switch.NextPotentialUser.%s", name.c_str()), zel::nextCursor(next));
                ZEL_TRY(query.run(kTimeoutMs));
                users.push_back(user);
                return ZEL_SUCCESS;
            },
    };
    ZEL_TRY(zel::walk(pConnection, accounts));
    return zel::handOut(users, ppUserList, pUserCount);
}

ZEL_API ZEL_RESULT_T zel_smlCurrUserList(ZEL_CONNECTION_T* pConnection, int* pUserCount,
                                         ZEL_USERNAME_T** ppUserList) {
    struct Name {
        ZEL_USERNAME_T text;
    };
    std::vector<Name> names;
    const zel::Walk current{
        .first = "Oper.Switch.FirstCurrentUser",
        .most = zel::most::kAccounts,
        .step =
            [&](const std::string& entry, std::string& next) {
                // A user may be listed with an at sign and where the login comes from.
                Name name{};
                const std::string user = entry.substr(0, entry.find('@'));
                std::strncpy(name.text, user.c_str(), kMaxName);
                names.push_back(name);
                return zel::readCursor(pConnection, key("Oper.Switch.NextCurrentUser.%s", entry.c_str()).text,
                                       next);
            },
    };
    ZEL_TRY(zel::walk(pConnection, current));
    static_assert(sizeof(Name) == sizeof(ZEL_USERNAME_T));
    return zel::handOut(names, reinterpret_cast<Name**>(ppUserList), pUserCount);
}

ZEL_API ZEL_RESULT_T zel_smlUserAddNew(ZEL_CONNECTION_T* pConnection, const ZEL_NEW_USER_INFO_T* newUser) {
    const Hash hash(newUser->Password);
    ZEL_TRY(hash.result());
    return zel::withAdmin(pConnection, [&] {
        zel::Query add{pConnection, ZEL_MGT_SMLSET};
        const auto taken = [](const zel::Answer&) { return ZEL_SUCCESS; };
        if (zel_connGetRevision(pConnection) > kLastWithoutExpiration) {
            add.read(key("Cmd.Switch.Expiration.%i", newUser->DaysToExpire), taken);
        }
        add.read(secret("Cmd.Switch.AddUser.%s.%s.%s", newUser->Name,
                        zel_smlCnvFromZELBoolean(newUser->AdminAccess), hash.text()),
                 taken);
        ZEL_TRY(add.exchange(kTimeoutMs));
        return add.verify();
    });
}

ZEL_API ZEL_RESULT_T zel_smlUserRemove(ZEL_CONNECTION_T* pConnection, const char* name) {
    return zel::commandUnderAdmin(pConnection, key("Cmd.Switch.DeleteUser.%s", name).text.c_str());
}

ZEL_API ZEL_RESULT_T zel_smlUserChangePW(ZEL_CONNECTION_T* pConnection, const char* name,
                                         const char* oldPassword, const char* newPassword) {
    const Hash oldHash(oldPassword);
    const Hash newHash(newPassword);
    ZEL_TRY(oldHash.result());
    ZEL_TRY(newHash.result());
    return zel::withAdmin(pConnection, [&] {
        char ignored[sizeof(ZEL_SML_STR)];
        ZEL_TRY(zel::sml::setAttribute(
            pConnection, secret("Cmd.Switch.OldPassword.%s.%s", name, oldHash.text()).text.c_str(), ignored,
            true));
        return zel::sml::setAttribute(
            pConnection, secret("Cmd.Switch.NewPassword.%s.%s", name, newHash.text()).text.c_str(), ignored,
            true);
    });
}

ZEL_API ZEL_RESULT_T zel_smlUserChangeExpiration(ZEL_CONNECTION_T* pConnection, const char* name,
                                                 int daysToExpire) {
    return zel::commandUnderAdmin(pConnection,
                                  key("Cmd.Switch.ExpChange.%s.%i", name, daysToExpire).text.c_str());
}

ZEL_API ZEL_RESULT_T zel_smlUserChangeAdminAccess(ZEL_CONNECTION_T* pConnection, const char* name,
                                                  ZEL_BOOLEAN_T adminAccess) {
    return zel::commandUnderAdmin(
        pConnection,
        key("Cmd.Switch.AuthChange.%s.%s", name, zel_smlCnvFromZELBoolean(adminAccess)).text.c_str());
}

ZEL_API ZEL_RESULT_T zel_swUserGetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pUserCount,
                                       ZEL_USER_INFO_T** ppUserList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pUserCount, "pUserCount"));
        ZEL_TRY(call.notNull(ppUserList, "ppUserList"));
        *pUserCount = 0;
        *ppUserList = nullptr;
        return zel_smlUserGetList(hSwitch, pUserCount, ppUserList);
    });
}

ZEL_API ZEL_RESULT_T zel_swCurrUserList(ZEL_SWITCH_HANDLE_T hSwitch, int* pUserCount,
                                        ZEL_USERNAME_T** ppUserList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pUserCount, "pUserCount"));
        ZEL_TRY(call.notNull(ppUserList, "ppUserList"));
        *pUserCount = 0;
        *ppUserList = nullptr;
        return zel_smlCurrUserList(hSwitch, pUserCount, ppUserList);
    });
}

ZEL_API ZEL_RESULT_T zel_swUserAddNew(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_NEW_USER_INFO_T newUser) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.text(newUser.Name, sizeof newUser.Name, "newUser.Name", kMaxName));
        ZEL_TRY(call.text(newUser.Password, sizeof newUser.Password, "newUser.Password", kMaxPassword));
        ZEL_TRY(call.keyComponent(newUser.Name, "newUser.Name"));
        ZEL_TRY(call.value(std::strlen(newUser.Password) >= minimumPassword(hSwitch), "Password too short"));
        ZEL_TRY(call.value(newUser.DaysToExpire >= 0, "DaysToExpire negative"));
        return zel_smlUserAddNew(hSwitch, &newUser);
    });
}

ZEL_API ZEL_RESULT_T zel_swUserAdd(ZEL_SWITCH_HANDLE_T hSwitch, const char* name, const char* password,
                                   ZEL_BOOLEAN_T adminAccess) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) {
        if (name == nullptr || password == nullptr) return ZEL_ERR_INVALID_PARAMETER;
        if (std::strlen(name) > kMaxName || std::strlen(password) > kMaxPassword)
            return ZEL_ERR_INVALID_VALUE;
        ZEL_NEW_USER_INFO_T user{};
        std::strcpy(user.Name, name);
        std::strcpy(user.Password, password);
        user.AdminAccess = adminAccess;
        const ZEL_RESULT_T rc = zel_swUserAddNew(hSwitch, user);
        zel::bytes::wipe(user.Password, sizeof user.Password);
        return rc;
    });
}

ZEL_API ZEL_RESULT_T zel_swUserRemove(ZEL_SWITCH_HANDLE_T hSwitch, const char* name) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(checkName(call, name));
        return zel_smlUserRemove(hSwitch, name);
    });
}

ZEL_API ZEL_RESULT_T zel_swUserChangePW(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                        const char* oldPassword, const char* newPassword) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(name, "name"));
        ZEL_TRY(call.notNull(oldPassword, "oldPassword"));
        ZEL_TRY(call.notNull(newPassword, "newPassword"));
        ZEL_TRY(call.text(name, "name", kMaxName));
        ZEL_TRY(call.text(oldPassword, "oldPassword", kMaxPassword));
        ZEL_TRY(call.text(newPassword, "newPassword", kMaxPassword));
        ZEL_TRY(call.keyComponent(name, "name"));
        ZEL_TRY(call.value(std::strlen(newPassword) >= minimumPassword(hSwitch), "newPassword too short"));
        return zel_smlUserChangePW(hSwitch, name, oldPassword, newPassword);
    });
}

ZEL_API ZEL_RESULT_T zel_swUserChangeExpiration(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                                int daysToExpire) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(accountChangesSupported(call));
        ZEL_TRY(checkName(call, name));
        ZEL_TRY(call.value(daysToExpire >= 0, "daysToExpire negative"));
        return zel_smlUserChangeExpiration(hSwitch, name, daysToExpire);
    });
}

ZEL_API ZEL_RESULT_T zel_swUserChangeAdminAccess(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                                 ZEL_BOOLEAN_T adminAccess) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(accountChangesSupported(call));
        ZEL_TRY(checkName(call, name));
        return zel_smlUserChangeAdminAccess(hSwitch, name, adminAccess);
    });
}

}  // extern "C"
