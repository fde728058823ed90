/*
 * Builds the table of library calls that the fault loops run, and the Attempt that gives every run
 * a fabric and a handle of its own. Attempt prepares the switch, connects, lets the case set up
 * what it needs and empties the log. The loop then arms the switch, makes the call and compares
 * its result code, digest and state with those of a run without fault. Digest and state must
 * therefore depend only on the case, never on the run. Helpers that build inputs or digests switch
 * off the counting of allocations, which must be on again when the library is called.
 */
#include "faults/fault_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include "faults/nth_allocation.h"
#include "support/fabric_fixture.h"

namespace zel::test {

namespace {

// The loopback case also spells this port out as 0.3 in its switch keys, so the two must change
// together.
constexpr int kLoopBackPort = 3;
// With two entries to a page, the five zones or devices of the paged cases need at least three
// pages.
constexpr size_t kSmallPage = 2;
constexpr uint16_t kBatchedPorts = 3;
// Long enough for the replies under the sanitizers, with the clock sped up.
constexpr int kPingTimeout_s = 4;
// Divided by kFaster, the factor the loops also give to their FastClock, so that the pings keep
// pace with the faster clock.
constexpr std::chrono::milliseconds kPingPeriod{5000 / kFaster};
constexpr std::chrono::milliseconds kReconnectTime{10000};

// A failed list call hands out nothing.
template <typename Item>
void expectNothingHandedOut(const Outcome& out, int count, const Item* list) {
    // Callers start the count at -1 and the list at null. The check for 0 thus proves that a
    // failed call wrote the count, and the check for null that it handed out no pointer.
    if (out.rc == ZEL_SUCCESS) return;
    EXPECT_EQ(count, 0) << "a failed call gave a count";
    EXPECT_EQ(list, nullptr) << "a failed call handed out a list";
}

ZEL_FZS_ZONEMEMBER_IDENTIFIER_T domainPort(unsigned char domain, int number) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    id.DomainPortID.DomainId = domain;
    id.DomainPortID.PortNo = number;
    return id;
}

// Makes a zone with one member, the given port of domain 1. Callers destroy only the outermost
// object, here the zone or the set that holds it.
ZEL_FZS_ZONE_T zoneOf(const char* name, int port) {
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate(name);
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, domainPort(1, port)));
    return zone;
}

ZEL_FZS_ZONESET_T zonesetOf(const char* name, std::initializer_list<const char*> zones) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate(name);
    // Ports are numbered from 1 in the order of the names: {"z1", "z2"} puts port 1 into z1 and
    // port 2 into z2.
    int port = 1;
    for (const char* zone : zones) zel_ZonesetAddZone(set, zoneOf(zone, port++));
    return set;
}

// The calls below build their inputs and read their outputs under NotCounted: only the call under test
// runs out of memory in the allocation loop.
ZEL_RESULT_T addZoneset(ZEL_SWITCH_HANDLE_T handle, const char* name,
                        std::initializer_list<const char*> zones) {
    ZEL_FZS_ZONESET_T set = [&] {
        // The guard ends with the lambda, so allocations count again before the library is called.
        // Held in the function's own scope, it would hide the very allocations that the loop wants
        // to fail.
        const NotCounted own;
        return zonesetOf(name, zones);
    }();
    const ZEL_RESULT_T rc = zel_fzsAddZoneset(handle, set);
    // Runs after a failed upload too; otherwise each injected failure would leak the set.
    zel_ZonesetDestroy(&set);
    return rc;
}

ZEL_RESULT_T createZone(ZEL_SWITCH_HANDLE_T handle, const char* name, int port) {
    ZEL_FZS_ZONE_T zone = [&] {
        const NotCounted own;
        return zoneOf(name, port);
    }();
    const ZEL_RESULT_T rc = zel_fzsCreateZone(handle, zone);
    zel_ZoneDestroy(&zone);
    return rc;
}

Outcome zoneList(ZEL_SWITCH_HANDLE_T handle) {
    int count = -1;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    // The library call must come before the guard on the next line, since its allocations are the
    // ones to fail. The same order holds in the other calls that build a digest.
    Outcome out{zel_fzsGetZoneList(handle, &count, &names), {}};
    const NotCounted own;
    expectNothingHandedOut(out, count, names);
    // The digest lists the names with a comma after each, such as "a,b,", and stays empty after an
    // error.
    for (int i = 0; out.rc == ZEL_SUCCESS && i < count; ++i) out.digest += std::string(names[i]) + ",";
    std::free(names);
    return out;
}

