// The SML text on the wire: packing, reply items, single-text messages, notifications and key fields.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sml/zel_smlmsg.h"
#include "sml_test.h"
#include "support/zel_test.h"

namespace {

using zel::test::Group;
using zel::test::heldBytes;
using zel::test::kMarker;
using zel::test::makeReply;
using zel::test::TraceCapture;

// One packing round from `offset`.
struct Packed {
    int count = 0;
    int datalen = -1;
    std::string text;
    ZEL_SML_REQ_T message{};
};

Packed pack(Group& group, int offset) {
    Packed packed;
    std::memset(packed.message.data, 'x', sizeof packed.message.data);  // packing clears what it uses
    packed.count = zel_smlMgPackCommands(group.mg, offset, &packed.message, &packed.datalen);
    packed.text.assign(packed.message.data, strnlen(packed.message.data, 1396));
    return packed;
}

TEST(Packing, CommandsShareAMessageUpTo1396Characters) {
    Group group;
    ASSERT_EQ(group.add(std::string(400, 'a')), ZEL_SUCCESS);
    ASSERT_EQ(group.add(std::string(500, 'b')), ZEL_SUCCESS);
    ASSERT_EQ(group.add(std::string(600, 'c')), ZEL_SUCCESS);
    Packed first = pack(group, 0);
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.text, std::string(400, 'a') + ";" + std::string(500, 'b'));
    EXPECT_EQ(first.datalen, 904);  // 901 rounded up to a multiple of 4
    EXPECT_EQ(first.message.data[901], '\0');
    Packed second = pack(group, 2);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(second.text, std::string(600, 'c'));
    EXPECT_EQ(second.datalen, 600);  // a multiple of 4 gets no padding
    EXPECT_EQ(pack(group, 3).count, 0);
}

TEST(Packing, FirstCommandOfAMessageHasAtMost1395Characters) {
    Group fits;
    ASSERT_EQ(fits.add(std::string(1395, 'k')), ZEL_SUCCESS);
    Packed alone = pack(fits, 0);
    EXPECT_EQ(alone.count, 1);
    EXPECT_EQ(alone.datalen, 1396);

    Group never;
    ASSERT_EQ(never.add(std::string(1396, 'k')), ZEL_SUCCESS);
    Packed none = pack(never, 0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.datalen, 0);
}

TEST(Packing, TheSeparatorCountsTowardsTheLimit) {
    Group group;
    ASSERT_EQ(group.add(std::string(1000, 'a')), ZEL_SUCCESS);
    ASSERT_EQ(group.add(std::string(395, 'b')), ZEL_SUCCESS);  // 1000 + ";" + 395 = 1396
    ASSERT_EQ(group.add("c"), ZEL_SUCCESS);
    Packed packed = pack(group, 0);
    EXPECT_EQ(packed.count, 2);
    EXPECT_EQ(packed.text.size(), 1396u);
    EXPECT_EQ(packed.datalen, 1396);
}

TEST(Packing, NullArgumentsPackNothing) {
    Group group;
    ASSERT_EQ(group.add("Oper.Switch.Nop"), ZEL_SUCCESS);
    ZEL_SML_REQ_T message{};
    int datalen = -1;
    EXPECT_EQ(zel_smlMgPackCommands(nullptr, 0, &message, &datalen), 0);
    EXPECT_EQ(datalen, 0);
    EXPECT_EQ(zel_smlMgPackCommands(group.mg, 0, nullptr, &datalen), 0);
    EXPECT_EQ(zel_smlMgPackCommands(group.mg, 0, &message, nullptr), 0);
    EXPECT_EQ(zel_smlMgPackCommands(group.mg, -1, &message, &datalen), 0);
}

TEST(Unpacking, PlainQuotedAndErrorItems) {
    Group group;
    const std::string reply = "Up#0;" + kMarker + "a;b" + kMarker + "#0;#13";
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply(reply)), 3);
    ASSERT_EQ(group.mg->rspcount, 3);
    EXPECT_EQ(group.value(0), "Up");
    EXPECT_EQ(group.error(0), 0);
    EXPECT_EQ(group.value(1), "a;b");
    EXPECT_EQ(group.error(1), 0);
    EXPECT_EQ(group.value(2), "");
    EXPECT_EQ(group.error(2), 0x13);
    EXPECT_NE(group.mg->rspHead, nullptr);
}

