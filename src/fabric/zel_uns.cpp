// The name server's records: of a list of port IDs in one batched query, and of a switch, a domain or
// the whole fabric through the port IDs each domain registered.
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"
#include "zel/library.h"
#include "zel/nameserver.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverEntryList(ZEL_CONNECTION_T* pConnection, size_t portIdCount,
                                                         const ZEL_FCADDR_T* portIds, int* recordCount,
                                                         ZEL_UNS_RECORD_T** records);
ZEL_API ZEL_RESULT_T zel_smlGetDomainNameserverData(ZEL_CONNECTION_T* pConnection, ZEL_DOMAINID_T domain,
                                                    int16_t area, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records);
ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverData(ZEL_CONNECTION_T* pConnection, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records);
ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverData2(ZEL_CONNECTION_T* pConnection, int* recordCount,
                                                     ZEL_UNS_RECORD_T** records);
ZEL_EXTERN_C_END

namespace {

using zel::Answer;
using zel::copyText;
using zel::key;
using zel::Query;
using zel::trace::error;

using PortId = std::array<unsigned char, sizeof(ZEL_FCADDR_T)>;
using Records = std::vector<ZEL_UNS_RECORD_T>;

// From this revision on the connected switch answers for every domain of the fabric.
constexpr unsigned int kFabricWideRevision = 0x0103FFFF;
constexpr int kWholeDomain = -1;
constexpr int kMaxArea = 255;
constexpr const char* kUnknown = "Unknown";
constexpr std::size_t kPortIdDigits = 6;
constexpr int kFc4Digits = 2 * sizeof(ZEL_FC4BITMAP_T);

struct Freed {
    void operator()(void* list) const { zel_libFreeMemory(list); }
};

// The fabric's switch list, freed with its holder.
struct Switches {
    int count = 0;
    std::unique_ptr<ZEL_FCS_SWITCH_T, Freed> list;

