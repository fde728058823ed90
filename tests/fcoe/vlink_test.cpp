// Virtual links: the server tree, the virtual-link list, and their reset.
#include <cstring>

#include "fcoe_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kServerDoesNotExist = 484;
constexpr uint32_t kHostDoesNotExist = 485;

class FcoeVirtualLinks : public zel::test::FcoeTest {
  protected:
    void server(int n, const char* mac = "0a0b0c0d0e0f") {
        zel::sim::Switch sw = fabric.gateway();
        sw.set("Oper.Fcf.Server." + std::to_string(n) + ".Port", std::to_string(n + 1));
        sw.set("Oper.Fcf.Server." + std::to_string(n) + ".Vlan", "100");
        sw.set("Oper.Fcf.Server." + std::to_string(n) + ".MAC", mac);
        sw.fail("Oper.Fcf.Server." + std::to_string(n) + ".VirtualHost.0.Port", kHostDoesNotExist);
    }
    void servers(int count) {
        for (int n = 0; n < count; ++n) server(n);
        for (int n = count; n < count + 4; ++n) {
            fabric.gateway().fail("Oper.Fcf.Server." + std::to_string(n) + ".Port", kServerDoesNotExist);
        }
    }
};

// Firmware that reports how each virtual host logged in.
class FcoeVirtualLinksWithLoginMethod : public FcoeVirtualLinks {
  protected:
    FcoeVirtualLinksWithLoginMethod() { revision = 0x09000A00; }
};

// Five hosts on server 0, each with values of its own; host m has port 10 + m, VLAN 200 + m and logged in
// by FDISC when m is odd.
void fiveHosts(zel::sim::Switch sw) {
    sw.unscript("Oper.Fcf.Server.0.VirtualHost.0.Port");
    for (int m = 0; m < 5; ++m) {
        const std::string host = "Oper.Fcf.Server.0.VirtualHost." + std::to_string(m) + ".";
        sw.set(host + "Port", std::to_string(10 + m));
        sw.set(host + "Vlan", std::to_string(200 + m));
        sw.set(host + "MAC", "0e0fc00102" + std::to_string(10 + m));
        sw.set(host + "PortID", "0102" + std::to_string(10 + m));
        sw.set(host + "PWWN", "20000011223344" + std::to_string(10 + m));
        sw.set(host + "Secs", std::to_string(1000 + m));
        sw.set(host + "State", "HOST_STATE_LOGGED_IN");
        sw.set(host + "LoginMethod", m % 2 == 1 ? "FDISC" : "FLOGI");
    }
    sw.fail("Oper.Fcf.Server.0.VirtualHost.5.Port", kHostDoesNotExist);
}

// Each host's fields come from its own keys, in both batches; the login method as `method(m)` gives it.
template <typename Method>
void expectFiveHosts(const ZEL_FCOE_SERVER_T& server, Method method) {
    ASSERT_EQ(server.VHostCount, 5u);
    for (int m = 0; m < 5; ++m) {
        const ZEL_FCOE_VIRTUAL_HOST_T& host = server.VHosts[m];
        EXPECT_EQ(host.Port, 10 + m) << m;
        EXPECT_EQ(host.Vlan, 200 + m) << m;
        EXPECT_EQ(host.FcoeMac[5], 0x10 + m) << m;
        EXPECT_EQ(host.PortId[2], 0x10 + m) << m;
        EXPECT_EQ(host.PortWWN[7], 0x10 + m) << m;
        EXPECT_EQ(host.LoggedInTime, 1000u + static_cast<unsigned>(m)) << m;
        EXPECT_EQ(host.VHostState, ZEL_VHOST_STATE_LOGGED_IN) << m;
        EXPECT_EQ(host.LoginMethod, method(m)) << m;
    }
}