TEST(Unpacking, ItemForms) {
    Group group;
    const std::string reply = "NoHash;" + kMarker + "x#y" + kMarker + "#1A;;v#-5;big#100000000;#ff;";
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply(reply)), 5);
    EXPECT_EQ(group.value(0), "NoHash");  // no "#": success, the whole item
    EXPECT_EQ(group.error(0), 0);
    EXPECT_EQ(group.value(1), "x#y");
    EXPECT_EQ(group.error(1), 0x1A);
    // The empty items yield nothing, so "v" answers the third command.
    EXPECT_EQ(group.value(2), "v");
    EXPECT_EQ(group.error(2), -5);
    EXPECT_EQ(group.error(3), INT_MAX);  // held at 32 bits, not wrapped to 0
    char* value = nullptr;
    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 3), &value), ZEL_ERR_SYSTEM_MGR_ERROR);
    EXPECT_EQ(group.error(4), 0xff);
}

TEST(Unpacking, UnclosedQuoteEndsTheReply) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    Group group;
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply("a#0;" + kMarker + "open;b#0")), 1);
    EXPECT_EQ(group.value(0), "a");
    EXPECT_TRUE(trace.has("Did not find expected markers in response message"));
}

TEST(Unpacking, TextEndsAtTheFirstNulOrTheDataPart) {
    Group nul;
    EXPECT_EQ(zel_smlMgUnPackResponses(nul.mg, makeReply(std::string("a#0\0b#0", 7))), 1);

    // A length field of 8 leaves 4 bytes of data: "a#0;" and nothing of the second item.
    Group cut;
    EXPECT_EQ(zel_smlMgUnPackResponses(cut.mg, makeReply("a#0;b#0", 8)), 1);
    EXPECT_EQ(cut.value(0), "a");

    // A full data part without a NUL still ends: the buffer holds a terminator beyond it.
    Group full;
    const std::string longest = std::string(1448, 'v') + "#0;w";  // 1452 bytes of data
    EXPECT_EQ(zel_smlMgUnPackResponses(full.mg, makeReply(longest)), 2);
    EXPECT_EQ(full.value(1), "w");
}

TEST(Unpacking, LengthFieldOutsideTheMessageYieldsNoItem) {
    for (int lengthField : {0, 3, 1457, 0xFFFF}) {
        Group group;
        EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply("a#0", lengthField)), 0) << lengthField;
        EXPECT_EQ(group.mg->rspcount, 0);
        EXPECT_NE(group.mg->rspHead, nullptr);  // owned by the group all the same
    }
    // Against the bytes actually received.
    Group group;
    const std::string text = "a#0;b#0";
    const auto result = zel::sml::unpackResponses(group.mg, makeReply(text), heldBytes(text) - 1, INT_MAX);
    EXPECT_EQ(result.result, ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(result.count, 0);
    Group whole;
    const auto ok = zel::sml::unpackResponses(whole.mg, makeReply(text), heldBytes(text), INT_MAX);
    EXPECT_EQ(ok.result, ZEL_SUCCESS);
    EXPECT_EQ(ok.count, 2);
}

TEST(Unpacking, KeepsNoMoreItemsThanCommandsPacked) {
    Group group;
    const std::string text = "a#0;b#0;c#0;d#0";
    const auto kept = zel::sml::unpackResponses(group.mg, makeReply(text), heldBytes(text), 2);
    EXPECT_EQ(kept.result, ZEL_SUCCESS);
    EXPECT_EQ(kept.count, 2);
    ASSERT_EQ(group.mg->rspcount, 2);
    EXPECT_EQ(group.value(1), "b");

    const auto next = zel::sml::unpackResponses(group.mg, makeReply("e#0"), heldBytes("e#0"), 3);
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(group.value(2), "e");
}

TEST(Unpacking, AnswersOfLaterMessagesFollowInCommandOrder) {
    Group group;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(group.add("Oper.Port." + std::to_string(i)), ZEL_SUCCESS);
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply("p0#0;p1#0")), 2);
    Packed next = pack(group, 2);
    EXPECT_EQ(next.text, "Oper.Port.2;Oper.Port.3;Oper.Port.4");
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, makeReply("p2#0;p3#0;p4#0")), 3);
    ASSERT_EQ(group.mg->rspcount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(group.value(i), "p" + std::to_string(i));
}

TEST(Unpacking, NullGroupStillTakesTheBuffer) {
    EXPECT_EQ(zel_smlMgUnPackResponses(nullptr, makeReply("a#0")), 0);  // freed, not leaked
    Group group;
    EXPECT_EQ(zel_smlMgUnPackResponses(group.mg, nullptr), 0);
}

