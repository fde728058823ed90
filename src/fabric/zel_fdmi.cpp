// The fabric's device management database: HBAs and their ports, listed page by page and then read one
// entry at a time.
#include <cstring>
#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"
#include "zel/fdmi.h"

namespace {

using zel::Answer;
using zel::copyText;
using zel::key;
using zel::Query;
using zel::fabric::hex;

constexpr int kPageSize = 20;
// From this revision on a port reports its host's name.
constexpr unsigned int kHostNameRevision = 0x04010000;
constexpr uint32_t kNotRegistered = 0xFFFFFFFF;
constexpr int kWwnDigits = 2 * sizeof(ZEL_WWN_T);
constexpr int kFc4Digits = 2 * sizeof(ZEL_FC4BITMAP_T);

zel::Reader text(char* field) {
    return [field](const Answer& answer) {
        copyText(field, sizeof(ZEL_STRING_T), answer.value);
        return ZEL_SUCCESS;
    };
}

// A decimal size, or 0xFFFFFFFF when the device registered none.
zel::Reader size(uint32_t& field) {
    return [&field](const Answer& answer) {
        field = answer.value[0] == '\0' ? kNotRegistered : zel::numbers::scan(answer.value, 10).asUInt32();
        return ZEL_SUCCESS;
    };
}

// Checks shared by the four calls, in their order.
ZEL_RESULT_T gates(const zel::Call& call) {
    ZEL_TRY(call.feature(ZEL_SF_FDMI, "ZEL_SF_FDMI"));
    return call.notTransparent();
}

// Reads the details of the entry named `wwn` (which may lie inside the record) into a record holding
// only that name; on any failure, memory running out included, the record is all zero: never half
// filled.
template <typename Entry, typename Ask>
ZEL_RESULT_T readEntry(const unsigned char* wwn, unsigned char (Entry::*name)[8], Entry& entry, Ask ask) {
    ZEL_WWN_T id;
    std::memcpy(id, wwn, sizeof id);
    entry = Entry{};
    std::memcpy(entry.*name, id, sizeof id);
    const ZEL_RESULT_T rc = zel::guarded([&] { return ask(id); });
    if (rc != ZEL_SUCCESS) entry = Entry{};
    return rc;
}

ZEL_RESULT_T askHba(ZEL_CONNECTION_T* connection, const unsigned char* id, ZEL_FDMI_HBA_ENTRY_T& entry) {
    const std::string name = hex(id).text;
    Query query{connection};
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.Manufacturer", name.c_str()), text(entry.Manufacturer));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.SerialNumber", name.c_str()), text(entry.SerialNumber));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.Model", name.c_str()), text(entry.Model));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.ModelDescr", name.c_str()), text(entry.ModelDescription));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.NodeWwn", name.c_str()), [&entry](const Answer& answer) {
        zel_StrToByte(entry.NodeName, answer.value, kWwnDigits);
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.HardwareVer", name.c_str()), text(entry.HardwareVersion));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.DriverVer", name.c_str()), text(entry.DriverVersion));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.OptionROMVer", name.c_str()), text(entry.OptionRomVersion));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.FirmwareVer", name.c_str()), text(entry.FirmwareVersion));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.OSSystemName", name.c_str()), text(entry.OSName));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.MaxCTPayload", name.c_str()), size(entry.MaximumCTPayload));
    query.read(key("Oper.Fdmi.Hba.IdWwn.%s.PortEntries", name.c_str()), [&entry](const Answer& answer) {
        entry.PortCount = zel::numbers::scan(answer.value, 10).asUInt32();
        return ZEL_SUCCESS;
    });
    return query.run();
}