// The zones and the active zone set, as the switch answers them to the handle.
std::string zoningState(ZEL_SWITCH_HANDLE_T handle, sim::Switch&) {
    ZEL_FZS_ZONESET_NAME_T active{};
    const ZEL_RESULT_T rc = zel_fzsGetActiveZonesetName(handle, &active);
    // With the zones z1 and z2 and the active set prod this gives "z1,z2, active prod". An error
    // on reading the active name gives "none", so a lost activation shows as another state.
    return zoneList(handle).digest + " active " + (rc == ZEL_SUCCESS ? active : "none");
}

std::string bytes(const unsigned char* data, size_t size) {
    // The size is passed along because the data can hold zero bytes, at which a plain C string
    // would end.
    return {reinterpret_cast<const char*>(data), size};
}

Outcome attributes(ZEL_SWITCH_HANDLE_T handle) {
    ZEL_SWITCH_ATTRIBUTES_T a{};
    Outcome out{zel_swSwitchGetAttributes(handle, &a), {}};
    const NotCounted own;
    if (out.rc == ZEL_SUCCESS) {
        // Each run has a new fabric, so only fields that are the same on all of them may go in
        // here. A field that changes from run to run would look like a wrong answer.
        out.digest = std::string(a.Model) + "|" + a.SerialNo + "|" + a.FirmwareImageVersion + "|" +
                     bytes(a.Name, sizeof a.Name) + "|" + std::to_string(a.PortCount) + "|" +
                     std::to_string(a.DomainID) + "|" + std::to_string(a.SwitchState);
    }
    return out;
}

std::string configText(const ZEL_SWITCH_CONFIG_T& c) {
    return std::string(c.SymbolicName) + "|" + std::to_string(c.RATimeout) + "|" +
           std::to_string(c.EDTimeout) + "|" + std::to_string(c.DomainID) + "|" +
           std::to_string(c.BroadcastEnable);
}

std::string config(ZEL_SWITCH_HANDLE_T handle, sim::Switch&) {
    ZEL_SWITCH_CONFIG_T c{};
    // A failed read gives a text of its own, which differs from the state of the run without fault
    // and so fails the comparison.
    if (zel_swSwitchGetConfig(handle, ZEL_FALSE, &c) != ZEL_SUCCESS) return "unread";
    return configText(c);
}

