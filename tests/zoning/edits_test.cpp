// Changes of the zoning database: the zoning edit, upload, activation, and zone, zone set and alias edits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "identifiers.h"
#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using zel::sim::Answer;
using zel::test::aliasNamed;
using zel::test::port;

constexpr uint32_t kZonesetNotFound = 0x35;
constexpr uint32_t kZoneNotFound = 0x3a;
// Failure codes scripted into the simulated switch. The library turns this one into
// ZEL_ERR_MEMBER_ALREADY_EXISTS, kZoneFailed into ZEL_ERR_ZONE_FAILED and kAdminLocked into
// ZEL_ERR_ADMIN_LOCKED.
constexpr uint32_t kMemberExists = 0x45;
constexpr uint32_t kZoneFailed = 0x36;
constexpr uint32_t kAdminLocked = 0x15;

// Runs zoning calls against a simulated switch and compares the commands it received. A test
// begins connected and with an empty log; it clears the log again after its own preparations,
// because exact command lists would otherwise include them.
class Edits : public zel::test::FabricTest {
  protected:
    void SetUp() override { start(); }

    // The revision is set before connecting, so a test that wants another one disconnects first
    // and calls start again. The default is the lowest revision used here that gets the
    // EditConfig.Configured form; 0x0607FFFF, one below it, gets the plain form. Clearing the log
    // drops the traffic of the connect itself.
    void start(uint32_t revision = 0x06080000) {
        fabric.gateway().setRevision(revision);
        connect();
        fabric.clearLog();
    }

    // A zone set of the given zones, each with one domain and port member.
    ZEL_FZS_ZONESET_T zoneset(const char* name, const std::vector<const char*>& zones) {
        ZEL_FZS_ZONESET_T set = zel_ZonesetCreate(name);
        // Ports are numbered from 1 in the order of the zones, so {"z1", "z2"} gives z1 the member
        // 1,1 and z2 the member 1,2. Later expectations such as AddZoneMember.0102 rely on this.
        int portNumber = 1;
        for (const char* zoneName : zones) {
            ZEL_FZS_ZONE_T zone = zel_ZoneCreate(zoneName);
            zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, portNumber++)));
            zel_ZonesetAddZone(set, zone);
        }
        // The caller destroys the set; the zones and members added to it are not destroyed
        // separately.
        return set;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the failure recorded. The helper returns void because ASSERT macros require it.
    void upload(const char* name, const std::vector<const char*>& zones) {
        ZEL_FZS_ZONESET_T set = zoneset(name, zones);
        ASSERT_EQ(zel_fzsAddZoneset(handle, set), ZEL_SUCCESS);
        zel_ZonesetDestroy(&set);
    }

    // Asks the switch itself rather than the log: neither admin mode nor a zoning edit may remain,
    // whether the change before it succeeded or failed.
    void clean() {
        EXPECT_FALSE(fabric.gateway().adminHeld());
        EXPECT_FALSE(fabric.gateway().zoningEditOpen());
    }
};

TEST_F(Edits, TheEditWordAndTheSaveFollowTheFirmware) {
    // The full cycle of a change: request admin mode, open the edit, change, save, query the
    // checksum, release. The exact list also proves that nothing else is sent in between.
    ASSERT_EQ(zel_fzsClearZoneDB(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured",
                                        "Cmd.Zoning.ClearConfig", "Cmd.Zoning.SaveConfig",
                                        "Oper.Zoning.InactiveChecksum", "Cmd.Switch.RelAdmin"));
    // A refused save stays the result although the checksum query that follows is answered.
    fabric.clearLog();
    fabric.gateway().answers("Cmd.Zoning.SaveConfig", {Answer::fail(kZoneFailed)});
    EXPECT_EQ(zel_fzsClearZoneDB(handle), ZEL_ERR_ZONE_FAILED);
    EXPECT_THAT(commands(), Contains("Oper.Zoning.InactiveChecksum"));
    // A refused save is not followed by a cancel, in contrast to a change refused earlier in the
    // edit. The edit must nevertheless be closed and admin mode released, which clean() verifies.
    EXPECT_THAT(commands(), Not(Contains("Cmd.Zoning.CancelConfig")));
    clean();
}

