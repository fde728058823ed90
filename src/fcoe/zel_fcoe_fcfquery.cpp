// Reading the switch's FCoE forwarders: their FC-MAPs, and per FCF its attributes, VLANs and ENode MACs.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "client/zel_pager.h"
#include "fcoe/zel_fcoe.h"
#include "foundation/zel_numbers.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace {

using zel::Answer;
using zel::Call;
using zel::key;
using zel::fcoe::fcmapText;
using zel::fcoe::kTimeoutMs;
using zel::trace::error;

using Value = std::array<char, zel::sml::kMaxCommand + 1>;
constexpr std::size_t kFcMapDigits = 2 * sizeof(ZEL_FCMAP_T);

struct Mac {
    ZEL_MAC_T bytes;
};

// One FCF as read, before it is handed out.
struct Fcf {
    ZEL_FCF_T record{};
    std::vector<uint16_t> vlans;
    std::vector<Mac> macs;
};

ZEL_RESULT_T fail(ZEL_RESULT_T rc, const char* functionName, const char* text) {
    error(rc, functionName, "%s", text);
    return rc;
}

// A 16-bit field of a decimal answer: its low 16 bits.
zel::Reader sixteenBits(int16_t& field, const char* name, const char* functionName) {
    return [&field, name, functionName](const Answer& answer) {
        const std::optional<uint32_t> value = zel::fcoe::unsignedDecimal(answer.value);
        if (!value) {
            const bool digits = zel::numbers::scan(answer.value, 10).length != 0;
            error(ZEL_ERR_INVALID_RESPONSE, functionName, "%s parsing %s \"%s\"",
                  std::strerror(digits ? ERANGE : EINVAL), name, answer.value);
            return ZEL_ERR_INVALID_RESPONSE;
        }
        field = static_cast<int16_t>(*value & 0xFFFFU);
        return ZEL_SUCCESS;
    };
}

zel::Reader flag(int32_t& field) {
    return [&field](const Answer& answer) {
        field = zel_smlCnvToZELBoolean(answer.value);
        return ZEL_SUCCESS;
    };
}

// The ENode MACs, page by page: a page ending in "," has a further one, asked after its last MAC.
ZEL_RESULT_T readMacs(ZEL_CONNECTION_T* connection, const char* functionName, const std::string& fcmap,
                      uint32_t maxMacs, const std::string& firstPage, std::vector<Mac>& macs) {
    // The pager does not say which step failed: a failure after a further page was asked for and before
    // it was taken is that page's query, unless its key repeats the one before, which the pager refuses.
    std::string asked = key("Oper.Fcf.Entry.%s.MACList.%u", fcmap.c_str(), maxMacs).text;
    bool pageQueried = false;
    const zel::PagedList pages{
        .first = asked,
        // The switch holds no more than its own limit on one FCF, the maximum each page's key carries.
        .most = std::min<std::size_t>(maxMacs, zel::most::kEnodeMacs),
        .end = zel::PageEnd::kNoTrailingComma,
        .take = [&](zel::Page& page) -> ZEL_RESULT_T {
            pageQueried = false;
            const std::string text(page.text);
            const int count = zel_strToMACArray(nullptr, 0, text.c_str());
            if (count < 0) {
                error(ZEL_ERR_INVALID_RESPONSE, functionName, "rc=%d parsing MACList \"%s\"", count,
                      text.c_str());
                return ZEL_ERR_INVALID_RESPONSE;
            }
            if (count == 0) {
                page.last = true;
                return ZEL_SUCCESS;
            }
            const std::size_t before = macs.size();
            macs.resize(before + static_cast<std::size_t>(count));
            const int parsed =
                zel_strToMACArray(&macs[before].bytes, static_cast<unsigned int>(count), text.c_str());
            if (parsed != count) {
                macs.resize(before);
                return fail(ZEL_ERR_INVALID_RESPONSE, functionName, "Failed to correctly parse MAC string");
            }
            return ZEL_SUCCESS;
        },
        .next = [&](const zel::Page&) -> std::optional<std::string> {
            std::string next = key("Oper.Fcf.Entry.%s.MACList.%u.%s", fcmap.c_str(), maxMacs,
                                   zel::fcoe::macText(macs.back().bytes).c_str())
                                   .text;
            pageQueried = next != asked;
            asked = next;
            return next;
        },
    };
    const ZEL_RESULT_T rc = zel::readPagesFrom(connection, pages, firstPage);
    if (rc != ZEL_SUCCESS && pageQueried) error(rc, functionName, "Failed getting next MACList");
    return rc;
}