TEST(AddResponse, ParsesInPlace) {
    Group group;
    char empty[] = "";
    EXPECT_EQ(zel_smlMgAddResponse(group.mg, empty), ZEL_ERR_INVALID_SML_CMD_LEN);
    std::string open = kMarker + "never closed#0";
    EXPECT_EQ(zel_smlMgAddResponse(group.mg, open.data()), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(group.mg->rspcount, 0);
    std::string quoted = kMarker + kMarker + "#7";
    EXPECT_EQ(zel_smlMgAddResponse(group.mg, quoted.data()), ZEL_SUCCESS);
    EXPECT_EQ(group.value(0), "");
    EXPECT_EQ(group.error(0), 7);
    EXPECT_EQ(zel_smlMgAddResponse(nullptr, quoted.data()), ZEL_ERR_INVALID_PARAMETER);
}

// One single-text message, as its bytes.
std::vector<unsigned char> singleMessage(const std::string& text, ZEL_MSGGROUP_TYPE_T type,
                                         ZEL_RESULT_T* result) {
    ZEL_SML_REQ_T* message = nullptr;
    int size = -1;
    const unsigned char fcAddr[3] = {0xFF, 0xFF, 0xFD};
    *result = zel_smlCreateMessage(&message, &size, text.c_str(), type, fcAddr);
    if (message == nullptr) return {};
    std::vector<unsigned char> bytes(zel::sml::messageBytes(message), zel::sml::messageBytes(message) + size);
    std::free(message);
    return bytes;
}

TEST(CreateMessage, PaddingAlwaysAddsANulAndOneToFourZeroBytes) {
    struct Case {
        std::size_t textLength;
        std::size_t dataLength;
    };
    for (const Case& c :
         {Case{7, 12}, Case{10, 12}, Case{11, 16}, Case{12, 16}, Case{0, 4}, Case{1450, 1452}}) {
        ZEL_RESULT_T result = ZEL_ERR_FAILED;
        const auto bytes = singleMessage(std::string(c.textLength, 'k'), ZEL_MGT_SMLGET, &result);
        EXPECT_EQ(result, ZEL_SUCCESS);
        EXPECT_EQ(bytes.size(), c.dataLength + 20) << c.textLength;
    }
}

TEST(CreateMessage, HeaderOfATwelveCharacterSetting) {
    ZEL_RESULT_T result = ZEL_ERR_FAILED;
    const auto bytes = singleMessage("Cmd.Switch.X", ZEL_MGT_SMLSET, &result);
    ASSERT_EQ(result, ZEL_SUCCESS);
    ASSERT_EQ(bytes.size(), 36u);
    const std::vector<unsigned char> header = {0x11, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFD,
                                               0x04, 0x01, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16), header);
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 28), "Cmd.Switch.X");
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 28, bytes.end()), std::vector<unsigned char>(8, 0));

    const auto query = singleMessage("Oper.Switch.Nop", ZEL_MGT_SMLGET, &result);
    ASSERT_EQ(query.size(), 40u);  // 15 characters: data length 20
    EXPECT_EQ(query[8], 0x04);
    EXPECT_EQ(query[9], 0x00);
}