    ZEL_RESULT_T read(ZEL_CONNECTION_T* connection) {
        ZEL_FCS_SWITCH_T* raw = nullptr;
        const ZEL_RESULT_T rc = zel_smlGetSwitchList(connection, &count, &raw);
        list.reset(raw);
        return rc;
    }
    const ZEL_FCS_SWITCH_T* byDomain(int domain) const {
        for (int i = 0; i < count; ++i) {
            if (list.get()[i].DomainID == domain) return &list.get()[i];
        }
        return nullptr;
    }
};

// The port IDs registered in a domain, from its paged entry list (getNameserverEntriesForDomain), at
// most most::kDevices of them with the `before` that other domains gave.
ZEL_RESULT_T domainPortIds(ZEL_CONNECTION_T* connection, int domain, std::size_t before,
                           std::vector<PortId>& ids) {
    const std::string first = key("Oper.NameServerAll.%d.NsEntryList.0", domain).text;
    const zel::PagedList list{
        .first = first,
        .most = zel::most::kDevices,
        .before = before,
        .end = zel::PageEnd::kNoTrailingComma,
        .take =
            [&ids](zel::Page& page) {
                for (std::string_view item : page.items) {
                    PortId id{};
                    if (!zel::fabric::oneFcAddr(std::string(item).c_str(), id.data())) {
                        return ZEL_ERR_INVALID_RESPONSE;
                    }
                    ids.push_back(id);
                }
                return ZEL_SUCCESS;
            },
        .next = [&first](const zel::Page& page) -> std::optional<std::string> {
            const std::string_view last = page.cursor();
            if (last.size() < kPortIdDigits) return std::nullopt;
            return first + "." + std::string(last.substr(0, kPortIdDigits));
        },
    };
    return zel::readPages(connection, list);
}

// What one port ID's answers make: its record, or nothing when the switch could not decode its entry.
struct Entry {
    ZEL_UNS_RECORD_T record{};
    bool kept = true;
    bool portUnknown = false;
};

// A reader of one of the ten keys: `use` runs on a value of a kept entry; 4133 drops the entry; any
// other refusal fails the list, traced with the key's place.
template <typename Use>
zel::Reader field(Entry& entry, int place, Use use) {
    return [&entry, place, use](const Answer& answer) {
        if (!entry.kept) return ZEL_SUCCESS;
        const ZEL_RESULT_T rc = answer.result();
        if (rc == ZEL_SMLERR_NS_DECODE_ERROR) {
            entry.kept = false;
            return ZEL_SUCCESS;
        }
        if (rc != ZEL_SUCCESS) {
            error(rc, "zel_smlGetFabricNameserverEntryList", "Failed parsing (%d)", place);
            return rc;
        }
        return use(answer.text());
    };
}

zel::Reader wwnField(Entry& entry, int place, unsigned char* wwn) {
    return field(entry, place, [wwn](const char* value) {
        return zel::fabric::oneWwn(value, wwn) ? ZEL_SUCCESS : ZEL_ERR_INVALID_RESPONSE;
    });
}

zel::Reader nameField(Entry& entry, int place, char* name) {
    return field(entry, place, [name](const char* value) {
        copyText(name, sizeof(ZEL_STRING_T), std::strcmp(value, kUnknown) == 0 ? "" : value);
        return ZEL_SUCCESS;
    });
}

// The ten keys of one port ID.
void askEntry(Query& query, const PortId& id, Entry& entry) {
    ZEL_UNS_RECORD_T& record = entry.record;
    const int domain = id[0];
    char pid[kPortIdDigits + 1];
    std::snprintf(pid, sizeof pid, "%02x%02x%02x", id[0], id[1], id[2]);
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.PortNumber", domain, pid),
                 field(entry, 1, [&entry](const char* value) {
                     if (std::strcmp(value, kUnknown) == 0) {
                         entry.portUnknown = true;
                         return ZEL_SUCCESS;
                     }
                     const std::optional<int32_t> port = zel::fabric::decimal(value);
                     if (!port) return ZEL_ERR_INVALID_RESPONSE;
                     entry.record.SwitchPort = *port;
                     return ZEL_SUCCESS;
                 }));
    // Only a port number the switch does not know is derived from the fabric port's name.
    query.answer(
        key("Oper.NameServerAll.%d.Entry.%s.FabricPortName", domain, pid), [&entry](const Answer& answer) {
            if (!entry.kept || !entry.portUnknown) return ZEL_SUCCESS;
            return field(entry, 2, [&entry](const char* value) {
                ZEL_WWN_T fabricPort{};
                if (!zel::fabric::oneWwn(value, fabricPort)) return ZEL_ERR_INVALID_RESPONSE;
                ZEL_WWN_T node{};
                int port = -1;
                entry.record.SwitchPort =
                    zel_libCalcNodeNameFromPortName(fabricPort, &node, &port) == ZEL_SUCCESS ? port : -1;
                return ZEL_SUCCESS;
            })(answer);
        });
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.PortWwn", domain, pid),
                 wwnField(entry, 3, record.PortName));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.NodeWwn", domain, pid),
                 wwnField(entry, 4, record.NodeName));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.COSList", domain, pid),
                 field(entry, 5, [&record](const char* value) {
                     record.ClassOfService = zel_smlCnvToZELClassOfService(value);
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.NodeIPAddress", domain, pid),
                 field(entry, 6, [&record](const char* value) {
                     zel_smlCnvToIPString(record.IPAddress, sizeof record.IPAddress, value);
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.FC4TypeBitMap", domain, pid),
                 field(entry, 7, [&record](const char* value) {
                     // Exactly one hexadecimal pair per byte.
                     if (std::strlen(value) != kFc4Digits) return ZEL_ERR_INVALID_RESPONSE;
                     for (int i = 0; i < kFc4Digits; ++i) {
                         if (!zel::numbers::isHexDigit(value[i])) return ZEL_ERR_INVALID_RESPONSE;
                     }
                     zel_StrToByte(record.Fc4Types, value, kFc4Digits);
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.SymPortName", domain, pid),
                 nameField(entry, 8, record.SymbolicPortName));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.SymNodeName", domain, pid),
                 nameField(entry, 9, record.SymbolicNodeName));
    query.answer(key("Oper.NameServerAll.%d.Entry.%s.PortType", domain, pid),
                 field(entry, 10, [&record](const char* value) {
                     record.PortType = zel_smlCnvToZELPortType(value);
                     return ZEL_SUCCESS;
                 }));
}

ZEL_RESULT_T entryRecords(ZEL_CONNECTION_T* connection, const std::vector<PortId>& ids, Records& records) {
    static constexpr const char* kName = "zel_smlGetFabricNameserverEntryList";
    if (ids.empty()) return ZEL_SUCCESS;
    std::vector<Entry> entries;
    try {
        entries.resize(ids.size());
    } catch (const std::bad_alloc&) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "Malloc failed: portIdCount %i, size %ld",
              static_cast<int>(ids.size()), static_cast<long>(ids.size() * sizeof(ZEL_UNS_RECORD_T)));
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    Query query{connection};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::memcpy(entries[i].record.PortId, ids[i].data(), ids[i].size());
        askEntry(query, ids[i], entries[i]);
    }
    if (const ZEL_RESULT_T rc = query.exchange(); rc != ZEL_SUCCESS) {
        static constexpr const char* kSteps[] = {"Failed creating message group",
                                                 "Failed adding cmd to message group",
                                                 "Failed exchanging message group"};
        error(rc, kName, "%s", kSteps[static_cast<int>(query.failedStep())]);
        return rc;
    }
    Switches switches;
    if (const ZEL_RESULT_T rc = switches.read(connection); rc != ZEL_SUCCESS) {
        error(rc, kName, "Failed getting switch list");
        return rc;
    }
    for (Entry& entry : entries) {
        const ZEL_FCS_SWITCH_T* sw = switches.byDomain(entry.record.PortId[0]);
        if (sw == nullptr) {
            entry.kept = false;
        } else {
            std::memcpy(entry.record.SwitchName, sw->Name, sizeof sw->Name);
        }
    }
    // The exchange brings an answer for every key, ten per port ID.
    ZEL_TRY(query.readAll());
    int kept = 0;
    for (const Entry& entry : entries) kept += entry.kept ? 1 : 0;
    try {
        records.reserve(records.size() + static_cast<std::size_t>(kept));
    } catch (const std::bad_alloc&) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, kName, "realloc failed: rIdx %i, size %ld", kept,
              static_cast<long>(static_cast<std::size_t>(kept) * sizeof(ZEL_UNS_RECORD_T)));
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    for (const Entry& entry : entries) {
        if (entry.kept) records.push_back(entry.record);
    }
    return ZEL_SUCCESS;
}