// One FCF's group: the context selection, the attributes, its VLAN list and first MAC page.
ZEL_RESULT_T readFcf(ZEL_CONNECTION_T* connection, const char* functionName, const unsigned char* fcmap,
                     const ZEL_FCOE_LIMITS_T& limits, bool vePorts, Fcf& fcf) {
    if (zel::fcoe::isValidFcMap(fcmap) == 0) {
        return fail(ZEL_ERR_INVALID_VALUE, functionName, "Failed: invalid FC-MAP");
    }
    const std::string map = fcmapText(fcmap);
    ZEL_FCF_ATTRS_T& attrs = fcf.record.Attrs;
    std::string macPage;
    zel::Query query{connection};
    ZEL_TRY(zel::fcoe::setSwitchContextMg(connection, query));
    query.read(key("Oper.Fcf.Entry.%s.EnforceKeepAliveTimer", map.c_str()), flag(attrs.EnforceKeepAliveTOV));
    query.read(key("Oper.Fcf.Entry.%s.KeepAliveTimer", map.c_str()),
               sixteenBits(attrs.KeepAliveTOV, "KeepAliveTOV", functionName));
    query.read(key("Oper.Fcf.Entry.%s.FIPPriority", map.c_str()),
               sixteenBits(attrs.FIPPriority, "FIPPriority", functionName));
    if (vePorts) {
        query.read(key("Oper.Fcf.Entry.%s.VEPortCapable", map.c_str()), flag(attrs.VEPortCapable));
    }
    query.read(key("Oper.Fcf.Entry.%s.VlanList.%u", map.c_str(), limits.MaxVlansAllowed),
               [&](const Answer& answer) {
                   const int count = zel_strToPortArray(nullptr, 0, answer.value);
                   std::optional<std::vector<uint16_t>> list = zel::fcoe::numberList(answer.value);
                   if (!list) {
                       error(ZEL_ERR_INVALID_RESPONSE, functionName, "rc=%d parsing VlanList \"%s\"", count,
                             answer.value);
                       return ZEL_ERR_INVALID_RESPONSE;
                   }
                   fcf.vlans = std::move(*list);
                   return ZEL_SUCCESS;
               });
    query.read(key("Oper.Fcf.Entry.%s.MACList.%u", map.c_str(), limits.MaxMacsPerFcf),
               [&](const Answer& answer) {
                   macPage = answer.value;
                   return ZEL_SUCCESS;
               });
    if (const ZEL_RESULT_T rc = query.exchange(kTimeoutMs); rc != ZEL_SUCCESS) {
        return fail(rc, functionName, "Failed in message exchange");
    }
    if (const ZEL_RESULT_T rc = query.verify(); rc != ZEL_SUCCESS) {
        return fail(rc, functionName, "Failed in verifying responses");
    }
    std::memcpy(fcf.record.FCMap, fcmap, sizeof(ZEL_FCMAP_T));
    ZEL_TRY(query.readAll());
    return readMacs(connection, functionName, map, limits.MaxMacsPerFcf, macPage, fcf.macs);
}

