// The fabric's switch list and name, read from the switch's routing database: every domain that has a
// link state record and can be reached is one switch.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"
#include "zel/fabric.h"
#include "zel/library.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::trace::error;
using zel::trace::line;

constexpr int kMaxDomains = 255;
constexpr const char* kUnreachableHops = "255";

ZEL_RESULT_T fail(ZEL_RESULT_T rc, const char* text) {
    error(rc, "zel_smlGetSwitchList", "%s", text);
    return rc;
}

// The four details of one domain's switch; only its WWN is required.
void readDetails(Query& query, int domain, ZEL_FCS_SWITCH_T& entry) {
    query.answer(key("Oper.Fabric.Entry.%d.WWN", domain), [&entry](const Answer& answer) {
        ZEL_TRY(answer.result());
        // An error number that maps to success brings no value, and so no WWN.
        return answer.smlError == 0 && zel::fabric::oneWwn(answer.value, entry.Name)
                   ? ZEL_SUCCESS
                   : fail(ZEL_ERR_INVALID_RESPONSE, "fetching switch WWNN");
    });
    query.answer(key("Oper.Fabric.Entry.%d.NodeID", domain), [&entry](const Answer& answer) {
        if (answer.smlError != 0) {
            line(ZEL_TRACE_INFO, "zel_smlGetSwitchList", "Ignoring lack of management ID");
            return ZEL_SUCCESS;
        }
        ZEL_FCADDR_T node{};
        if (!zel::fabric::oneFcAddr(answer.value, node))
            return fail(ZEL_ERR_INVALID_RESPONSE, "fetching NodeID");
        entry.ManagementID[0] = node[2];  // a domain controller FFFCdd is managed at dd 00 00
        return ZEL_SUCCESS;
    });
    query.answer(key("Oper.Fabric.Entry.%d.SymNodeName", domain), [&entry](const Answer& answer) {
        if (answer.smlError != 0) {
            line(ZEL_TRACE_INFO, "zel_smlGetSwitchList", "Ignoring lack of Logical Name");
        } else {
            std::snprintf(entry.LogicalName, sizeof entry.LogicalName, "%s", answer.value);
        }
        return ZEL_SUCCESS;
    });
    query.answer(key("Oper.Fabric.Entry.%d.NodeIPAddress", domain), [&entry](const Answer& answer) {
        if (answer.smlError != 0) {
            line(ZEL_TRACE_INFO, "zel_smlGetSwitchList", "Ignoring lack of IP address");
        } else {
            zel_smlCnvToIPString(entry.MgmtAddress, sizeof entry.MgmtAddress, answer.value);
        }
        return ZEL_SUCCESS;
    });
}

ZEL_RESULT_T switchList(ZEL_CONNECTION_T* pConnection, int* pSwitchCount, ZEL_FCS_SWITCH_T** pSwitchList) {
    ZEL_WWN_T principal{};
    uint16_t domains[kMaxDomains] = {};
    int16_t count = 0;
    {
        Query query{pConnection};
        query.read(key("Oper.Switch.WhoIsPrincipal"), [&](const Answer& answer) {
            return zel::fabric::oneWwn(answer.value, principal)
                       ? ZEL_SUCCESS
                       : fail(ZEL_ERR_INVALID_RESPONSE, "Failed to parse principal switch response!");
        });
        query.read(key("Oper.Eport.LsdbRecordList.255"), [&](const Answer& answer) {
            const int found = zel_strToPortArray(domains, kMaxDomains, answer.value);
            if (found < 1) return fail(ZEL_ERR_INVALID_RESPONSE, "Failed to parse domain list!");
            count = static_cast<int16_t>(found < kMaxDomains ? found : kMaxDomains);
            return ZEL_SUCCESS;
        });
        // Both answers are verified before either is parsed.
        ZEL_TRY(query.exchange());
        ZEL_TRY(query.verify());
        ZEL_TRY(query.readAll());
    }
    if (const ZEL_RESULT_T rc = cullStaleDomainRecords(pConnection, &count, domains); rc != ZEL_SUCCESS) {
        return fail(rc, "Failed to cull domain records!");
    }
    // Built whole before anything is handed out: a failure leaves the caller nothing to free.
    std::vector<ZEL_FCS_SWITCH_T> list(static_cast<std::size_t>(count));
    Query details{pConnection};
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].DomainID = static_cast<ZEL_DOMAINID_T>(domains[i]);
        std::memcpy(list[i].FabricName, principal, sizeof principal);
        readDetails(details, domains[i], list[i]);
    }
    if (const ZEL_RESULT_T rc = details.exchange(); rc != ZEL_SUCCESS) {
        error(rc, "zel_smlGetSwitchList", "Failed to get detailed data from switch");
        return rc;
    }
    ZEL_TRY(details.readAll());
    return zel::handOut(list, pSwitchList, pSwitchCount);
}

