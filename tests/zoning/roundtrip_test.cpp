// Random zone sets through their text, and through upload and retrieval with small pages: each must come
// back exactly as it went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace {

// Builds random zone sets from fixed seeds, sends each on a round trip and compares its XML before
// and after, so the text is the measure of equality. One trip runs through the parser alone; the
// other uploads the set to the fixture's switch and retrieves it, and there both texts pass
// through canonical() first, because alias order may differ. RandomZonesets makes the sets and
// hands them to the tests, which destroy them. The last test builds one set by hand to follow it
// through activation and deactivation.
std::string text(ZEL_FZS_ZONESET_T set) {
    int size = 0;
    char* buffer = nullptr;
    EXPECT_EQ(zel_ZonesetSaveToXML(set, &size, &buffer), ZEL_SUCCESS);
    // A std::string must not be built from a null pointer, so a failed save yields an empty text.
    std::string result = buffer == nullptr ? "" : buffer;
    std::free(buffer);
    return result;
}

// The text with the aliases sorted: a retrieval meets a set's aliases in the order its passes bring
// the members that name them, which the page size decides.
std::string canonical(const std::string& written) {
    static const std::string kOpen = "<zonealias>";
    static const std::string kClose = "</zonealias>";
    std::vector<std::string> aliases;
    std::string rest;
    std::size_t at = 0;
    // Cuts each alias element out and keeps what lies between. A text of head, alias b, alias a,
    // tail ends as a, b, head, tail. That form is good only for comparing, since the aliases now
    // stand in front of the root element.
    for (std::size_t open = written.find(kOpen); open != std::string::npos; open = written.find(kOpen, at)) {
        rest += written.substr(at, open - at);
        // Relies on a closing tag after each opening one: from npos, the addition would wrap round
        // to a small offset.
        const std::size_t close = written.find(kClose, open) + kClose.size();
        aliases.push_back(written.substr(open, close - open));
        at = close;
    }
    rest += written.substr(at);
    std::sort(aliases.begin(), aliases.end());
    std::string joined;
    for (const std::string& alias : aliases) joined += alias;
    return joined + rest;
}

// The seed fixes the sequence of draws, so a failing round can be repeated. An added or removed
// pick() changes every set drawn after it.
class RandomZonesets {
  public:
    explicit RandomZonesets(unsigned int seed) : random_(seed) {}

    // A set whose aliases are the ones its zones name, in the order they are first named, as a
    // retrieval finds them.
    ZEL_FZS_ZONESET_T make(const std::string& name) {
        ZEL_FZS_ZONESET_T set = zel_ZonesetCreate(name.c_str());
        const int aliasCount = pick(0, 3);
        std::vector<ZEL_FZS_ZONEALIAS_T> aliases;
        for (int i = 0; i < aliasCount; ++i) {
            // The index keeps names distinct whatever word() adds, as the zone number does below;
            // a repeated zone name would make a set that cannot be read back.
            ZEL_FZS_ZONEALIAS_T alias = zel_ZoneAliasCreate(("al_" + std::to_string(i) + word()).c_str());
            for (int m = pick(0, 4); m > 0; --m) add(alias, false);
            aliases.push_back(alias);
        }
        std::vector<bool> used(aliases.size(), false);
        for (int z = pick(0, 9); z > 0; --z) {
            ZEL_FZS_ZONE_T zone = zel_ZoneCreate(("z" + std::to_string(z) + word()).c_str());
            // The type is set before the members, so that hard zones may hold any member.
            zel_ZoneSetType(zone, pick(0, 3) == 0 ? ZEL_ZT_HARD_ACL : ZEL_ZT_SOFT);
            for (int m = pick(0, 7); m > 0; --m) add(zone, true);
            // Each alias has a one in three chance of being named by this zone. If the first zone
            // names only alias 1 and the next names 0 and 1, the set lists alias 1 before alias 0.
            for (std::size_t a = 0; a < aliases.size(); ++a) {
                if (pick(0, 2) != 0) continue;
                ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
                ZEL_FZS_ALIAS_NAME_T aliasName{};
                zel_ZoneAliasGetName(aliases[a], &aliasName);
                std::memcpy(id.AliasName, aliasName, sizeof aliasName);
                ZEL_FZS_ZONEMEMBER_T member = zel_MemberCreate(ZEL_ZMT_ALIASNAME, id);
                zel_ZoneAddMember(zone, member);
                // Only the first zone to name an alias adds it to the set; later ones just refer
                // to it by name.
                if (!used[a]) zel_ZonesetAddAlias(set, aliases[a]);
                used[a] = true;
            }
            EXPECT_EQ(zel_ZonesetAddZone(set, zone), ZEL_SUCCESS);
        }
        // Aliases that no zone named never joined the set, so nothing else would free them.
        for (std::size_t a = 0; a < aliases.size(); ++a) {
            if (!used[a]) zel_ZoneAliasDestroy(&aliases[a]);
        }
        return set;
    }