// The records in storage the client frees with zel_fcoeFcfFree.
ZEL_FCF_T* handOut(std::vector<Fcf>& fcfs) {
    auto* records = static_cast<ZEL_FCF_T*>(std::calloc(fcfs.size(), sizeof(ZEL_FCF_T)));
    if (records == nullptr) throw std::bad_alloc();
    for (std::size_t i = 0; i < fcfs.size(); ++i) {
        records[i] = fcfs[i].record;
        records[i].VLANs = nullptr;
        records[i].MACs = nullptr;
        try {
            records[i].VLANs = zel::mallocCopy(fcfs[i].vlans);
            records[i].VLANCount = static_cast<uint32_t>(fcfs[i].vlans.size());
            std::vector<Mac>& macs = fcfs[i].macs;
            Mac* copy = zel::mallocCopy(macs);
            records[i].MACs = reinterpret_cast<ZEL_MAC_T*>(copy);
            records[i].MACCount = static_cast<uint32_t>(macs.size());
        } catch (...) {
            zel_fcoeFcfFree(static_cast<unsigned short>(i + 1), records);
            throw;
        }
    }
    return records;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcoeFcfGetFcMaps(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* fcmapCount,
                                          ZEL_FCMAP_T** fcmaps) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmapCount, "fcmapCount"));
        ZEL_TRY(call.notNull(fcmaps, "fcmaps"));
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        ZEL_TRY(zel::fcoe::setSwitchContext(hSwitch));
        Value value{};
        ZEL_TRY(zel_smlGetAttribute(hSwitch, key("Oper.Fcf.FcfList.%u", limits.MaxFcfsAllowed).text.c_str(),
                                    value.data()));
        struct FcMap {
            ZEL_FCMAP_T bytes;
        };
        std::vector<FcMap> list;
        if (value[0] != '\0') {
            for (const std::string_view item : zel::splitItems(value.data(), zel::EmptyItems::kKept)) {
                if (item.size() != kFcMapDigits) return ZEL_ERR_INVALID_RESPONSE;
                FcMap& map = list.emplace_back();
                zel_StrToByte(map.bytes, std::string(item).c_str(), static_cast<int>(kFcMapDigits));
            }
            // The items leave out the empty one after a trailing ",", which an FC-MAP list must not have.
            if (value[std::strlen(value.data()) - 1] == ',') return ZEL_ERR_INVALID_RESPONSE;
        }
        *fcmaps = reinterpret_cast<ZEL_FCMAP_T*>(zel::mallocCopy(list));
        *fcmapCount = static_cast<unsigned short>(list.size());
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfGetList(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short fcmapCount,
                                        ZEL_FCMAP_T* fcmaps, ZEL_FCF_T** fcfs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        if (fcmapCount == 0) return ZEL_SUCCESS;
        ZEL_TRY(call.notNull(fcfs, "fcfs"));
        ZEL_TRY(call.notNull(fcmaps, "fcmaps"));
        ZEL_FCOE_LIMITS_T limits{};
        if (const ZEL_RESULT_T rc = zel_fcoeGetLimits(hSwitch, &limits); rc != ZEL_SUCCESS) {
            return fail(rc, call.name(), "Failed to get required FCF limits");
        }
        const bool vePorts = zel_connCheckFeature(hSwitch, ZEL_SF_VEPORTS) == ZEL_SUCCESS;
        std::vector<Fcf> list(fcmapCount);
        for (std::size_t i = 0; i < list.size(); ++i) {
            ZEL_TRY(readFcf(hSwitch, call.name(), fcmaps[i], limits, vePorts, list[i]));
        }
        *fcfs = handOut(list);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfGet(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                    ZEL_FCF_T** fcf) {
    return zel::entry(__func__, hSwitch, [&](Call&) {
        // The list call names its arguments: a missing FC-MAP is traced as "fcmaps".
        return zel_fcoeFcfGetList(hSwitch, 1,
                                  reinterpret_cast<ZEL_FCMAP_T*>(const_cast<unsigned char*>(fcmap)), fcf);
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfFree(unsigned short fcfCount, ZEL_FCF_T* fcfs) {
    if (fcfs == nullptr) return ZEL_SUCCESS;
    for (unsigned short i = 0; i < fcfCount; ++i) {
        std::free(fcfs[i].VLANs);
        std::free(fcfs[i].MACs);
    }
    std::free(fcfs);
    return ZEL_SUCCESS;
}

}  // extern "C"