TEST_F(FcoeVirtualLinks, OlderFirmwareReadsSevenKeysPerHostAndNoLoginMethod) {
    servers(1);
    fiveHosts(fabric.gateway());
    ZEL_FCOE_SERVER_T* list = nullptr;
    int count = 0;
    ASSERT_EQ(zel_fcoeGetVirtualLinks(handle, &list, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    expectFiveHosts(list[0], [](int) { return ZEL_HOST_LOGIN_UNKNOWN; });
    zel_fcoeFreeVirtualLinks(&list, count);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Contains("Oper.Fcf.Server.0.VirtualHost.7.State"));
    EXPECT_THAT(sent, testing::Not(Contains("Oper.Fcf.Server.0.VirtualHost.8.Port")));
    EXPECT_THAT(sent, testing::Not(Contains(testing::HasSubstr("LoginMethod"))));
}

TEST_F(FcoeVirtualLinksWithLoginMethod, NewerFirmwareAlsoReadsHowEachHostLoggedIn) {
    servers(1);
    fiveHosts(fabric.gateway());
    ZEL_FCOE_SERVER_T* list = nullptr;
    int count = 0;
    ASSERT_EQ(zel_fcoeGetVirtualLinks(handle, &list, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    expectFiveHosts(list[0], [](int m) { return m % 2 == 1 ? ZEL_HOST_LOGIN_FDISC : ZEL_HOST_LOGIN_FLOGI; });
    zel_fcoeFreeVirtualLinks(&list, count);
    const std::vector<std::string> sent = commands();
    const auto first = std::find(sent.begin(), sent.end(), "Oper.Fcf.Server.0.VirtualHost.0.Port");
    ASSERT_GE(std::distance(first, sent.end()), 8);
    EXPECT_EQ(first[7], "Oper.Fcf.Server.0.VirtualHost.0.LoginMethod");
    EXPECT_EQ(first[8], "Oper.Fcf.Server.0.VirtualHost.1.Port");
}

TEST_F(FcoeVirtualLinks, FiveServersAreReadInTwoBatches) {
    servers(5);
    ZEL_FCOE_SERVER_T* list = nullptr;
    int count = 0;
    ASSERT_EQ(zel_fcoeGetVirtualLinks(handle, &list, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(list[4].Port, 5);
    EXPECT_EQ(list[0].CnaMac[5], 0x0f);
    EXPECT_EQ(list[0].VHostCount, 0u);
    EXPECT_EQ(list[0].VHosts, nullptr);
    zel_fcoeFreeVirtualLinks(&list, count);
    const std::vector<std::string> sent = commands();
    EXPECT_THAT(sent, Contains("Oper.Fcf.Server.7.MAC"));
    EXPECT_THAT(sent, testing::Not(Contains("Oper.Fcf.Server.8.Port")));
}

TEST_F(FcoeVirtualLinks, AShortMacOrAPortWithoutDigitsFailsTheTreeAndHandsOutNothing) {
    servers(1);
    for (const auto& [key, value] :
         {std::pair{"Oper.Fcf.Server.0.MAC", "0a0b0c"}, std::pair{"Oper.Fcf.Server.0.Port", "x"}}) {
        server(0);
        fabric.gateway().set(key, value);
        ZEL_FCOE_SERVER_T* list = reinterpret_cast<ZEL_FCOE_SERVER_T*>(&list);
        int count = 3;
        EXPECT_EQ(zel_fcoeGetVirtualLinks(handle, &list, &count), ZEL_ERR_INVALID_RESPONSE) << key;
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(FcoeVirtualLinks, WithoutTheListEveryHostBecomesAnOldStyleLink) {
    servers(1);
    zel::sim::Switch sw = fabric.gateway();
    const std::string host = "Oper.Fcf.Server.0.VirtualHost.0.";
    sw.unscript(host + "Port");
    sw.set(host + "Port", "9");
    sw.set(host + "Vlan", "200");
    sw.set(host + "MAC", "0e0fc0010203");
    sw.set(host + "PortID", "010203");
    sw.set(host + "PWWN", "2000001122334455");
    sw.set(host + "Secs", "77");
    sw.set(host + "State", "HOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC");
    sw.set(host + "LoginMethod", "FDISC");
    sw.fail("Oper.Fcf.Server.0.VirtualHost.1.Port", kHostDoesNotExist);
    ZEL_VLINK_T* links = nullptr;
    size_t count = 0;
    ASSERT_EQ(zel_fcoeGetVLinks(handle, &links, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(links[0].Type, ZEL_VLINK_TYPE_VHOST_OLD);
    const ZEL_VHOST_OLD_T& old = links[0].Val.VhostOld;
    EXPECT_EQ(old.FipPort, 1);
    EXPECT_EQ(old.FcoePort, 9);
    EXPECT_EQ(old.VnportId[2], 0x03);
    EXPECT_EQ(old.LoggedInTime, 77u);
    EXPECT_EQ(old.VHostState, ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC);
    EXPECT_STREQ(old.State, "HOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC");
    zel_fcoeFreeVLinks(links, count);
}

TEST_F(FcoeVirtualLinks, TheListIsPagedAndEachLinkAskedByName) {
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Fcf.SMLSupport", "Trees,VLinkList");
    sw.set("Oper.Fcf.VLinkList.64", "h1-ENODE,s2-FCF,");
    sw.set("Oper.Fcf.VLinkList.64.s2-FCF", "");
    sw.set("Oper.Fcf.VLink.h1-ENODE.VHost.State", "HOST_STATE_ADVERTISE_SENT_WITH_SWITCH_MAC");
    sw.set("Oper.Fcf.VLink.h1-ENODE.VHost.LoginMethod", "FLOGI");
    sw.set("Oper.Fcf.VLink.h1-ENODE.VHost.RouteToPort", "-2");
    sw.set("Oper.Fcf.VLink.s2-FCF.VISL.DomainId", "260");
    sw.set("Oper.Fcf.VLink.s2-FCF.VISL.State", "FCF_STATE_SOMETHING_NEW");
    // Fields the switch leaves empty are passed over.
    const char* vhost[] = {"ENodeMac", "FipPort",  "FipVlan", "VNPortMac", "FcoePort",
                           "FcoeVlan", "VNPortID", "WWPN",    "WWNN",      "Secs"};
    for (const char* f : vhost) sw.set(std::string("Oper.Fcf.VLink.h1-ENODE.VHost.") + f, "");
    const char* visl[] = {"Mac", "LocalPort", "RemotePort", "Vlan", "WWPN", "WWNN", "Secs"};
    for (const char* f : visl) sw.set(std::string("Oper.Fcf.VLink.s2-FCF.VISL.") + f, "");
    ZEL_VLINK_T* links = nullptr;
    size_t count = 0;
    ASSERT_EQ(zel_fcoeGetVLinks(handle, &links, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(links[0].Type, ZEL_VLINK_TYPE_VHOST);
    EXPECT_EQ(links[0].Val.Vhost.VHostState, ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_SWITCH_MAC);
    EXPECT_EQ(links[0].Val.Vhost.LoginMethod, ZEL_HOST_LOGIN_FLOGI);
    EXPECT_EQ(links[0].Val.Vhost.RouteToPort, -2);
    EXPECT_EQ(links[1].Type, ZEL_VLINK_TYPE_VISL);
    EXPECT_EQ(links[1].Val.Visl.DomainId, 4);
    EXPECT_EQ(links[1].Val.Visl.VISLState, ZEL_VISL_STATE_UNKNOWN);
    zel_fcoeFreeVLinks(links, count);
    const std::vector<std::string> sent = commands();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& c) { return c.rfind("Oper.Fcf.VLink.h1-ENODE.", 0) == 0; }),
              13);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& c) { return c.rfind("Oper.Fcf.VLink.s2-FCF.", 0) == 0; }),
              9);
    EXPECT_THAT(sent, Contains("Oper.Fcf.VLinkList.64.s2-FCF"));
}

TEST_F(FcoeVirtualLinks, ListAnswersThatCannotBeTrustedFail) {
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Fcf.SMLSupport", "VLinkList");
    struct Case {
        const char* page;
        ZEL_RESULT_T rc;
    };
    // A name of neither kind; a page whose cursor brings the same page again; a port without digits; a
    // state text longer than a record keeps.
    const Case cases[] = {{"oddname", ZEL_ERR_INVALID_RESPONSE},
                          {"a-FCF,", ZEL_ERR_INVALID_RESPONSE},
                          {"b-FCF", ZEL_ERR_INVALID_RESPONSE},
                          {"c-FCF", ZEL_ERR_INVALID_RESPONSE},
                          {"d-FCF", ZEL_SUCCESS}};
    sw.set("Oper.Fcf.VLinkList.64.a-FCF", "a-FCF,");
    for (const char* link : {"a-FCF", "b-FCF", "c-FCF", "d-FCF"}) {
        for (const char* f :
             {"Mac", "LocalPort", "RemotePort", "Vlan", "WWPN", "WWNN", "DomainId", "Secs", "State"}) {
            sw.set(std::string("Oper.Fcf.VLink.") + link + ".VISL." + f, "");
        }
    }
    sw.set("Oper.Fcf.VLink.b-FCF.VISL.LocalPort", "none");
    sw.set("Oper.Fcf.VLink.c-FCF.VISL.State", std::string(51, 'S'));
    sw.set("Oper.Fcf.VLink.d-FCF.VISL.State", std::string(50, 'S'));
    for (const Case& c : cases) {
        sw.set("Oper.Fcf.VLinkList.64", c.page);
        ZEL_VLINK_T* links = nullptr;
        size_t count = 5;
        EXPECT_EQ(zel_fcoeGetVLinks(handle, &links, &count), c.rc) << c.page;
        if (c.rc == ZEL_SUCCESS) {
            ASSERT_EQ(count, 1u);
            EXPECT_EQ(std::strlen(links[0].Val.Visl.State), 50u);
            zel_fcoeFreeVLinks(links, count);
            continue;
        }
        EXPECT_EQ(links, nullptr) << c.page;
        EXPECT_EQ(count, 0u) << c.page;
    }
}

// A refused field fails either form, but the two report it differently: the tree through the group's
// check, which converts the switch's number, the list as 4096 plus the number itself.
TEST_F(FcoeVirtualLinks, RefusedFieldsFailTheTreeConvertedAndTheListUnconverted) {
    constexpr uint32_t kBadValue = 5;  // converted: ZEL_ERR_INVALID_VALUE
    servers(1);
    fabric.gateway().fail("Oper.Fcf.Server.0.Vlan", kBadValue);
    ZEL_FCOE_SERVER_T* list = nullptr;
    int serverCount = 3;
    EXPECT_EQ(zel_fcoeGetVirtualLinks(handle, &list, &serverCount), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(serverCount, 0);

    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Fcf.SMLSupport", "VLinkList");
    sw.set("Oper.Fcf.VLinkList.64", "e-FCF");
    for (const char* f :
         {"Mac", "LocalPort", "RemotePort", "Vlan", "WWPN", "WWNN", "DomainId", "Secs", "State"}) {
        sw.set(std::string("Oper.Fcf.VLink.e-FCF.VISL.") + f, "");
    }
    sw.fail("Oper.Fcf.VLink.e-FCF.VISL.Vlan", kBadValue);
    ZEL_VLINK_T* links = nullptr;
    size_t linkCount = 3;
    EXPECT_EQ(zel_fcoeGetVLinks(handle, &links, &linkCount), ZEL_SMLERR_START + kBadValue);
    EXPECT_EQ(links, nullptr);
    EXPECT_EQ(linkCount, 0u);
}

TEST_F(FcoeVirtualLinks, ResetSendsOneGroupUnderAdminOnly) {
    ZEL_WWN_T wwns[] = {{0x20, 0, 0, 0, 0, 0, 0, 1}, {0x20, 0, 0, 0, 0, 0, 0, 2}};
    ASSERT_EQ(zel_fcoeClearVirtualLinks(handle, wwns, 2), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Fcf.ResetVirtualLink.2000000000000001",
                                        "Cmd.Fcf.ResetVirtualLink.2000000000000002", "Cmd.Switch.RelAdmin"));
    fabric.clearLog();
    EXPECT_EQ(zel_fcoeClearVirtualLinks(handle, wwns, 0), ZEL_SUCCESS);
    EXPECT_EQ(zel_fcoeClearVirtualLinks(handle, nullptr, 0), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(FcoeVirtualLinks, ResetWithoutAdminReleasesNothingAndIsRefusedWhenDeferred) {
    ZEL_WWN_T wwn[] = {{0x20, 0, 0, 0, 0, 0, 0, 1}};
    fabric.gateway().fail("Cmd.Switch.ReqAdmin", zel::sim::smlerr::kAlreadyAdmin);
    EXPECT_EQ(zel_fcoeClearVirtualLinks(handle, wwn, 1), ZEL_ERR_ADMIN_LOCKED);
    // Admin mode is asked for again while another holds it, and never released.
    EXPECT_THAT(commands(), testing::Each(std::string("Cmd.Switch.ReqAdmin")));
    fabric.gateway().unscript("Cmd.Switch.ReqAdmin");
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_fcoeClearVirtualLinks(handle, wwn, 1), ZEL_ERR_DEFERRED_MODE_ACTIVE);
    EXPECT_THAT(commands(), IsEmpty());
    EXPECT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

}  // namespace