sim::NsDevice device(const sim::Switch& sw, int area, int n) {
    sim::NsDevice d;
    // The port ID and both WWNs are made from domain, area and n, so devices that differ in n
    // differ in all three. Area 1 and n 2 give a port WWN that ends in 01 02. The casts keep one
    // byte, so area and n must stay below 256.
    d.portId = {sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.portWwn = {0x21, 0, 0, 0, 0, sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.nodeWwn = {0x20, 0, 0, 0, 0, sw.domain(), static_cast<uint8_t>(area), static_cast<uint8_t>(n)};
    d.portNumber = std::to_string(area);
    d.symNodeName = "host " + std::to_string(n);
    return d;
}

// The keys the batched port read asks for one port.
void describePort(sim::Switch& sw, int port) {
    // The port is appended as a single digit to the WWN and the port ID, so it must be 0 to 9:
    // port 2 gives a WWN ending in 00:02 and the ID 0x0a0102.
    const auto set = [&](const char* attribute, const std::string& value) {
        sw.set("Oper.UserPort.0." + std::to_string(port) + "." + attribute, value);
    };
    set("WWN", "20:00:00:c0:dd:00:00:0" + std::to_string(port));
    set("PortID", "0x0a010" + std::to_string(port));
    set("GBICType", "NotInstalled");
    set("OperState", "Online");
    set("RunningType", "F");
    set("LoginStatus", "LoggedIn");
    set("SyncStatus", "SyncLost");
    set("LinkState", "Active");
    set("LinkSpeed", "8Gb/s");
    set("EpConnState", "None");
    set("IsoReason", "NotApplicable");
    set("MaxCredit", "0x10");
    set("DonatedToPort", "None");
    // This key lies under Config and not Oper, so the helper above cannot set it.
    sw.set("Config.UserPort.0." + std::to_string(port) + ".RSCNEnable", "True");
    set("DiagStatus", "Passed");
    set("DonorGroup", "2");
    set("CreditsToDonate", "012");
    set("PerfTuningMode", "LCF");
    set("IOStreamGuardMode", "Enable");
    set("HWType", "GL");
    set("LinkedPort", "7");
    set("MediaModuleType", "SFPWithSerialID");
}

// The result event for the port under test. The loopback case attaches it to the switch's answer
// to the test command.
sim::Event loopBackDone() {
    sim::Event event;
    event.code = 19;
    event.port = kLoopBackPort;
    event.text = "PASSED";
    return event;
}

}  // namespace

// Every case needs a name and a call; the other steps may be left out and are then skipped. The
// names become test names, so they must be unique and hold only letters, digits and underscores.
// Without a fault each call must succeed, as the loops stop at once if it does not.
std::vector<FaultCase> faultCases() {
    std::vector<FaultCase> cases;
    cases.push_back({.name = "PlainRead", .call = attributes});
    cases.push_back({.name = "FieldTableWrite",
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             ZEL_SWITCH_CONFIG_T c{};
                             // The configuration is read first so that the write changes two
                             // fields and keeps the rest. Both requests belong to the call, so a
                             // fault can hit either. The digest stays empty, and the effect of the
                             // write is compared through the state.
                             Outcome out{zel_swSwitchGetConfig(handle, ZEL_FALSE, &c), {}};
                             if (out.rc != ZEL_SUCCESS) return out;
                             std::strcpy(c.SymbolicName, "renamed");
                             c.EDTimeout = 2100;
                             out.rc = zel_swSwitchSetConfig(handle, c);
                             return out;
                         },
                     .state = config});
    cases.push_back({.name = "TransceiverPageWrite",
                     .prepare = [](sim::Switch& sw) { sw.set("Oper.Switch.WritableSFPDataFeature", "True"); },
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             unsigned char page[128];
                             // Each byte holds its own index, 0 to 127, so the page has no
                             // repeated values.
                             for (int i = 0; i < 128; ++i) page[i] = static_cast<unsigned char>(i);
                             return Outcome{zel_swPortSetSFPData(handle, 3, page, sizeof page), {}};
                         }});
    cases.push_back({.name = "ZoneCreation",
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             return Outcome{createZone(handle, "z9", 9), {}};
                         },
                     .state = zoningState});
    cases.push_back({.name = "ZonesetUploadAndActivation",
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             Outcome out{addZoneset(handle, "prod", {"z1", "z2"}), {}};
                             // Activation is tried only after a good upload. A fault here can
                             // leave the set uploaded but not active, which is why the state is
                             // compared only when the whole call succeeded.
                             if (out.rc == ZEL_SUCCESS) out.rc = zel_fzsActivateZoneset(handle, "prod");
                             return out;
                         },
                     .state = zoningState});
    cases.push_back({.name = "PagedZoneList",
                     .prepare = [](sim::Switch& sw) { sw.setZoningPageSize(kSmallPage); },
                     .setUp =
                         [](ZEL_SWITCH_HANDLE_T handle, sim::Switch&) {
                             // The zones are added before Attempt empties the log and outside the
                             // call, so no fault hits the upload. ASSERT_EQ leaves only this
                             // lambda; the run itself goes on after a failure.
                             ASSERT_EQ(addZoneset(handle, "s", {"a", "b", "c", "d", "e"}), ZEL_SUCCESS);
                         },
                     .call = zoneList});
    cases.push_back({.name = "PagedNameServer",
                     .prepare =
                         [](sim::Switch& sw) {
                             sw.setNameServerPageSize(kSmallPage);
                             // The five devices share area 1 and differ in n, so a record lost or
                             // repeated between two pages changes the digest.
                             for (int n = 1; n <= 5; ++n) sw.addDevice(device(sw, 1, n));
                         },
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             int count = -1;
                             ZEL_UNS_RECORD_T* records = nullptr;
                             Outcome out{zel_unsGetFabricNameserverData(handle, &count, &records), {}};
                             const NotCounted own;
                             expectNothingHandedOut(out, count, records);
                             for (int i = 0; out.rc == ZEL_SUCCESS && i < count; ++i) {
                                 out.digest += bytes(records[i].PortName, sizeof records[i].PortName) +
                                               bytes(records[i].PortId, sizeof records[i].PortId) +
                                               records[i].SymbolicNodeName + ",";
                             }
                             zel_libFreeMemory(records);
                             return out;
                         }});
    cases.push_back(
        {.name = "EventWaitFabricPing", .call = [](ZEL_SWITCH_HANDLE_T handle) {
             const unsigned char target[8] = {0x21, 0, 0, 0xc0, 0xdd, 0x12, 0x34, 0x56};
             int count = -1;
             ZEL_FCPING_RESPONSE_T* replies = nullptr;
             Outcome out{zel_rtFabricPing(handle, target, 2, kPingTimeout_s, &count, &replies), {}};
             const NotCounted own;
             expectNothingHandedOut(out, count, replies);
             // Success and counter of each reply go in by order, so a reply that is missing,
             // repeated or out of place counts as another answer.
             for (int i = 0; out.rc == ZEL_SUCCESS && i < count; ++i) {
                 out.digest +=
                     std::to_string(replies[i].success) + "/" + std::to_string(replies[i].counter) + ",";
             }
             zel_libFreeMemory(replies);
             return out;
         }});
    cases.push_back(
        {.name = "EventWaitLoopBack",
         .prepare = [](sim::Switch& sw) { sw.set("Oper.UserPort.0.3.OperState", "Diagnostics"); },
         .arm =
             [](sim::Switch& sw) {
                 // The loops arm the switch after connecting and just before the call. In the
                 // exchange loop this comes after the fault under test has been set.
                 sw.fault(sim::Match::sml("Cmd.UserPort.0.3.TestInternal"),
                          sim::Fault::pass(std::nullopt, loopBackDone()));
             },
         .call =
             [](ZEL_SWITCH_HANDLE_T handle) {
                 ZEL_BOOLEAN_T passed = ZEL_FALSE;
                 Outcome out{zel_LoopBackTestRun(handle, ZEL_LOOPBACK_INTERNAL, kLoopBackPort, &passed), {}};
                 const NotCounted own;
                 out.digest = std::to_string(passed);
                 // After an error the flag is no answer, so it is taken out of the digest again.
                 if (out.rc != ZEL_SUCCESS) out.digest.clear();
                 return out;
             }});
    cases.push_back({.name = "DeferredActivation",
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             ZEL_SWITCH_CONFIG_T c{};
                             Outcome out{zel_swSwitchGetConfig(handle, ZEL_FALSE, &c), {}};
                             // The configuration is read before deferral begins. If the read or
                             // the start fails, nothing has been deferred and the call returns
                             // without a cancel.
                             if (out.rc == ZEL_SUCCESS) out.rc = zel_beginDeferredActivation(handle);
                             if (out.rc != ZEL_SUCCESS) return out;
                             std::strcpy(c.SymbolicName, "deferred");
                             out.rc = zel_swSwitchSetConfig(handle, c);
                             if (out.rc == ZEL_SUCCESS) out.rc = zel_finalizeDeferredActivation(handle);
                             // Once deferral has begun, a failed write or a failed finish must be
                             // cancelled, or the handle would stay in deferred mode. The result of
                             // the cancel is dropped so that the first error is the one reported.
                             if (out.rc != ZEL_SUCCESS) zel_cancelDeferredActivation(handle);
                             return out;
                         },
                     .state = config});
    cases.push_back(
        {.name = "SetupUserAdd",
         .call =
             [](ZEL_SWITCH_HANDLE_T handle) {
                 // There is no digest; the state asks the simulated switch itself whether it holds
                 // a password hash for the user, without going through the handle.
                 return Outcome{zel_swUserAdd(handle, "dave", "dave-pass1", ZEL_FALSE), {}};
             },
         .state = [](ZEL_SWITCH_HANDLE_T,
                     sim::Switch& sw) { return sw.userHash("dave").has_value() ? "dave" : "nobody"; }});
    cases.push_back(
        {.name = "BatchedPortRead",
         .prepare =
             [](sim::Switch& sw) {
                 for (uint16_t port = 0; port < kBatchedPorts; ++port) describePort(sw, port);
             },
         .call =
             [](ZEL_SWITCH_HANDLE_T handle) {
                 std::vector<ZEL_PORTATTRS_T*> ports;
                 std::vector<ZEL_RESULT_T> results;
                 {
                     // The block ends the guard before the batched read. The port objects and the
                     // result array are the test's own, and a failure while making them would say
                     // nothing about the call.
                     const NotCounted own;
                     for (uint16_t port = 0; port < kBatchedPorts; ++port) {
                         ports.push_back(zel_PortAttrsCreate(port));
                     }
                     // Results start as failures, so an entry that a successful call forgets to
                     // write shows up in the digest.
                     results.assign(ports.size(), ZEL_ERR_FAILED);
                 }
                 Outcome out{zel_swPortAttrsGet(handle, ports.size(), ports.data(), results.data()), {}};
                 const NotCounted own;
                 // The loop runs after an error as well, because every port object has to be
                 // destroyed; only the digest depends on success.
                 for (size_t i = 0; i < ports.size(); ++i) {
                     if (out.rc == ZEL_SUCCESS) {
                         out.digest += std::to_string(results[i]) + ":" +
                                       bytes(zel_PortAttrsWWPN(ports[i]), sizeof(ZEL_WWN_T)) + "," +
                                       std::to_string(zel_PortAttrsWWPNReadOK(ports[i]));
                     }
                     zel_PortAttrsDestroy(ports[i]);
                 }
                 return out;
             }});
    cases.push_back({.name = "SecuritySetCreation",
                     .prepare =
                         [](sim::Switch& sw) {
                             // Both settings are made in prepare, so they are in place before the
                             // handle connects.
                             sw.set("Oper.Switch.SecurityFeature", "True");
                             sw.set("Config.Switch.TransparentMode", "False");
                         },
                     .call =
                         [](ZEL_SWITCH_HANDLE_T handle) {
                             char name[] = "guarded";
                             return Outcome{zel_secCreateSecuritySet(handle, name), {}};
                         },
                     .state =
                         [](ZEL_SWITCH_HANDLE_T handle, sim::Switch&) {
                             int count = 0;
                             ZEL_SECURITY_SET_NAME_T* names = nullptr;
                             std::string out =
                                 std::to_string(zel_secGetSecuritySetList(handle, &count, &names));
                             // The result code comes first in the text, so a list that cannot be
                             // read differs from an empty one. Each name follows after a comma, as
                             // in ",guarded".
                             for (int i = 0; names != nullptr && i < count; ++i)
                                 out += std::string(",") + names[i];
                             zel_libFreeMemory(names);
                             return out;
                         }});
    return cases;
}