// Hands out the records, or on failure traces it and hands out nothing.
ZEL_RESULT_T finish(ZEL_RESULT_T rc, const Records& records, int* count, ZEL_UNS_RECORD_T** list,
                    const char* functionName) {
    *count = 0;
    *list = nullptr;
    if (rc == ZEL_SUCCESS) return zel::handOut(records, list, count);
    error(rc, functionName, "Call failed, forcing record count to 0.");
    return rc;
}

ZEL_RESULT_T domainRecords(ZEL_CONNECTION_T* connection, ZEL_DOMAINID_T domain, int area, Records& records) {
    Switches switches;
    ZEL_TRY(switches.read(connection));
    if (switches.byDomain(domain) == nullptr) return ZEL_SUCCESS;
    std::vector<PortId> ids;
    ZEL_TRY(domainPortIds(connection, domain, 0, ids));
    if (area != kWholeDomain) std::erase_if(ids, [area](const PortId& id) { return id[1] != area; });
    return entryRecords(connection, ids, records);
}

ZEL_RESULT_T fabricRecords(ZEL_CONNECTION_T* connection, Records& records) {
    static constexpr const char* kName = "zel_smlGetFabricNameserverData2";
    Switches switches;
    if (const ZEL_RESULT_T rc = switches.read(connection); rc != ZEL_SUCCESS) {
        error(rc, kName, "Failed getting switch list.");
        return rc;
    }
    for (int i = 0; i < switches.count; ++i) {
        // The fabric's devices together are bounded as one domain's are: a domain's list that goes past
        // the records already held would make the fabric's hold more.
        std::vector<PortId> ids;
        if (const ZEL_RESULT_T rc =
                domainPortIds(connection, switches.list.get()[i].DomainID, records.size(), ids);
            rc != ZEL_SUCCESS) {
            error(rc, kName, "Failed getting domain NS entries.");
            return rc;
        }
        if (const ZEL_RESULT_T rc = entryRecords(connection, ids, records); rc != ZEL_SUCCESS) {
            error(rc, kName, "Failed getting fabric NS entry list.");
            return rc;
        }
    }
    return ZEL_SUCCESS;
}

// Older firmware answers only for its own domain: each switch is asked in turn.
ZEL_RESULT_T fabricRecordsBySwitch(ZEL_CONNECTION_T* connection, Records& records) {
    Switches switches;
    ZEL_TRY(switches.read(connection));
    ZEL_WWN_T own{};
    ZEL_TRY(zel_connGetWWN(connection, &own));
    for (int i = 0; i < switches.count; ++i) {
        const ZEL_FCS_SWITCH_T& sw = switches.list.get()[i];
        const ZEL_RESULT_T rc = zel::fabric::onSwitch(connection, sw.Name, [&](ZEL_CONNECTION_T* target) {
            int count = 0;
            ZEL_UNS_RECORD_T* list = nullptr;
            ZEL_TRY(zel_unsGetDomainNameserverData(target, sw.DomainID, kWholeDomain, &count, &list));
            const std::unique_ptr<ZEL_UNS_RECORD_T, Freed> held(list);
            if (static_cast<std::size_t>(count) > zel::most::kDevices - records.size()) {
                error(ZEL_ERR_INVALID_RESPONSE, "zel_smlGetFabricNameserverData",
                      "More than %zu devices in the fabric, and the list goes on at domain %d",
                      zel::most::kDevices, static_cast<int>(sw.DomainID));
                return ZEL_ERR_INVALID_RESPONSE;
            }
            records.insert(records.end(), list, list + count);
            return ZEL_SUCCESS;
        });
        if (rc != ZEL_SUCCESS) return rc;
    }
    return ZEL_SUCCESS;
}