TEST(CreateMessage, RefusesWhatDoesNotFitAMessage) {
    ZEL_SML_REQ_T* message = reinterpret_cast<ZEL_SML_REQ_T*>(1);
    int size = -1;
    const unsigned char fcAddr[3] = {1, 2, 3};
    const std::string tooLong(1451, 'k');
    EXPECT_EQ(zel_smlCreateMessage(&message, &size, tooLong.c_str(), ZEL_MGT_SMLSET, fcAddr),
              ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(zel_smlCreateMessage(nullptr, &size, "x", ZEL_MGT_SMLSET, fcAddr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlCreateMessage(&message, &size, nullptr, ZEL_MGT_SMLSET, fcAddr),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlCreateMessage(&message, &size, "x", ZEL_MGT_SMLSET, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlCreateMessage(&message, nullptr, "x", ZEL_MGT_SMLSET, fcAddr),
              ZEL_ERR_INVALID_PARAMETER);
}

// A received notification: header and data part, in a buffer of its exact size.
std::vector<unsigned char> notification(const std::string& text, int lengthField = -1) {
    ZEL_SML_RET_T* reply = makeReply(text, lengthField);
    const std::size_t size = zel::test::heldBytes(text);
    std::vector<unsigned char> bytes(zel::sml::messageBytes(reply), zel::sml::messageBytes(reply) + size);
    std::free(reply);
    return bytes;
}

struct Parsed {
    ZEL_RESULT_T result = ZEL_ERR_FAILED;
    ZEL_SML_STR tag{};
    int chassis = -1;
    int blade = -1;
    int port = -1;
    char text[1397] = "untouched";
};

Parsed parse(const std::vector<unsigned char>& message, int size = -1) {
    Parsed parsed;
    parsed.result =
        zel_smlParseNotification(message.data(), size >= 0 ? size : static_cast<int>(message.size()),
                                 &parsed.tag, &parsed.chassis, &parsed.blade, &parsed.port, parsed.text);
    return parsed;
}

TEST(Notification, TextKeepsItsSeparatorsAndTheMessageStaysUnchanged) {
    const std::string text = "13_100000c0dd00aa01;77;0;2;14;Port 14; state;Online";
    const auto message = notification(text);
    const auto before = notification(text);
    const Parsed parsed = parse(message);
    EXPECT_EQ(parsed.result, ZEL_SUCCESS);
    EXPECT_STREQ(parsed.tag, "13_100000c0dd00aa01");
    EXPECT_EQ(parsed.chassis, 0);
    EXPECT_EQ(parsed.blade, 2);
    EXPECT_EQ(parsed.port, 14);
    EXPECT_STREQ(parsed.text, "Port 14; state;Online");
    EXPECT_EQ(message, before);  // parsed twice from one buffer, so it must not change
    EXPECT_EQ(parse(message).port, 14);
}

TEST(Notification, WithoutTextThePortRunsToTheEndAndTheTextIsLeft) {
    const Parsed parsed = parse(notification("PING_100000c0dd00aa01;5;1;3;27x"));
    EXPECT_EQ(parsed.result, ZEL_SUCCESS);
    EXPECT_EQ(parsed.chassis, 1);
    EXPECT_EQ(parsed.blade, 3);
    EXPECT_EQ(parsed.port, 27);  // leading digits count
    EXPECT_STREQ(parsed.text, "untouched");

    // A length field that ends the data part inside the port's digits ends the port there.
    EXPECT_EQ(parse(notification("t;s;1;2;3456", 4 + 10)).port, 34);

    const Parsed emptyFields = parse(notification("t;;;;"));
    EXPECT_EQ(emptyFields.result, ZEL_SUCCESS);
    EXPECT_EQ(emptyFields.chassis, 0);
    EXPECT_EQ(emptyFields.port, 0);
}

TEST(Notification, MalformedMessages) {
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    struct Case {
        std::string text;
        const char* trace;
    };
    for (const Case& c : {Case{"no separators", "get tag failed"}, Case{"tag;seq", "skip sequence no failed"},
                          Case{"tag;seq;1", "get chassis failed"}, Case{"tag;seq;1;2", "get blade failed"}}) {
        EXPECT_EQ(parse(notification(c.text)).result, ZEL_ERR_INVALID_RESPONSE) << c.text;
        EXPECT_TRUE(trace.has(c.trace)) << c.trace;
    }
}

TEST(Notification, LengthFieldMustLieInsideTheMessage) {
    const std::string text = "1_0;0;0;0;0;x";
    const auto message = notification(text);
    EXPECT_EQ(parse(message, 15).result, ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(parse(message, static_cast<int>(message.size()) - 1).result, ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(parse(notification(text, 3)).result, ZEL_ERR_INVALID_RESPONSE);
    // A length field of 4 holds an empty data part: no tag.
    EXPECT_EQ(parse(notification(text, 4)).result, ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(zel_smlParseNotification(nullptr, 40, nullptr, nullptr, nullptr, nullptr, nullptr),
              ZEL_ERR_INVALID_PARAMETER);
}

TEST(Notification, OutputsMayBeNullAndLongFieldsAreCut) {
    const auto longTag = notification(std::string(1400, 't') + ";1;2;3;4;x");
    ZEL_SML_STR gotTag;
    EXPECT_EQ(zel_smlParseNotification(longTag.data(), static_cast<int>(longTag.size()), &gotTag, nullptr,
                                       nullptr, nullptr, nullptr),
              ZEL_SUCCESS);
    EXPECT_EQ(std::string(gotTag), std::string(1395, 't'));

    const auto longText = notification("t;1;2;3;4;" + std::string(1420, 'x'));
    std::vector<char> gotText(1397, 'q');
    EXPECT_EQ(zel_smlParseNotification(longText.data(), static_cast<int>(longText.size()), nullptr, nullptr,
                                       nullptr, nullptr, gotText.data()),
              ZEL_SUCCESS);
    EXPECT_EQ(std::string(gotText.data()), std::string(1396, 'x'));
}

TEST(GetField, DottedComponentsCountFromOne) {
    char buf[8];
    EXPECT_STREQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 4), "12");
    EXPECT_STREQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 0), "Config");
    EXPECT_STREQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 1), "Config");
    EXPECT_STREQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 2), "UserPor");  // cut to 7
    EXPECT_STREQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 5), "Speed");
    EXPECT_EQ(zel_smlGetField(buf, sizeof buf, "Config.UserPort.0.12.Speed", 6), nullptr);
    EXPECT_EQ(zel_smlGetField(nullptr, 8, "a.b", 1), nullptr);
    EXPECT_EQ(zel_smlGetField(buf, sizeof buf, nullptr, 1), nullptr);
    EXPECT_EQ(zel_smlGetField(buf, 0, "a.b", 1), nullptr);
}

}  // namespace