// GoogleTest finds this overload through the namespace of FaultCase and prints the name of a
// failing case instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

Attempt::Attempt(const FaultCase& c) : fabric(openFabric()) {
    fabric->setPingPeriod(kPingPeriod);
    sim::Switch gw = fabric->gateway();
    // Runs before the connection, so whatever the library reads while connecting already shows the
    // prepared switch.
    if (c.prepare) c.prepare(gw);
    // A constructor cannot use ASSERT, which returns a value-less statement from the function. A
    // failed connection is only recorded here, and the loops check the handle for null before they
    // use it.
    EXPECT_EQ(zel_IPConnect(fabric->address().c_str(), sim::kUser, sim::kPassword, &handle), ZEL_SUCCESS);
    if (handle != nullptr && c.setUp) c.setUp(handle, gw);
    // The exchange loop counts requests from the start of the log. Those of connecting and setting
    // up must be gone, or the Nth request would not be the Nth of the call.
    fabric->clearLog();
}

Attempt::~Attempt() {
    // Members are destroyed after this body, so the simulated fabric still answers while the
    // handle disconnects.
    if (handle != nullptr) {
        EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
    }
}

bool handleWorks(ZEL_SWITCH_HANDLE_T handle) {
    // One attribute read that succeeds is enough. It is repeated until the time runs out because a
    // handle whose link was dropped may need a while to connect again.
    return eventually(
        [&] {
            ZEL_SWITCH_ATTRIBUTES_T attributes;
            return zel_swSwitchGetAttributes(handle, &attributes) == ZEL_SUCCESS;
        },
        kReconnectTime);
}

FaultCase faultCase(const std::string& name) {
    // The table is a temporary that lives as long as the loop, so the case found is returned as a
    // copy. An unknown name throws, so a misspelled case cannot pass as an empty one.
    for (FaultCase& c : faultCases()) {
        if (name == c.name) return c;
    }
    throw std::invalid_argument("no fault case " + name);
}

}  // namespace zel::test
