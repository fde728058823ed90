/*
 * Exercises the port configuration, capability and attribute objects on their own, without a
 * switch: they are created, set, copied, reset and destroyed through their C functions. A field is
 * either nil or read. Some read flags follow from the value held, others are stored apart and move
 * when set. Short lists and names live inside the object and longer ones on the heap, which the
 * tests observe by swapping the allocator for one that counts or refuses. Smart pointers own the
 * objects, so a test that stops early still releases them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "port/zel_portobj.h"
#include "zel_api.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Counts the objects' heap allocations, or refuses them, for the life of the object.
class Allocations {
  public:
    // Both statics are reset before the hook goes in, because they outlive the object and keep
    // what an earlier test left. The memory comes from malloc, as it may stay in an object after
    // the hook is gone. A refused request is counted too.
    explicit Allocations(bool refuse = false) {
        refuse_ = refuse;
        count_ = 0;
        zel::portobj::setAllocator([](std::size_t size) -> void* {
            ++count_;
            return refuse_ ? nullptr : std::malloc(size);
        });
    }
    // Takes the hook out even when an ASSERT leaves the test early. Otherwise a refusing hook
    // would fail the tests that run after it.
    ~Allocations() { zel::portobj::setAllocator(nullptr); }
    // A copy's destructor would remove the hook while the first object still relies on it.
    Allocations(const Allocations&) = delete;
    Allocations& operator=(const Allocations&) = delete;
    int count() const { return count_; }

  private:
    // Static because the hook is a lambda without captures and has no object to reach. Two
    // Allocations alive at once would therefore share one count, and the first to go would remove
    // the hook for both.
    static inline bool refuse_ = false;
    static inline int count_ = 0;
};

// The deleters let unique_ptr release the objects through their own Destroy functions. unique_ptr
// does not call a deleter for null, so a failed Create held in one is harmless.
struct CfgDeleter {
    void operator()(ZEL_PORTCFG_T* obj) const { zel_PortCfgDestroy(obj); }
};
struct CapsDeleter {
    void operator()(ZEL_PORTCAPS_T* obj) const { zel_PortCapsDestroy(obj); }
};
struct AttrsDeleter {
    void operator()(ZEL_PORTATTRS_T* obj) const { zel_PortAttrsDestroy(obj); }
};
using Cfg = std::unique_ptr<ZEL_PORTCFG_T, CfgDeleter>;
using Caps = std::unique_ptr<ZEL_PORTCAPS_T, CapsDeleter>;
using Attrs = std::unique_ptr<ZEL_PORTATTRS_T, AttrsDeleter>;

// Copies a list out for comparison. A nil list has a null pointer and a count of -1, which must
// not reach the pointer arithmetic, so it comes back as an empty vector. The result therefore
// cannot tell nil from empty; tests that care check the count.
template <typename T>
std::vector<T> items(const T* list, int count) {
    return list == nullptr ? std::vector<T>{} : std::vector<T>(list, list + count);
}

TEST(PortObjects, NewObjectsHoldNilButForTheirPort) {
    Cfg cfg{zel_PortCfgCreate(5)};
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(zel_PortCfgPort(cfg.get()), 5);
    using CfgReadOK = int (*)(const ZEL_PORTCFG_T*);
    // The getters share one signature, so a table of function pointers covers them. It is kept by
    // hand: a flag that is not listed here is not checked.
    for (const CfgReadOK readOK : {zel_PortCfgSymbolicNameReadOK,
                                   zel_PortCfgStateReadOK,
                                   zel_PortCfgTypeReadOK,
                                   zel_PortCfgLinkSpeedReadOK,
                                   zel_PortCfgExtendedCreditReadOK,
                                   zel_PortCfgBBCreditReadOK,
                                   zel_PortCfgISLSecurityReadOK,
                                   zel_PortCfgLCFEnableReadOK,
                                   zel_PortCfgVIEnableReadOK,
                                   zel_PortCfgMFSModeReadOK,
                                   zel_PortCfgMFS_TOVReadOK,
                                   zel_PortCfgAutoPerfTuningReadOK,
                                   zel_PortCfgIOStreamGuardModeReadOK,
                                   zel_PortCfgMSEnableReadOK,
                                   zel_PortCfgScanEnableReadOK,
                                   zel_PortCfgALFairnessReadOK,
                                   zel_PortCfgARB_FFReadOK,
                                   zel_PortCfgNoCloseReadOK,
                                   zel_PortCfgPDiscEnableReadOK,
                                   zel_PortCfgFANEnableReadOK,
                                   zel_PortCfgPrimaryTFMapReadOK,
                                   zel_PortCfgBackupTFMapReadOK,
                                   zel_PortCfgEthLinkSpeedReadOK,
                                   zel_PortCfgPFCPriorityReadOK,
                                   zel_PortCfgMaxNPIVConnectionsReadOK,
                                   zel_PortCfgAutoLoadBalanceReadOK}) {
        EXPECT_EQ(readOK(cfg.get()), 0);
    }
    // Nil for a list is a count of -1 with a null pointer, while a count of 0 is a list that was
    // read and is empty.
    EXPECT_EQ(zel_PortCfgPrimaryTFMapCount(cfg.get()), -1);
    EXPECT_EQ(zel_PortCfgPrimaryTFMap(cfg.get()), nullptr);
    EXPECT_EQ(zel_PortCfgSymbolicName(cfg.get()), nullptr);
    EXPECT_EQ(zel_PortCfgExtendedCredit(cfg.get()), -1);
    EXPECT_EQ(zel_PortCfgLCFEnable(cfg.get()), ZEL_FLAG_UNKNOWN);

    Caps caps{zel_PortCapsCreate(7)};
    EXPECT_EQ(zel_PortCapsPort(caps.get()), 7);
    EXPECT_EQ(zel_PortCapsMaxSymbolicNameLenReadOK(caps.get()), 0);
    EXPECT_EQ(zel_PortCapsEditTFPortMapReadOK(caps.get()), 0);
    EXPECT_EQ(zel_PortCapsEthSpeedsCount(caps.get()), -1);

    Attrs attrs{zel_PortAttrsCreate(9)};
    EXPECT_EQ(zel_PortAttrsPort(attrs.get()), 9);
    // These two flags start at 1, unlike the ones in the table below, with the fabric WWN itself
    // all zeros. A reader that fails to get the value has to clear the flag.
    EXPECT_EQ(zel_PortAttrsFabricWWNReadOK(attrs.get()), 1);
    EXPECT_EQ(zel_PortAttrsNeighborSwitchWWNReadOK(attrs.get()), 1);
    using AttrsFlag = int (*)(const ZEL_PORTATTRS_T*);
    for (const AttrsFlag flag :
         {zel_PortAttrsWWPNReadOK, zel_PortAttrsPortIDReadOK, zel_PortAttrsMediaTypeReadOK,
          zel_PortAttrsMediaModuleTypeReadOK, zel_PortAttrsTypeReadOK, zel_PortAttrsServerWWPNReadOK,
          zel_PortAttrsLoginLimitExceededReadOK, zel_PortAttrsIsFIPProcessingPortReadOK,
          zel_PortAttrsEthMACReadOK, zel_PortAttrsIsSyncAcquiredReadOK, zel_PortAttrsDonatedToPortReadOK,
          zel_PortAttrsPTPartnerReadOK}) {
        EXPECT_EQ(flag(attrs.get()), 0);
    }
    // INT_MIN is the nil here because -1 is taken: it says that the port donates to no other port.
    EXPECT_EQ(zel_PortAttrsDonatedToPort(attrs.get()), INT_MIN);
    EXPECT_EQ(zel_PortAttrsActiveTFPortCount(attrs.get()), -1);
    const unsigned char zero[8] = {};
    EXPECT_EQ(std::memcmp(zel_PortAttrsFabricWWN(attrs.get()), zero, 8), 0);
}

// The flags of these fields are worked out from the value, so storing the nil value is the way to
// clear them. Each field has its own nil: ZEL_MFS_UNKNOWN, -1 for the extended credit, INT_MIN for
// the donation.
TEST(PortObjects, AFieldSetToItsNilValueCountsAsUnread) {
    Cfg cfg{zel_PortCfgCreate(1)};
    Attrs attrs{zel_PortAttrsCreate(1)};
    EXPECT_EQ(zel_PortCfgSetMFSMode(cfg.get(), ZEL_MFS_NORMAL), cfg.get());
    EXPECT_EQ(zel_PortCfgMFSModeReadOK(cfg.get()), 1);
    zel_PortCfgSetMFSMode(cfg.get(), ZEL_MFS_UNKNOWN);
    EXPECT_EQ(zel_PortCfgMFSModeReadOK(cfg.get()), 0);
    // Zero is a credit like any other and counts as read.
    zel_PortCfgSetExtendedCredit(cfg.get(), 0);
    EXPECT_EQ(zel_PortCfgExtendedCreditReadOK(cfg.get()), 1);
    zel_PortCfgSetExtendedCredit(cfg.get(), -1);
    EXPECT_EQ(zel_PortCfgExtendedCreditReadOK(cfg.get()), 0);
    zel_PortAttrsSetDonatedToPort(attrs.get(), -1);
    EXPECT_EQ(zel_PortAttrsDonatedToPortReadOK(attrs.get()), 1);
    zel_PortAttrsSetDonatedToPort(attrs.get(), INT_MIN);
    EXPECT_EQ(zel_PortAttrsDonatedToPortReadOK(attrs.get()), 0);
    // A false flag is a value that was read; the nil of a flag is ZEL_FLAG_UNKNOWN.
    zel_PortAttrsSetIsSyncAcquired(attrs.get(), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortAttrsIsSyncAcquired(attrs.get()), ZEL_FLAG_FALSE);
    EXPECT_EQ(zel_PortAttrsIsSyncAcquiredReadOK(attrs.get()), 1);
}

// Here the flag is stored beside the value. A caller that sets the WWPN or the type and forgets
// the flag leaves a field that still reads as not OK.
TEST(PortObjects, ExplicitFlagsMoveOnlyWhenSet) {
    Attrs attrs{zel_PortAttrsCreate(3)};
    const unsigned char wwn[8] = {0x20, 0x00, 0x00, 0xc0, 0xdd, 0x01, 0x02, 0x03};
    EXPECT_EQ(zel_PortAttrsSetWWPN(attrs.get(), wwn), attrs.get());
    EXPECT_EQ(std::memcmp(zel_PortAttrsWWPN(attrs.get()), wwn, 8), 0);
    EXPECT_EQ(zel_PortAttrsWWPNReadOK(attrs.get()), 0);
    zel_PortAttrsSetWWPNReadOK(attrs.get(), 1);
    EXPECT_EQ(zel_PortAttrsWWPNReadOK(attrs.get()), 1);
    zel_PortAttrsSetType(attrs.get(), ZEL_PORTTYPE_F);
    EXPECT_EQ(zel_PortAttrsTypeReadOK(attrs.get()), 0);
    // The flag is kept as given and not reduced to 1, so callers should test it against 0.
    zel_PortAttrsSetFabricWWNReadOK(attrs.get(), 7);
    EXPECT_EQ(zel_PortAttrsFabricWWNReadOK(attrs.get()), 7);
    const unsigned char mac[6] = {1, 2, 3, 4, 5, 6};
    zel_PortAttrsSetEthMAC(attrs.get(), mac);
    EXPECT_EQ(std::memcmp(zel_PortAttrsEthMAC(attrs.get()), mac, 6), 0);
    // Setting a field from its own bytes is harmless.
    zel_PortAttrsSetEthMAC(attrs.get(), zel_PortAttrsEthMAC(attrs.get()));
    EXPECT_EQ(std::memcmp(zel_PortAttrsEthMAC(attrs.get()), mac, 6), 0);
}

TEST(PortObjects, ListsStayInlineUpToTheirCapacity) {
    Caps caps{zel_PortCapsCreate(2)};
    const ZEL_LINKSPEED_T six[] = {ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_2GIG,  ZEL_LINKSPEED_4GIG,
                                   ZEL_LINKSPEED_8GIG, ZEL_LINKSPEED_10GIG, ZEL_LINKSPEED_AUTO};
    // Made after the object, since Create itself goes through the allocator and would be counted.
    Allocations allocations;
    // Five speeds fit inside the object and the sixth needs the heap, hence the counts of 0 and
    // then 1.
    ASSERT_EQ(zel_PortCapsSetSpeeds(caps.get(), 5, six), caps.get());
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_THAT(items(zel_PortCapsSpeeds(caps.get()), zel_PortCapsSpeedsCount(caps.get())),
                ElementsAreArray(six, 5));
    ASSERT_EQ(zel_PortCapsSetSpeeds(caps.get(), 6, six), caps.get());
    EXPECT_EQ(allocations.count(), 1);
    EXPECT_THAT(items(zel_PortCapsSpeeds(caps.get()), 6), ElementsAreArray(six));
    // Two items back inline, from the list's own storage: the heap array goes, the items stay.
    ASSERT_EQ(zel_PortCapsSetSpeeds(caps.get(), 2, zel_PortCapsSpeeds(caps.get()) + 3), caps.get());
    // The source was item 3 of the old list, so the 8 and 10 gig speeds remain. They must be taken
    // before the heap array is released, or they would be read from freed memory.
    EXPECT_THAT(items(zel_PortCapsSpeeds(caps.get()), zel_PortCapsSpeedsCount(caps.get())),
                ElementsAre(ZEL_LINKSPEED_8GIG, ZEL_LINKSPEED_10GIG));
    EXPECT_EQ(allocations.count(), 1);
}

TEST(PortObjects, EmptyAndNilListsDiffer) {
    Cfg cfg{zel_PortCfgCreate(4)};
    const uint16_t ports[] = {3, 4, 7};
    ASSERT_EQ(zel_PortCfgSetBackupTFMap(cfg.get(), 3, ports), cfg.get());
    // A count of 0 needs no items, so null is accepted, and the list counts as read with a pointer
    // that is not null.
    ASSERT_EQ(zel_PortCfgSetBackupTFMap(cfg.get(), 0, nullptr), cfg.get());
    EXPECT_EQ(zel_PortCfgBackupTFMapCount(cfg.get()), 0);
    EXPECT_EQ(zel_PortCfgBackupTFMapReadOK(cfg.get()), 1);
    EXPECT_NE(zel_PortCfgBackupTFMap(cfg.get()), nullptr);
    ASSERT_EQ(zel_PortCfgSetBackupTFMap(cfg.get(), 3, ports), cfg.get());
    // Any negative count makes the list nil whatever the items are: -5 is stored as -1.
    ASSERT_EQ(zel_PortCfgSetBackupTFMap(cfg.get(), -5, ports), cfg.get());
    EXPECT_EQ(zel_PortCfgBackupTFMapCount(cfg.get()), -1);
    EXPECT_EQ(zel_PortCfgBackupTFMapReadOK(cfg.get()), 0);
    EXPECT_EQ(zel_PortCfgBackupTFMap(cfg.get()), nullptr);
    // Items missing for a positive count are refused like a failed allocation.
    EXPECT_EQ(zel_PortCfgSetBackupTFMap(cfg.get(), 2, nullptr), nullptr);
    // The refused call changed nothing: the list is still nil from the step before.
    EXPECT_EQ(zel_PortCfgBackupTFMapCount(cfg.get()), -1);
}

TEST(PortObjects, NamesUpToFifteenCharactersStayInline) {
    Cfg cfg{zel_PortCfgCreate(6)};
    // Counting starts after the object exists, so the counts cover the names alone. Fifteen
    // characters and the terminator fill 16 bytes; the sixteenth character moves the name to the
    // heap.
    Allocations allocations;
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), "fifteen-chars!!"), cfg.get());
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_STREQ(zel_PortCfgSymbolicName(cfg.get()), "fifteen-chars!!");
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), "sixteen-chars!!!"), cfg.get());
    EXPECT_EQ(allocations.count(), 1);
    EXPECT_STREQ(zel_PortCfgSymbolicName(cfg.get()), "sixteen-chars!!!");
    // Shortened through its own text: the heap copy goes only after the text was taken.
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), zel_PortCfgSymbolicName(cfg.get()) + 8), cfg.get());
    // Eight characters into "sixteen-chars!!!" the text is "chars!!!", short enough to be held
    // inline again.
    EXPECT_STREQ(zel_PortCfgSymbolicName(cfg.get()), "chars!!!");
    EXPECT_EQ(zel_PortCfgSymbolicNameReadOK(cfg.get()), 1);
    // A null name is the nil of this field and clears the read flag with it.
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), nullptr), cfg.get());
    EXPECT_EQ(zel_PortCfgSymbolicName(cfg.get()), nullptr);
    EXPECT_EQ(zel_PortCfgSymbolicNameReadOK(cfg.get()), 0);
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), ""), cfg.get());
    EXPECT_STREQ(zel_PortCfgSymbolicName(cfg.get()), "");
    EXPECT_EQ(zel_PortCfgSymbolicNameReadOK(cfg.get()), 1);
}

// A setter returns null when it cannot get memory and leaves the old value whole, so a caller may
// carry on with the object.
TEST(PortObjects, AFailedAllocationKeepsWhatWasThere) {
    Cfg cfg{zel_PortCfgCreate(8)};
    const uint16_t ports[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(zel_PortCfgSetPrimaryTFMap(cfg.get(), 7, ports), cfg.get());
    ASSERT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), "a name held on the heap"), cfg.get());
    Cfg to{zel_PortCfgCreate(9)};
    zel_PortCfgSetState(to.get(), ZEL_PS_OFFLINE);
    // Refusal starts once both objects are filled, because the set-up needs the allocator itself.
    Allocations refused(true);
    EXPECT_EQ(zel_PortCfgSetPrimaryTFMap(cfg.get(), 9, ports), nullptr);
    EXPECT_EQ(zel_PortCfgSetSymbolicName(cfg.get(), "another name on the heap"), nullptr);
    EXPECT_THAT(items(zel_PortCfgPrimaryTFMap(cfg.get()), zel_PortCfgPrimaryTFMapCount(cfg.get())),
                ElementsAreArray(ports, 7));
    EXPECT_STREQ(zel_PortCfgSymbolicName(cfg.get()), "a name held on the heap");
    // Create reports a refused allocation by returning null as well.
    EXPECT_EQ(zel_PortCfgCreate(1), nullptr);

    // A copy is all or nothing. The heap name cannot be duplicated, so the target keeps its own
    // state and its nil name, and even fields that need no memory are not taken over.
    EXPECT_EQ(zel_PortCfgCopy(to.get(), cfg.get()), nullptr);
    EXPECT_EQ(zel_PortCfgState(to.get()), ZEL_PS_OFFLINE);
    EXPECT_EQ(zel_PortCfgSymbolicName(to.get()), nullptr);
}

TEST(PortObjects, CopiesShareNoStorage) {
    Cfg from{zel_PortCfgCreate(10)};
    Cfg to{zel_PortCfgCreate(11)};
    const uint16_t ports[] = {20, 21, 22, 23, 24, 25, 26, 27};
    zel_PortCfgSetSymbolicName(from.get(), "twenty-characters-ab");
    zel_PortCfgSetPrimaryTFMap(from.get(), 8, ports);
    // A list of one item beside one of eight, so that the copy meets a short list as well as a
    // longer one.
    zel_PortCfgSetBackupTFMap(from.get(), 1, ports);
    zel_PortCfgSetType(from.get(), ZEL_PORTTYPE_TH);
    // Gives the target a heap name of its own, which the copy has to release when it replaces it.
    zel_PortCfgSetSymbolicName(to.get(), "to's own name, on the heap");
    ASSERT_EQ(zel_PortCfgCopy(to.get(), from.get()), to.get());
    // The source is destroyed before the checks: a pointer still shared with it would now lead to
    // freed memory.
    from.reset();
    // The port number is the target's identity and is not copied: it stays 11, not 10.
    EXPECT_EQ(zel_PortCfgPort(to.get()), 11);
    EXPECT_STREQ(zel_PortCfgSymbolicName(to.get()), "twenty-characters-ab");
    EXPECT_THAT(items(zel_PortCfgPrimaryTFMap(to.get()), zel_PortCfgPrimaryTFMapCount(to.get())),
                ElementsAreArray(ports));
    EXPECT_THAT(items(zel_PortCfgBackupTFMap(to.get()), zel_PortCfgBackupTFMapCount(to.get())),
                ElementsAre(20));
    EXPECT_EQ(zel_PortCfgType(to.get()), ZEL_PORTTYPE_TH);
    // Onto itself: nothing changes and nothing is read after release.
    ASSERT_EQ(zel_PortCfgCopy(to.get(), to.get()), to.get());
    EXPECT_STREQ(zel_PortCfgSymbolicName(to.get()), "twenty-characters-ab");
    EXPECT_EQ(zel_PortCfgPrimaryTFMapCount(to.get()), 8);
}

TEST(PortObjects, InitReleasesEverythingAndKeepsThePort) {
    Attrs attrs{zel_PortAttrsCreate(12)};
    const uint16_t ports[] = {1, 2, 3, 4, 5};
    zel_PortAttrsSetActiveTHPorts(attrs.get(), 5, ports);
    zel_PortAttrsSetSlot(attrs.get(), 3);
    // Cleared so that the check below can see Init put the flag back to its starting 1, where
    // zeroing the object would leave 0.
    zel_PortAttrsSetFabricWWNReadOK(attrs.get(), 0);
    EXPECT_EQ(zel_PortAttrsInit(attrs.get()), attrs.get());
    EXPECT_EQ(zel_PortAttrsPort(attrs.get()), 12);
    EXPECT_EQ(zel_PortAttrsActiveTHPortCount(attrs.get()), -1);
    EXPECT_EQ(zel_PortAttrsSlotReadOK(attrs.get()), 0);
    EXPECT_EQ(zel_PortAttrsFabricWWNReadOK(attrs.get()), 1);

    Cfg cfg{zel_PortCfgCreate(13)};
    zel_PortCfgSetSymbolicName(cfg.get(), "a name held on the heap");
    zel_PortCfgSetPrimaryTFMap(cfg.get(), 5, ports);
    // Init keeps the port the object has at that moment, 14, and not the 13 it was created with.
    zel_PortCfgSetPort(cfg.get(), 14);
    zel_PortCfgInit(cfg.get());
    EXPECT_EQ(zel_PortCfgPort(cfg.get()), 14);
    EXPECT_EQ(zel_PortCfgSymbolicName(cfg.get()), nullptr);
    // What Destroy releases, the leak check sees.
    Caps caps{zel_PortCapsCreate(15)};
    const ZEL_PORTSTATE_T states[] = {ZEL_PS_ONLINE, ZEL_PS_OFFLINE, ZEL_PS_DIAGNOSTICS, ZEL_PS_DOWNED,
                                      ZEL_PS_OTHER};
    zel_PortCapsSetStates(caps.get(), 5, states);
    // Called directly because the deleter never passes null: Destroy must accept it.
    zel_PortCapsDestroy(nullptr);
}

}  // namespace