  private:
    // Both ends are included, so pick(0, 3) has four outcomes.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string word() {
        static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$^-_";
        std::string result = "_";
        // sizeof counts the terminating null: 66 characters give 67, and the last usable index is
        // 65.
        for (int i = pick(1, 12); i > 0; --i) result += kChars[pick(0, sizeof kChars - 2)];
        return result;
    }

    // Zones and aliases both arrive as a plain void pointer, so the flag must tell the truth about
    // which one it is.
    void add(void* group, bool zone) {
        ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
        ZEL_FZS_ZONEMEMBER_TYPE_T type = ZEL_ZMT_NODEPORTNAME;
        switch (pick(0, 2)) {
            case 0:
                for (unsigned char& byte : id.NodePortName) byte = static_cast<unsigned char>(pick(0, 255));
                // A fixed first byte keeps the random name from being all zeros, which the text
                // reader refuses.
                id.NodePortName[0] = 0x21;
                break;
            case 1:
                type = ZEL_ZMT_DOMAIN_PORT;
                id.DomainPortID.DomainId = static_cast<ZEL_DOMAINID_T>(pick(1, 239));
                id.DomainPortID.PortNo = pick(0, 255);
                break;
            default:
                type = ZEL_ZMT_NODEPORTID;
                for (unsigned char& byte : id.NodePortID) byte = static_cast<unsigned char>(pick(0, 255));
                // The first byte of a Fibre Channel address is the domain, hence the same range of
                // 1 to 239 as above.
                id.NodePortID[0] = static_cast<unsigned char>(pick(1, 239));
                break;
        }
        // An accepted member belongs to its group, while a refused one is still ours to destroy. A
        // group may therefore end up with fewer members than were drawn.
        ZEL_FZS_ZONEMEMBER_T member = zel_MemberCreate(type, id);
        if ((zone ? zel_ZoneAddMember(group, member) : zel_ZoneAliasAddMember(group, member)) != ZEL_SUCCESS)
            zel_MemberDestroy(&member);
    }

    std::mt19937 random_;
};

TEST(RoundTrip, RandomZonesetsThroughTheirText) {
    RandomZonesets random(7);
    for (int i = 0; i < 200; ++i) {
        ZEL_FZS_ZONESET_T set = random.make("set" + std::to_string(i));
        const std::string written = text(set);
        ZEL_FZS_ZONESET_T back = zel_ZonesetCreateFromXML(static_cast<int>(written.size()), written.data());
        ASSERT_NE(back, nullptr) << written;
        EXPECT_EQ(text(back), written);
        zel_ZonesetDestroy(&back);
        zel_ZonesetDestroy(&set);
    }
}

class SwitchRoundTrip : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        // Set before any zoning traffic, and well below the nine zones and ten members per zone
        // that make() can draw, so that lists span several pages.
        fabric.gateway().setZoningPageSize(3);
        connect();
    }
};