ZEL_RESULT_T cull(ZEL_CONNECTION_T* hSwitch, int16_t* domainsCount, uint16_t* domains) {
    // Each domain's hop count, kept until all are in: the domains are judged from the last.
    struct HopCount {
        std::string value;
        int smlError = 0;
    };
    std::vector<HopCount> hops(static_cast<std::size_t>(*domainsCount));
    Query query{hSwitch};
    for (std::size_t i = 0; i < hops.size(); ++i) {
        query.answer(key("Oper.Eport.LsdbRecord.%d.Hops", domains[i]),
                     [&hop = hops[i]](const Answer& answer) {
                         hop = HopCount{answer.value, answer.smlError};
                         return ZEL_SUCCESS;
                     });
    }
    ZEL_TRY(query.run());
    // Backwards, so that a removal moves only the entries already judged.
    for (int i = *domainsCount - 1; i >= 0; --i) {
        const HopCount& hop = hops[static_cast<std::size_t>(i)];
        const ZEL_RESULT_T rc = zel_smlCnvToZELError(hop.smlError);
        const bool stale =
            rc == ZEL_SMLERR_EP_EMPTY_LSDB_RECORD || (hop.smlError == 0 && hop.value == kUnreachableHops);
        if (!stale) {
            // An error number that maps to success brings no hop count: the domain stays, and so does
            // the walk.
            ZEL_TRY(rc);
            continue;
        }
        std::memmove(&domains[i], &domains[i + 1],
                     sizeof(uint16_t) * static_cast<std::size_t>(*domainsCount - i - 1));
        --*domainsCount;
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcsGetFabricName(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_WWN_T* pName) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pName, "pName"));
        std::memset(*pName, 0, sizeof(ZEL_WWN_T));
        return zel_smlGetFabricName(hSwitch, pName);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetFabricName(ZEL_CONNECTION_T* pConnection, ZEL_WWN_T* pName) {
    char value[1397];
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Switch.WhoIsPrincipal", value));
    if (std::strlen(value) != 2 * sizeof(ZEL_WWN_T)) return ZEL_ERR_FAILED;
    zel_StrToByte(*pName, value, 2 * sizeof(ZEL_WWN_T));
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_fcsGetSwitchList(ZEL_SWITCH_HANDLE_T hSwitch, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** ppSwitchList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pSwitchCount, "pSwitchCount"));
        ZEL_TRY(call.notNull(ppSwitchList, "ppSwitchList"));
        *pSwitchCount = 0;
        *ppSwitchList = nullptr;
        return zel_smlGetSwitchList(hSwitch, pSwitchCount, ppSwitchList);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetSwitchList(ZEL_CONNECTION_T* pConnection, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** pSwitchList) {
    *pSwitchCount = 0;
    *pSwitchList = nullptr;
    // An exported worker, also called from other components: no exception may leave it.
    return zel::guarded([&] { return switchList(pConnection, pSwitchCount, pSwitchList); });
}

ZEL_API ZEL_RESULT_T cullStaleDomainRecords(ZEL_CONNECTION_T* hSwitch, int16_t* domainsCount,
                                            uint16_t* domains) {
    if (*domainsCount == 0) return ZEL_SUCCESS;
    return zel::guarded([&] { return cull(hSwitch, domainsCount, domains); });
}

}  // extern "C"