TEST_F(Edits, OlderFirmwareOpensThePlainEditAndCannotCapture) {
    disconnect();
    start(0x0607FFFF);
    ASSERT_EQ(zel_fzsClearZoneDB(handle), ZEL_SUCCESS);
    // Index 0 is the admin request, so index 1 is the command that opens the edit.
    EXPECT_EQ(commands()[1], "Cmd.Zoning.EditConfig");
    fabric.clearLog();
    // The library refuses the capture from the revision alone. The empty log at the end shows that
    // not even admin mode was requested.
    EXPECT_EQ(zel_fzsCaptureActiveZoneset(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fzsCaptureActiveZoneset(nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Edits, CaptureBringsTheActiveSetBackIntoTheDatabase) {
    upload("s", {"z1", "z2"});
    ASSERT_EQ(zel_fzsActivateZoneset(handle, "s"), ZEL_SUCCESS);
    // Removing the set from the database leaves the active copy in force, so the capture has
    // something to bring back that the database no longer holds.
    ASSERT_EQ(zel_fzsRemoveZoneset(handle, "s"), ZEL_SUCCESS);
    fabric.clearLog();
    // The capture is a single command between the admin request and the release; no edit is opened
    // and nothing is saved.
    ASSERT_EQ(zel_fzsCaptureActiveZoneset(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.Capture.Active", "Cmd.Switch.RelAdmin"));
    ZEL_FZS_ZONESET_T back = nullptr;
    ASSERT_EQ(zel_fzsGetZoneset(handle, "s", &back), ZEL_SUCCESS);
    ASSERT_EQ(zel_ZonesetGetZoneCount(back), 2);
    // The second zone is examined because its port number 2 differs from that of the first, so a
    // member attached to the wrong zone would be noticed.
    ZEL_FZS_ZONE_T z2 = zel_ZonesetFindZone(back, "z2");
    ASSERT_NE(z2, nullptr);
    ASSERT_EQ(zel_ZoneGetMemberCount(z2), 1);
    ZEL_FZS_ZONEMEMBER_T member = zel_ZoneListMembers(z2, 0);
    ZEL_FZS_ZONEMEMBER_TYPE_T type{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    ASSERT_EQ(zel_MemberGetAttr(member, &type, &id), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZMT_DOMAIN_PORT);
    EXPECT_EQ(id.DomainPortID.PortNo, 2);
    zel_ZonesetDestroy(&back);

    fabric.clearLog();
    ASSERT_EQ(zel_fzsDeactivateZoneset(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.ZoneSet.Deactivate", "Cmd.Switch.RelAdmin"));
    // Nothing active to capture: the refusal comes back and admin mode is released.
    EXPECT_EQ(zel_fzsCaptureActiveZoneset(handle), ZEL_ERR_NO_ACTIVE_ZONESET);
    clean();
}

TEST_F(Edits, UploadOfAnEmptySetAndOfOneThatTheSwitchRefuses) {
    // Even a set without zones is first looked up by its zone list and then created. No zone
    // commands follow, and the edit is saved as usual.
    ZEL_FZS_ZONESET_T empty = zel_ZonesetCreate("s");
    ASSERT_EQ(zel_fzsAddZoneset(handle, empty), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured",
                            "Oper.Zoning.ZoneSet.s.ZoneList.2000", "Cmd.Zoning.ZoneSet.s.Create",
                            "Cmd.Zoning.SaveConfig", "Oper.Zoning.InactiveChecksum", "Cmd.Switch.RelAdmin"));
    zel_ZonesetDestroy(&empty);

    fabric.clearLog();
    // The refusal comes at the second zone, when z1 has already been accepted. The whole edit is
    // cancelled, so z1 does not stay behind without the rest of its set.
    fabric.gateway().answers("Cmd.Zoning.Zone.z2.AddZoneMember", {Answer::fail(kMemberExists)});
    ZEL_FZS_ZONESET_T set = zoneset("t", {"z1", "z2"});
    EXPECT_EQ(zel_fzsAddZoneset(handle, set), ZEL_ERR_MEMBER_ALREADY_EXISTS);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.CancelConfig"));
    EXPECT_THAT(commands(), Not(Contains("Cmd.Zoning.SaveConfig")));
    EXPECT_EQ(commands().back(), "Cmd.Switch.RelAdmin");
    clean();

    // A zone group of two zones with one member each, on this firmware with their types.
    fabric.gateway().unscript("Cmd.Zoning.Zone.z2.AddZoneMember");
    fabric.clearLog();
    // The same set object is uploaded again: the failed attempt did not consume or change it. The
    // scripted refusal had to be removed first.
    ASSERT_EQ(zel_fzsAddZoneset(handle, set), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    // Looks for the start of the zone commands instead of counting what precedes them. Four
    // commands per zone follow, which makes eight for z1 and z2: create, type, member, and the
    // addition to the set.
    const auto create = std::find(sent.begin(), sent.end(), "Cmd.Zoning.Zone.z1.Create");
    ASSERT_NE(create, sent.end());
    EXPECT_THAT(std::vector<std::string>(create, create + 8),
                ElementsAre("Cmd.Zoning.Zone.z1.Create", "Cmd.Zoning.Zone.z1.ZoneType.Soft",
                            "Cmd.Zoning.Zone.z1.AddZoneMember.0101", "Cmd.Zoning.ZoneSet.t.AddZone.z1",
                            "Cmd.Zoning.Zone.z2.Create", "Cmd.Zoning.Zone.z2.ZoneType.Soft",
                            "Cmd.Zoning.Zone.z2.AddZoneMember.0102", "Cmd.Zoning.ZoneSet.t.AddZone.z2"));
    zel_ZonesetDestroy(&set);
}

TEST_F(Edits, MembersThatWouldNameSomethingElseNeverTravel) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("s");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, 4096)));
    zel_ZonesetAddZone(set, zone);
    // Port 4096 is one above the largest port accepted. The same zone is refused both inside a set
    // and on its own.
    EXPECT_EQ(zel_fzsAddZoneset(handle, set), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsCreateZone(handle, zone), ZEL_ERR_INVALID_VALUE);
    zel_ZonesetDestroy(&set);

    const ZEL_FZS_ZONEMEMBER_TYPE_T types[] = {ZEL_ZMT_DOMAIN_PORT, ZEL_ZMT_ALIASNAME};
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T ports[] = {port(1, -1), port(1, 2)};
    // With a count of 1 just the first entry is examined, the port number -1; the second entry
    // would be valid.
    EXPECT_EQ(zel_fzsRemoveZoneMembers(handle, "z", 1, types, ports), ZEL_ERR_INVALID_VALUE);
    // The first member is valid and the second is not, so the call must check the whole array
    // before it sends anything. Commands of a group are joined by semicolons, so a name containing
    // one would be read as a further command.
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T aliases[] = {port(1, 2), aliasNamed("a;Cmd.Switch.Reset")};
    EXPECT_EQ(zel_fzsRemoveZoneMembers(handle, "z", 2, types, aliases), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsRemoveZoneAliasMembers(handle, "a", 2, types, aliases), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsDeleteZone(handle, "z;Cmd.Switch.Reset"), ZEL_ERR_INVALID_VALUE);
    // A dot separates the parts of a command, so it is refused in a name just like the semicolon.
    // For a rename, the new name is checked too.
    EXPECT_EQ(zel_fzsActivateZoneset(handle, "s.x"), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsRenameZone(handle, "a", "b;c"), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());

    // Ports up to 4095 go out as written.
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T wide[] = {port(1, 300)};
    upload("s", {"z"});
    fabric.clearLog();
    // Port 300 is 0x12c and takes three hex digits after the domain 01, giving 0112c. Smaller
    // ports take two digits, as in 0105.
    EXPECT_EQ(zel_fzsAddZoneMembers(handle, "z", 1, types, wide), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.Zone.z.AddZoneMember.0112c"));
}

TEST_F(Edits, MemberArgumentsAreCheckedInArrayOrderBeforeAnyTraffic) {
    // With a count of 0 the arrays are not needed and may be null; the call succeeds without
    // sending anything. With a count of 1 the same null arrays are refused.
    EXPECT_EQ(zel_fzsAddZoneMembers(handle, "z", 0, nullptr, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(zel_fzsAddZoneMembers(handle, "z", 1, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    const ZEL_FZS_ZONEMEMBER_TYPE_T types[] = {ZEL_ZMT_DOMAIN_PORT, ZEL_ZMT_DOMAIN_PORT, ZEL_ZMT_DOMAIN_PORT};
    // The bad entry comes last, a domain of 0. The two valid members in front of it must not be
    // sent either.
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T ids[] = {port(1, 1), port(1, 2), port(0, 3)};
    EXPECT_EQ(zel_fzsAddZoneMembers(handle, "z", 3, types, ids), ZEL_ERR_INVALID_VALUE);
    const ZEL_FZS_ZONEMEMBER_TYPE_T node[] = {ZEL_ZMT_NODENAME};
    // The identifier is the valid port(1, 1), so the refusal is due to the type: members cannot be
    // added by node name. An alias likewise cannot take another alias as a member.
    EXPECT_EQ(zel_fzsAddZoneMembers(handle, "z", 1, node, ids), ZEL_ERR_INVALID_VALUE);
    const ZEL_FZS_ZONEMEMBER_TYPE_T byAlias[] = {ZEL_ZMT_ALIASNAME};
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T alias[] = {aliasNamed("al_x")};
    EXPECT_EQ(zel_fzsAddZoneAliasMembers(handle, "a", 1, byAlias, alias), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    // The remove passes a node name on for the switch to judge.
    EXPECT_EQ(zel_fzsRemoveZoneMembers(handle, "z", 1, node, ids), ZEL_ERR_ZONE_NOT_FOUND);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.Zone.z.RemZoneMember.Invalid"));
    clean();
}

TEST_F(Edits, SingleChangesOfZonesAndZoneSetsReadBack) {
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, 5)));
    // The type is set on the local zone and must reach the switch before the members do, as the
    // command list below shows.
    ASSERT_EQ(zel_ZoneSetType(zone, ZEL_ZT_HARD_ACL), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsCreateZone(handle, zone), ZEL_SUCCESS);
    zel_ZoneDestroy(&zone);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured",
                                        "Cmd.Zoning.Zone.z.Create", "Cmd.Zoning.Zone.z.ZoneType.HardACL",
                                        "Cmd.Zoning.Zone.z.AddZoneMember.0105", "Cmd.Zoning.SaveConfig",
                                        "Oper.Zoning.InactiveChecksum", "Cmd.Switch.RelAdmin"));
    ZEL_FZS_ZONE_TYPE_T type{};
    ASSERT_EQ(zel_fzsGetZoneType(handle, "z", &type), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZT_HARD_ACL);

    ASSERT_EQ(zel_fzsCreateZoneset(handle, "s"), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsAddZone(handle, "z", "s"), ZEL_SUCCESS);
    // The copy t is made while s still holds z. The later removal of z from u, the renamed s, must
    // therefore leave t as it was.
    ASSERT_EQ(zel_fzsCopyZoneset(handle, "s", "t"), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsRenameZoneset(handle, "s", "u"), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_fzsRemoveZone(handle, "z", "u"), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.ZoneSet.u.RemoveZone.z"));
    // Reads the zone names of a set into strings and frees the array. An empty set may come with a
    // null array, so a count of 0 or less yields an empty range without touching it.
    const auto zonesOf = [&](const char* set) {
        int count = -1;
        ZEL_FZS_ZONE_NAME_T* names = nullptr;
        EXPECT_EQ(zel_fzsGetZonesetZoneList(handle, set, &count, &names), ZEL_SUCCESS);
        std::vector<std::string> result(names, names + (count > 0 ? count : 0));
        std::free(names);
        return result;
    };
    EXPECT_THAT(zonesOf("u"), IsEmpty());
    EXPECT_THAT(zonesOf("t"), ElementsAre("z"));
    // The count starts at -1 so that the 0 expected below proves that a failed call resets it,
    // rather than leaving the old value.
    int count = -1;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    EXPECT_EQ(zel_fzsGetZonesetZoneList(handle, "s", &count, &names), ZEL_ERR_ZONESET_NOT_FOUND);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);

    fabric.clearLog();
    // Deleting a zone also takes it out of the sets that hold it, which the empty list of t
    // confirms.
    ASSERT_EQ(zel_fzsDeleteZone(handle, "z"), ZEL_SUCCESS);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.Zone.z.Delete"));
    EXPECT_THAT(zonesOf("t"), IsEmpty());
    clean();
}

TEST_F(Edits, ZoneTypesAndShortCheckedCalls) {
    upload("s", {"z"});
    fabric.clearLog();
    // These two types cannot be set through this call and are refused before admin mode is
    // requested.
    EXPECT_EQ(zel_fzsSetZoneType(handle, "z", ZEL_ZT_HARD_VPF), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsSetZoneType(handle, "z", ZEL_ZT_OTHER), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_fzsSetZoneType(handle, "z", ZEL_ZT_HARD_ACL), ZEL_SUCCESS);
    // Unlike creating a zone, setting its type sends no checksum query after the save.
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured",
                                        "Cmd.Zoning.Zone.z.ZoneType.HardACL", "Cmd.Zoning.SaveConfig",
                                        "Cmd.Switch.RelAdmin"));
    ZEL_FZS_ZONE_TYPE_T type{};
    ASSERT_EQ(zel_fzsGetZoneType(handle, "z", &type), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZT_HARD_ACL);
    // A refused type is cancelled, not saved.
    fabric.clearLog();
    fabric.gateway().answers("Cmd.Zoning.Zone.z.ZoneType", {Answer::fail(kZoneFailed)});
    EXPECT_EQ(zel_fzsSetZoneType(handle, "z", ZEL_ZT_SOFT), ZEL_ERR_ZONE_FAILED);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured",
                                        "Cmd.Zoning.Zone.z.ZoneType.Soft", "Cmd.Zoning.CancelConfig",
                                        "Cmd.Switch.RelAdmin"));
    clean();

    fabric.clearLog();
    // A name of 65 characters is too long, for the new name of a zone as well as for a zone set. A
    // null handle or name is a different error, ZEL_ERR_INVALID_PARAMETER.
    EXPECT_EQ(zel_fzsRenameZone(handle, "z", std::string(65, 'n').c_str()), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsRenameZone(nullptr, "z", "y"), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fzsCreateZoneset(handle, std::string(65, 'n').c_str()), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsCreateZoneset(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_fzsRenameZone(handle, "z", "y"), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsCopyZone(handle, "y", "x"), ZEL_SUCCESS);
    int count = 0;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetZoneList(handle, &count, &names), ZEL_SUCCESS);
    // The rename replaces z by y and the copy adds x, so two zones remain. Three would mean that
    // the rename had left the old name behind.
    ASSERT_EQ(count, 2);
    std::free(names);
    clean();
}

TEST_F(Edits, AddingAnUnknownZoneCreatesItInTheSameEdit) {
    upload("s", {"z"});
    fabric.clearLog();
    ASSERT_EQ(zel_fzsAddZone(handle, "fresh", "s"), ZEL_SUCCESS);
    const std::vector<zel::sim::Received> received = fabric.received();
    std::vector<std::string> groups;
    for (const auto& message : received) {
        // Here the raw messages matter, since commands() does not show which commands travelled
        // together. Messages without a zoning command are skipped.
        if (message.text.find("Zoning") != std::string::npos) groups.push_back(message.text);
    }
    // Guards the two index accesses below; EXPECT would go on and read past the end.
    ASSERT_GE(groups.size(), 2U);
    EXPECT_EQ(groups[0],
              "Cmd.Switch.ReqAdmin;Cmd.Zoning.EditConfig.Configured;Cmd.Zoning.ZoneSet.s.AddZone.fresh");
    // The first group failed at its last command because the zone is unknown, but its edit remains
    // open. The second group therefore creates the zone and repeats the addition without a new
    // admin or edit request.
    EXPECT_EQ(groups[1], "Cmd.Zoning.Zone.fresh.Create;Cmd.Zoning.ZoneSet.s.AddZone.fresh");
    EXPECT_EQ(commands().back(), "Cmd.Switch.RelAdmin");
    clean();

    // A refusal other than an unknown zone leaves no admin mode on the switch.
    fabric.clearLog();
    EXPECT_EQ(zel_fzsAddZone(handle, "z", "nosuchset"), ZEL_ERR_ZONESET_NOT_FOUND);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.CancelConfig"));
    EXPECT_EQ(commands().back(), "Cmd.Switch.RelAdmin");
    clean();
    ASSERT_EQ(zel_fzsClearZoneDB(handle), ZEL_SUCCESS);  // another change gets admin mode

    // Admin mode refused inside the group: there is none to release, and the refusal is the result.
    fabric.clearLog();
    fabric.gateway().answers("Cmd.Switch.ReqAdmin", {Answer::fail(kAdminLocked)});
    // The database has just been cleared, so the set s is missing as well. The refused admin
    // request still decides the result, because it comes first in the group.
    EXPECT_EQ(zel_fzsAddZone(handle, "z", "s"), ZEL_ERR_ADMIN_LOCKED);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.CancelConfig"));
    EXPECT_THAT(commands(), Not(Contains("Cmd.Switch.RelAdmin")));
    clean();
}

TEST_F(Edits, ChangesThatCarryTheirOwnAdminRequestWaitForTheConnectionsAdminMode) {
    // With admin mode already held by the connection, calls that would send their own request are
    // refused locally, as the empty log shows. They work again once it is released.
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_fzsRestoreZoneDB(handle), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_EQ(zel_fzsAddZone(handle, "z", "s"), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_THAT(commands(), IsEmpty());
    ASSERT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
    // Drops the release command just sent, so that the list below starts with the admin request of
    // the restore.
    fabric.clearLog();
    ASSERT_EQ(zel_fzsRestoreZoneDB(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.RestoreConfig", "Cmd.Switch.RelAdmin"));

    // Deferred activation blocks these calls in the same way but with its own error, and again
    // nothing is sent.
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_fzsRestoreZoneDB(handle), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_EQ(zel_fzsActivateZoneset(handle, "s"), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

TEST_F(Edits, RemovalDeletesOnlyTheZonesNoOtherSetHolds) {
    upload("s1", {"z1", "z2", "z3"});
    ASSERT_EQ(zel_fzsCreateZoneset(handle, "s2"), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsAddZone(handle, "z2", "s2"), ZEL_SUCCESS);

    fabric.clearLog();
    ASSERT_EQ(zel_fzsRemoveZonesetOnly(handle, "s2"), ZEL_SUCCESS);
    // Removing just the set leaves its zones alone, so the search for other sets that hold them is
    // not made.
    EXPECT_THAT(commands(), Not(Contains(testing::HasSubstr("FirstZoneSet"))));
    // Puts s2 and its hold on z2 back for the second half, where that hold is what saves the zone.
    ASSERT_EQ(zel_fzsCreateZoneset(handle, "s2"), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsAddZone(handle, "z2", "s2"), ZEL_SUCCESS);

    fabric.clearLog();
    // s1 holds z1, z2 and z3, and z2 is also in s2. So z1 and z3 are deleted together with the
    // set, and z2 is the one zone left.
    ASSERT_EQ(zel_fzsRemoveZoneset(handle, "s1"), ZEL_SUCCESS);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Contains("Cmd.Zoning.Zone.z1.Delete"));
    EXPECT_THAT(sent, Contains("Cmd.Zoning.Zone.z3.Delete"));
    EXPECT_THAT(sent, Not(Contains("Cmd.Zoning.Zone.z2.Delete")));
    int count = 0;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetZoneList(handle, &count, &names), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "z2");
    std::free(names);
    EXPECT_EQ(zel_fzsRemoveZoneset(handle, "s1"), ZEL_ERR_ZONESET_NOT_FOUND);
    clean();
}

TEST_F(Edits, AListReadInsideTheEditPutsTheEditContextBack) {
    // SetUp has already connected with the default features. The test disconnects, changes the
    // feature and connects again, so that the new connection starts with it.
    disconnect();
    fabric.gateway().set("Oper.Switch.ZoningContextFeature", "True");
    start();
    upload("s", {"z"});
    fabric.clearLog();
    // The zone list is read in the configured context, and the edit context must be restored
    // before the delete. The second list query ends in z, the last name received, and asks for
    // what comes after it.
    ASSERT_EQ(zel_fzsRemoveZonesetOnly(handle, "s"), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.EditConfig.Configured", "Oper.Zoning.Context",
                            "Cmd.Zoning.Context.Configured", "Oper.Zoning.ZoneSet.s.ZoneList.2000",
                            "Oper.Zoning.ZoneSet.s.ZoneList.2000.z", "Cmd.Zoning.Context.Edit",
                            "Cmd.Zoning.ZoneSet.s.Delete", "Cmd.Zoning.SaveConfig",
                            "Oper.Zoning.InactiveChecksum", "Cmd.Switch.RelAdmin"));
    clean();
}

TEST_F(Edits, OrphanDeletion) {
    // The default switch does this in one command, with no edit to open or save. The next test
    // turns that feature off.
    ASSERT_EQ(zel_fzsDeleteOrphanZones(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Zoning.DeleteOrphans", "Cmd.Switch.RelAdmin"));
}

TEST_F(Edits, OrphanDeletionOneByOneReportsARefusedDeletion) {
    disconnect();
    fabric.gateway().set("Oper.Switch.DeleteOrphanZonesFeature", "False");
    start();
    upload("s", {"z1"});
    // Leaves z1 in the database without a set, which makes it the orphan to delete.
    ASSERT_EQ(zel_fzsRemoveZonesetOnly(handle, "s"), ZEL_SUCCESS);
    fabric.gateway().answers("Cmd.Zoning.Zone.z1.Delete", {Answer::fail(kZoneFailed)});
    fabric.clearLog();
    // Without the single command the zones are deleted one by one inside an edit. A refused
    // deletion becomes the result, and the edit is cancelled, not saved.
    EXPECT_EQ(zel_fzsDeleteOrphanZones(handle), ZEL_ERR_ZONE_FAILED);
    EXPECT_THAT(commands(), Contains("Cmd.Zoning.CancelConfig"));
    EXPECT_THAT(commands(), Not(Contains("Cmd.Zoning.SaveConfig")));
    clean();
    // The cancelled run does not stand in the way of a second one, which deletes z1. An empty list
    // is then a success with a count of 0 and a null array.
    ASSERT_EQ(zel_fzsDeleteOrphanZones(handle), ZEL_SUCCESS);
    int count = -1;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetOrphanZoneList(handle, &count, &names), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
}

TEST_F(Edits, AliasesOnTheSwitch) {
    ASSERT_EQ(zel_fzsAddZoneAlias(handle, "al_one"), ZEL_SUCCESS);
    const ZEL_FZS_ZONEMEMBER_TYPE_T types[] = {ZEL_ZMT_NODEPORTNAME, ZEL_ZMT_DOMAIN_PORT};
    // The first identifier is cleared before the name is copied in, because sameBytes below
    // compares stored bytes; undefined remains would make equal members differ.
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T ids[2] = {{}, port(3, 4)};
    const unsigned char wwn[8] = {0x21, 0x00, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    std::memcpy(ids[0].NodePortName, wwn, sizeof wwn);
    ASSERT_EQ(zel_fzsAddZoneAliasMembers(handle, "al_one", 2, types, ids), ZEL_SUCCESS);
    int count = 0;
    ZEL_FZS_ALIAS_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetZoneAliasList(handle, &count, &names), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "al_one");
    std::free(names);
    ZEL_FZS_ZONEMEMBER_TYPE_T* gotTypes = nullptr;
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* gotIds = nullptr;
    ASSERT_EQ(zel_fzsGetZoneAliasMemberList(handle, "al_one", &count, &gotTypes, &gotIds), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(zel::test::sameBytes(gotIds, ids, 2));
    std::free(gotTypes);
    std::free(gotIds);

    // Every item is read into a cleared identifier, so a repeat is told exactly and no bytes of an
    // earlier member go out with a later one.
    fabric.gateway().answers("Oper.Zoning.Alias.al_two.ZoneMemberList.20",
                             {Answer::of("1:2100aabbccddeeff,3:010203,"), Answer::of("2:0304,3:010203")});
    // The member 3:010203 arrives twice, after an eight byte name on the first page and after
    // 2:0304 on the second. It must be recognised as a repeat in spite of the different
    // predecessors. The read then fails and hands out no partial list.
    EXPECT_EQ(zel_fzsGetZoneAliasMemberList(handle, "al_two", &count, &gotTypes, &gotIds), ZEL_ERR_FAILED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(gotTypes, nullptr);
    fabric.gateway().answers("Oper.Zoning.Alias.al_two.ZoneMemberList.20",
                             {Answer::of("1:2100aabbccddeeff,3:010203"), Answer::of("")});
    // The first page holds two different members and the second is empty, which ends the list
    // without an error.
    ASSERT_EQ(zel_fzsGetZoneAliasMemberList(handle, "al_two", &count, &gotTypes, &gotIds), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    // Starts from a cleared identifier and sets just the three bytes of 010203, so the comparison
    // also requires zeros where bytes of the name before it could have remained.
    const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T expected = [] {
        ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
        id.NodePortID[0] = 1;
        id.NodePortID[1] = 2;
        id.NodePortID[2] = 3;
        return id;
    }();
    EXPECT_TRUE(zel::test::sameBytes(&gotIds[1], &expected));
    std::free(gotTypes);
    std::free(gotIds);

    ASSERT_EQ(zel_fzsDeleteZoneAlias(handle, "al_one"), ZEL_SUCCESS);
    // The second deletion must report the missing alias, which also confirms that the first one
    // took effect.
    EXPECT_EQ(zel_fzsDeleteZoneAlias(handle, "al_one"), ZEL_SMLERR_ALIAS_DOES_NOT_EXIST);
    clean();
}

}  // namespace