template <typename Worker>
ZEL_RESULT_T collect(const char* functionName, int* count, ZEL_UNS_RECORD_T** list, Worker&& worker) {
    Records records;
    const ZEL_RESULT_T rc = zel::guarded([&] { return worker(records); });
    return finish(rc, records, count, list, functionName);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_unsGetSwitchNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                                    ZEL_UNS_RECORD_T** ppRecords) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(pRecordCount, "pRecordCount"));
        ZEL_TRY(call.notNull(ppRecords, "ppRecords"));
        *pRecordCount = 0;
        *ppRecords = nullptr;
        return zel_unsGetDomainNameserverData(hSwitch, zel_connGetDomainID(hSwitch), kWholeDomain,
                                              pRecordCount, ppRecords);
    });
}

ZEL_API ZEL_RESULT_T zel_unsGetFabricNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                                    ZEL_UNS_RECORD_T** ppRecords) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(pRecordCount, "pRecordCount"));
        ZEL_TRY(call.notNull(ppRecords, "ppRecords"));
        *pRecordCount = 0;
        *ppRecords = nullptr;
        if (zel_connGetRevision(hSwitch) > kFabricWideRevision) {
            return zel_smlGetFabricNameserverData2(hSwitch, pRecordCount, ppRecords);
        }
        return zel_smlGetFabricNameserverData(hSwitch, pRecordCount, ppRecords);
    });
}

ZEL_API ZEL_RESULT_T zel_unsGetDomainNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DOMAINID_T domain,
                                                    int16_t area, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(recordCount, "recordCount"));
        ZEL_TRY(call.notNull(records, "records"));
        ZEL_TRY(call.value(area >= kWholeDomain && area <= kMaxArea, "invalid area"));
        return zel_smlGetDomainNameserverData(hSwitch, domain, area, recordCount, records);
    });
}

ZEL_API ZEL_RESULT_T zel_unsGetFabricNameserverEntryList(ZEL_SWITCH_HANDLE_T hSwitch, size_t portIdCount,
                                                         const ZEL_FCADDR_T* portIds, int* recordCount,
                                                         ZEL_UNS_RECORD_T** records) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notNull(recordCount, "recordCount"));
        ZEL_TRY(call.notNull(records, "records"));
        if (portIdCount > 0 && portIds == nullptr) {
            zel::trace::line(ZEL_TRACE_WARNINGS, call.name(),
                             "ZEL_ERR_INVALID_PARAMETER: portIds NULL when portIdCount > 0");
            return ZEL_ERR_INVALID_PARAMETER;
        }
        return zel_smlGetFabricNameserverEntryList(hSwitch, portIdCount, portIds, recordCount, records);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverEntryList(ZEL_CONNECTION_T* pConnection, size_t portIdCount,
                                                         const ZEL_FCADDR_T* portIds, int* recordCount,
                                                         ZEL_UNS_RECORD_T** records) {
    return collect(__func__, recordCount, records, [&](Records& found) {
        std::vector<PortId> ids(portIdCount);
        for (std::size_t i = 0; i < portIdCount; ++i)
            std::memcpy(ids[i].data(), portIds[i], sizeof(ZEL_FCADDR_T));
        return entryRecords(pConnection, ids, found);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetDomainNameserverData(ZEL_CONNECTION_T* pConnection, ZEL_DOMAINID_T domain,
                                                    int16_t area, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records) {
    return collect(__func__, recordCount, records,
                   [&](Records& found) { return domainRecords(pConnection, domain, area, found); });
}

ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverData2(ZEL_CONNECTION_T* pConnection, int* recordCount,
                                                     ZEL_UNS_RECORD_T** records) {
    static constexpr const char* kName = "zel_smlGetFabricNameserverData2";
    return zel::entry(kName, pConnection, [&](zel::Call&) {
        return collect(kName, recordCount, records,
                       [&](Records& found) { return fabricRecords(pConnection, found); });
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetFabricNameserverData(ZEL_CONNECTION_T* pConnection, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records) {
    return collect(__func__, recordCount, records,
                   [&](Records& found) { return fabricRecordsBySwitch(pConnection, found); });
}

}  // extern "C"