TEST_F(SwitchRoundTrip, RandomZonesetsThroughUploadAndRetrievalWithSmallPages) {
    RandomZonesets random(11);
    for (int i = 0; i < 25; ++i) {
        // The names run from set0 to set3, so from the fifth round on each upload meets an older
        // set with other content, and any remains of that would show in the comparison.
        const std::string name = "set" + std::to_string(i % 4);  // uploads replace sets of the same name
        ZEL_FZS_ZONESET_T set = random.make(name);
        const std::string written = text(set);
        ASSERT_EQ(zel_fzsAddZoneset(handle, set), ZEL_SUCCESS) << written;
        ZEL_FZS_ZONESET_T back = nullptr;
        ASSERT_EQ(zel_fzsGetZoneset(handle, name.c_str(), &back), ZEL_SUCCESS) << written;
        EXPECT_EQ(canonical(text(back)), canonical(written));
        // Both calls must hand back the edit session and admin access themselves. Checking in
        // every round shows which one failed to.
        EXPECT_FALSE(fabric.gateway().zoningEditOpen());
        EXPECT_FALSE(fabric.gateway().adminHeld());
        zel_ZonesetDestroy(&back);
        zel_ZonesetDestroy(&set);
    }
}

TEST_F(SwitchRoundTrip, AnActivatedSetReadsBackWithItsAliasesResolved) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("prod");
    ZEL_FZS_ZONEALIAS_T hosts = zel_ZoneAliasCreate("al_hosts");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    id.DomainPortID.DomainId = 2;
    id.DomainPortID.PortNo = 7;
    zel_ZoneAliasAddMember(hosts, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, id));
    zel_ZonesetAddAlias(set, hosts);
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z1");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T byAlias{};
    std::strcpy(byAlias.AliasName, "al_hosts");
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_ALIASNAME, byAlias));
    zel_ZonesetAddZone(set, zone);
    ASSERT_EQ(zel_fzsAddZoneset(handle, set), ZEL_SUCCESS);
    ASSERT_EQ(zel_fzsActivateZoneset(handle, "prod"), ZEL_SUCCESS);

    ZEL_FZS_ZONESET_NAME_T active{};
    ASSERT_EQ(zel_fzsGetActiveZonesetName(handle, &active), ZEL_SUCCESS);
    EXPECT_STREQ(active, "prod");
    ZEL_FZS_ZONESET_T read = nullptr;
    ASSERT_EQ(zel_fzsGetActiveZoneset(handle, &read), ZEL_SUCCESS);
    // Activation has replaced the alias by its member and dropped the alias element. In the id, 02
    // is the domain, the next three bytes are padding and 00000007 is the port.
    EXPECT_EQ(text(read),
              "<zoneset><name>prod</name><zone><name>z1</name><type>Soft</type>"
              "<member><type>2</type><id>0200000000000007</id></member></zone></zoneset>");
    zel_ZonesetDestroy(&read);

    ZEL_FZS_ZONESET_T all = nullptr;
    // The alias is gone from the active set but still stands in the zoning database, so it is
    // counted here.
    ASSERT_EQ(zel_fzsGetAllZonesAndAliases(handle, "everything", &all), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(all), 1);
    EXPECT_EQ(zel_ZonesetGetAliasCount(all), 1);
    zel_ZonesetDestroy(&all);

    ASSERT_EQ(zel_fzsDeactivateZoneset(handle), ZEL_SUCCESS);
    EXPECT_EQ(zel_fzsGetActiveZoneset(handle, &read), ZEL_ERR_NO_ACTIVE_ZONESET);
    // A failed read must leave a null handle, so that the caller has nothing to destroy.
    EXPECT_EQ(read, nullptr);
    zel_ZonesetDestroy(&set);
}

}  // namespace