ZEL_RESULT_T askPort(ZEL_CONNECTION_T* connection, const unsigned char* wwn, ZEL_FDMI_PORT_ENTRY_T& entry) {
    const std::string name = hex(wwn).text;
    Query query{connection};
    query.read(key("Oper.Fdmi.Hba.PortWwn.%s.SupportedFC4Bitmap", name.c_str()),
               [&entry](const Answer& answer) {
                   if (answer.value[0] == '\0') {
                       std::memset(entry.Fc4Types, 0xFF, sizeof entry.Fc4Types);
                   } else {
                       zel_StrToByte(entry.Fc4Types, answer.value, kFc4Digits);
                   }
                   return ZEL_SUCCESS;
               });
    query.read(key("Oper.Fdmi.Hba.PortWwn.%s.SupportedSpeed", name.c_str()), [&entry](const Answer& answer) {
        std::size_t at = 0;
        for (std::string_view speed : zel::splitItems(answer.value, zel::EmptyItems::kKept)) {
            if (at == ZEL_FDMI_MAX_SPEEDS) break;
            entry.SupportedSpeeds[at++] = zel_smlCnvToZELLinkSpeed(std::string(speed).c_str());
        }
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Fdmi.Hba.PortWwn.%s.CurrentSpeed", name.c_str()), [&entry](const Answer& answer) {
        entry.CurrentSpeed = zel_smlCnvToZELLinkSpeed(answer.value);
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.Fdmi.Hba.PortWwn.%s.MaxFrameSize", name.c_str()), size(entry.MaximumFrameSize));
    query.read(key("Oper.Fdmi.Hba.PortWwn.%s.OSDeviceName", name.c_str()), text(entry.OSDeviceName));
    if (zel_connGetRevision(connection) > kHostNameRevision) {
        query.read(key("Oper.Fdmi.Hba.PortWwn.%s.HostName", name.c_str()), text(entry.HostName));
    }
    return query.run();
}

// The identifiers of a paged list, 20 a page, each into a fresh record. A refusal of a later page may
// be the switch's way of ending the list; a failed exchange is not.
template <typename Entry, typename Next>
ZEL_RESULT_T identifiers(ZEL_CONNECTION_T* connection, const std::string& first,
                         unsigned char (Entry::*id)[8], Next next, std::vector<Entry>& entries) {
    const zel::PagedList list{
        .first = first,
        .most = zel::most::kDevices,
        .end = zel::PageEnd::kEmptyPage,
        .laterPage = zel::LaterPage::kRefusalEnds,
        .take =
            [&](zel::Page& page) {
                for (std::string_view item : page.items) {
                    Entry& entry = entries.emplace_back();
                    zel_StrToByte(entry.*id, std::string(item).c_str(), kWwnDigits);
                }
                return ZEL_SUCCESS;
            },
        .next = [&](const zel::Page& page) -> std::optional<std::string> {
            return next(std::string(page.cursor()));
        },
    };
    return zel::readPages(connection, list);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fdmiGetHBAEntries(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pEntryCount,
                                           ZEL_FDMI_HBA_ENTRY_T** ppHBAEntries) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(gates(call));
        ZEL_TRY(call.notNull(pEntryCount, "pEntryCount"));
        ZEL_TRY(call.notNull(ppHBAEntries, "ppHBAEntries"));
        *pEntryCount = 0;
        *ppHBAEntries = nullptr;
        std::vector<ZEL_FDMI_HBA_ENTRY_T> hbas;
        ZEL_TRY(identifiers(
            hSwitch, key("Oper.Fdmi.Hba.HbaEntryList.%i", kPageSize).text,
            &ZEL_FDMI_HBA_ENTRY_T::HBAIdentifier,
            [](const std::string& last) {
                return key("Oper.Fdmi.Hba.HbaEntryList.%i.%s", kPageSize, last.c_str()).text;
            },
            hbas));
        for (ZEL_FDMI_HBA_ENTRY_T& hba : hbas) ZEL_TRY(zel_fdmiGetHBAEntry(hSwitch, hba.HBAIdentifier, &hba));
        return zel::handOut(hbas, ppHBAEntries, pEntryCount);
    });
}

ZEL_API ZEL_RESULT_T zel_fdmiGetHBAEntry(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* hbaIdentifier,
                                         ZEL_FDMI_HBA_ENTRY_T* hbaEntry) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(gates(call));
        ZEL_TRY(call.notNull(hbaEntry, "hbaEntry"));
        ZEL_TRY(call.notNull(hbaIdentifier, "hbaIdentifier"));
        return readEntry(hbaIdentifier, &ZEL_FDMI_HBA_ENTRY_T::HBAIdentifier, *hbaEntry,
                         [&](const unsigned char* id) { return askHba(hSwitch, id, *hbaEntry); });
    });
}

ZEL_API ZEL_RESULT_T zel_fdmiGetHBAPortEntries(ZEL_SWITCH_HANDLE_T hSwitch,
                                               const unsigned char* hbaIdentifier, unsigned int* pEntryCount,
                                               ZEL_FDMI_PORT_ENTRY_T** ppPortEntries) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(gates(call));
        ZEL_TRY(call.notNull(pEntryCount, "pEntryCount"));
        ZEL_TRY(call.notNull(ppPortEntries, "ppPortEntries"));
        ZEL_TRY(call.notNull(hbaIdentifier, "hbaIdentifier"));
        *pEntryCount = 0;
        *ppPortEntries = nullptr;
        const std::string hba = hex(hbaIdentifier).text;
        std::vector<ZEL_FDMI_PORT_ENTRY_T> ports;
        ZEL_TRY(identifiers(
            hSwitch, key("Oper.Fdmi.Hba.IdWwn.%s.PortEntryList.%i", hba.c_str(), kPageSize).text,
            &ZEL_FDMI_PORT_ENTRY_T::PortName,
            [&hba](const std::string& last) {
                return key("Oper.Fdmi.Hba.IdWwn.%s.PortEntryList.%i.%s", hba.c_str(), kPageSize, last.c_str())
                    .text;
            },
            ports));
        for (ZEL_FDMI_PORT_ENTRY_T& port : ports)
            ZEL_TRY(zel_fdmiGetHBAPortEntry(hSwitch, port.PortName, &port));
        return zel::handOut(ports, ppPortEntries, pEntryCount);
    });
}

ZEL_API ZEL_RESULT_T zel_fdmiGetHBAPortEntry(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* portName,
                                             ZEL_FDMI_PORT_ENTRY_T* portEntry) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(gates(call));
        ZEL_TRY(call.notNull(portEntry, "portEntry"));
        ZEL_TRY(call.notNull(portName, "portName"));
        return readEntry(portName, &ZEL_FDMI_PORT_ENTRY_T::PortName, *portEntry,
                         [&](const unsigned char* wwn) { return askPort(hSwitch, wwn, *portEntry); });
    });
}

}  // extern "C"
