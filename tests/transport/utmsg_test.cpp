/*
 * Checks utility messages byte by byte as they travel: 16 header bytes, the body, then a four byte
 * checksum, all numbers high byte first. Requests are built in a fixed order, init, then the
 * sequence number, then the checksum, because the checksum sums the bytes in front of it. Replies
 * are laid out by hand and passed to the field readers and to the status functions, which judge
 * the high byte of the flags word. The refusal cases compare the buffer with its fill pattern to
 * show that nothing was written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/zel_test.h"
#include "transport/zel_utmsg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// These bytes go out in this order at offsets 5 to 7, and they contribute 255 + 255 + 253 = 763 to
// the checksum of 794 expected below.
const unsigned char kDirect[3] = {0xFF, 0xFF, 0xFD};

// Copies the first n bytes, so n must not exceed the size of the message. The cast is there
// because iterator offsets are signed.
Bytes head(const Bytes& message, std::size_t n) {
    return Bytes(message.begin(), message.begin() + static_cast<long>(n));
}

// A reply whose flags word is `flags`.
Bytes replyWithFlags(uint16_t flags) {
    Bytes reply(20, 0);
    reply[0] = 0x11;
    // The flags word lies at offsets 2 and 3, high byte first: 0x0E55 becomes 0x0E, 0x55. The rest
    // of the reply stays zero, so a test result depends on the flags alone.
    reply[2] = static_cast<unsigned char>(flags >> 8);
    reply[3] = static_cast<unsigned char>(flags);
    return reply;
}

TEST(UtilMsgHeader, NoOpRequestOnTheWire) {
    // The 0xEE filling tells bytes that init wrote as zero from bytes it left alone; a zeroed
    // buffer would hide the difference.
    Bytes message(20, 0xEE);
    ASSERT_EQ(zel_umInitMsgHdr(message.data(), 20, kDirect, 7), ZEL_SUCCESS);
    EXPECT_EQ(head(message, 16),
              (Bytes{0x11, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFD, 0x00, 0x07, 0x00, 0x04, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(message.begin() + 16, message.end()), Bytes(4, 0xEE));  // the checksum is the sender's

    // The sequence number must be in place before the checksum is taken. The sum is 0x11 + 763 + 7
    // + 4 + 3 = 794, stored as 00 00 03 1A.
    ASSERT_EQ(zel_umSetSequenceNo(message.data(), 20, 3), ZEL_SUCCESS);
    EXPECT_EQ(zel_umSetChksum(message.data(), 20), 794U);
    EXPECT_EQ(Bytes(message.begin() + 12, message.end()), (Bytes{0, 0, 0, 3, 0x00, 0x00, 0x03, 0x1A}));
    EXPECT_EQ(zel_umVerifyChksum(message.data(), 20), ZEL_SUCCESS);
}

// The length field is the message size less the 16 header bytes: 17 gives 1, and 0xFFFF + 16 gives
// 0xFFFF, the largest value 16 bits hold. Reading the length back needs just the header, so a size
// of 17 serves for the large message too.
TEST(UtilMsgHeader, LengthCountsBodyAndChecksum) {
    Bytes message(0x10010, 0);
    uint16_t length = 0;
    ASSERT_EQ(zel_umInitMsgHdr(message.data(), 17, kDirect, 0x400), ZEL_SUCCESS);
    ASSERT_EQ(zel_umGetLength(message.data(), 17, &length), ZEL_SUCCESS);
    EXPECT_EQ(length, 1);
    ASSERT_EQ(zel_umInitMsgHdr(message.data(), 0xFFFF + 16, kDirect, 0x400), ZEL_SUCCESS);
    ASSERT_EQ(zel_umGetLength(message.data(), 17, &length), ZEL_SUCCESS);
    EXPECT_EQ(length, 0xFFFF);
}

TEST(UtilMsgHeader, InitRefusesBadArgumentsWithATrace) {
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    Bytes message(24, 0xEE);
    // A size of 16 leaves no byte after the header, so the length would be 0. A command of 0 is
    // refused as well.
    EXPECT_EQ(zel_umInitMsgHdr(message.data(), 16, kDirect, 7), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umInitMsgHdr(message.data(), 24, kDirect, 0), ZEL_ERR_INVALID_VALUE);
    // A length field cut to 16 bits would announce another message.
    EXPECT_EQ(zel_umInitMsgHdr(message.data(), 0xFFFF + 17, kDirect, 7), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umInitMsgHdr(nullptr, 24, kDirect, 7), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umInitMsgHdr(message.data(), 24, nullptr, 7), ZEL_ERR_INVALID_PARAMETER);
    // Arguments are checked before the first write. This matters most for the size of 0xFFFF + 17,
    // which is far beyond the 24 bytes really there.
    EXPECT_EQ(message, Bytes(24, 0xEE));
    EXPECT_EQ(trace.lines().size(), 1U + 5U);  // the file's opening line, then one per refusal
    EXPECT_TRUE(trace.has("[ERROR] zel_umInitMsgHdr: Invalid Parameter"));
}

TEST(UtilMsgHeader, FieldsAreBigEndianWhateverTheHost) {
    // Distinct bytes in each field expose a swapped or shifted read: 04 01 at offset 8 is command
    // 0x401, and 05 B4 at offset 10 is 5 * 256 + 180 = 1460. The flags hold a nonzero status,
    // which does not keep the field readers from succeeding.
    const Bytes reply{0x11, 0x00, 0x0E, 0x55, 0x00, 0x01, 0x02, 0x03, 0x04, 0x01,
                      0x05, 0xB4, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x00, 0x00, 0x00};
    uint16_t command = 0;
    uint16_t length = 0;
    uint32_t seqno = 0;
    ZEL_FCADDR_T addr = {0, 0, 0};
    EXPECT_EQ(zel_umGetCommand(reply.data(), 20, &command), ZEL_SUCCESS);
    EXPECT_EQ(command, 0x401);
    EXPECT_EQ(zel_umGetLength(reply.data(), 20, &length), ZEL_SUCCESS);
    EXPECT_EQ(length, 1460);
    EXPECT_EQ(zel_umGetSequenceNo(reply.data(), 20, &seqno), ZEL_SUCCESS);
    EXPECT_EQ(seqno, 0xDEADBEEFU);
    EXPECT_EQ(zel_umGetFCAddr(reply.data(), 20, &addr), ZEL_SUCCESS);
    EXPECT_EQ(Bytes(addr, addr + 3), (Bytes{0x01, 0x02, 0x03}));

    ZEL_GENERIC_UTMSG_T message;
    std::memset(&message, 0, sizeof message);
    const unsigned char target[3] = {0x0A, 0x0B, 0x0C};
    // The sizes passed are the smallest the two setters accept, 12 for the address and 16 for the
    // sequence number.
    EXPECT_EQ(zel_umSetFCAddr(&message, 12, target), ZEL_SUCCESS);
    EXPECT_EQ(zel_umSetSequenceNo(&message, 16, 0x01020304), ZEL_SUCCESS);
    EXPECT_EQ(Bytes(message.header.dest_addr, message.header.dest_addr + 3), (Bytes{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(Bytes(message.bytes + 12, message.bytes + 16), (Bytes{0x01, 0x02, 0x03, 0x04}));
    // Fixes the layout of the message type: a member that grows or gains padding changes this
    // size.
    EXPECT_EQ(sizeof message, 1470U);
}

// Length, command and address need 12 bytes, although the address already ends at offset 8 and the
// command at offset 10; the sequence number needs all 16. Too few bytes give
// ZEL_ERR_INVALID_VALUE, a null pointer gives ZEL_ERR_INVALID_PARAMETER.
TEST(UtilMsgHeader, FieldAccessNeedsItsBytesAndPointers) {
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    Bytes message(16, 0);
    uint16_t word = 0;
    uint32_t seqno = 0;
    ZEL_FCADDR_T addr;
    EXPECT_EQ(zel_umGetLength(message.data(), 11, &word), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umGetLength(message.data(), 12, &word), ZEL_SUCCESS);
    EXPECT_EQ(zel_umGetCommand(message.data(), 11, &word), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umGetFCAddr(message.data(), 11, &addr), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umSetFCAddr(message.data(), 11, kDirect), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umGetSequenceNo(message.data(), 15, &seqno), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umSetSequenceNo(message.data(), 15, 9), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_umGetSequenceNo(message.data(), 16, &seqno), ZEL_SUCCESS);

    EXPECT_EQ(zel_umGetLength(message.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umGetCommand(message.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umGetFCAddr(message.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umGetSequenceNo(message.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umSetFCAddr(message.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umSetFCAddr(nullptr, 16, kDirect), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umSetSequenceNo(nullptr, 16, 9), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umGetLength(nullptr, 16, &word), ZEL_ERR_INVALID_PARAMETER);
    // The refused setters were given nonzero values, so a write made before the check would show
    // here.
    EXPECT_EQ(message, Bytes(16, 0));
    EXPECT_TRUE(trace.has("zel_umGetSequenceNo: Invalid Parameter"));
    EXPECT_TRUE(trace.has("zel_umSetFCAddr: Invalid Parameter"));
}

TEST(UtilMsgChecksum, ReversedByteOrderFails) {
    Bytes message(20, 0);
    zel_umInitMsgHdr(message.data(), 20, kDirect, 7);
    zel_umSetSequenceNo(message.data(), 20, 3);
    zel_umSetChksum(message.data(), 20);
    // Turns the stored 00 00 03 1A into 1A 03 00 00, the same sum with its low byte first.
    // Verification must reject it, while the calculated sum stays 794 because the last four bytes
    // are not part of it.
    std::swap(message[16], message[19]);
    std::swap(message[17], message[18]);
    EXPECT_EQ(zel_umVerifyChksum(message.data(), 20), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(zel_umCalcChksum(message.data(), 20), 794U);
}

TEST(UtilMsgChecksum, SumWrapsAt32Bits) {
    // 16843010 bytes of 0xFF sum to 4294967550, which is 254 past 2^32.
    Bytes message(16843010 + 4, 0xFF);
    const int size = static_cast<int>(message.size());
    // The four trailing 0xFF bytes must stay out of the sum; counting them would add 1020 and give
    // 1274.
    EXPECT_EQ(zel_umCalcChksum(message.data(), size), 254U);
    EXPECT_EQ(zel_umSetChksum(message.data(), size), 254U);
    EXPECT_EQ(Bytes(message.end() - 4, message.end()), (Bytes{0x00, 0x00, 0x00, 0xFE}));
    EXPECT_EQ(zel_umVerifyChksum(message.data(), size), ZEL_SUCCESS);
}

TEST(UtilMsgChecksum, TooShortMessagesStayUntouched) {
    // The calls get a pointer into the middle of the buffer. The checksum belongs at size - 4, so
    // with a size of 0 an unchecked write would land in the four bytes in front of the pointer,
    // where the filling reveals it.
    Bytes message(8, 0xAB);
    for (int size : {-1, 0, 1, 3}) {
        EXPECT_EQ(zel_umSetChksum(message.data() + 4, size), 0U) << size;
        EXPECT_EQ(zel_umVerifyChksum(message.data() + 4, size), ZEL_ERR_INVALID_RESPONSE) << size;
        EXPECT_EQ(zel_umCalcChksum(message.data() + 4, size), 0U) << size;
    }
    EXPECT_EQ(message, Bytes(8, 0xAB));
    // Four bytes hold only a checksum, of nothing.
    EXPECT_EQ(zel_umSetChksum(message.data(), 4), 0U);
    // The stored checksum is the zero sum of no bytes, and the fifth byte shows that the write
    // ended after four. Verification then compares 0 with 0 and succeeds.
    EXPECT_EQ(head(message, 5), (Bytes{0, 0, 0, 0, 0xAB}));
    EXPECT_EQ(zel_umVerifyChksum(message.data(), 4), ZEL_SUCCESS);
    EXPECT_EQ(zel_umVerifyChksum(nullptr, 20), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umCalcChksum(nullptr, 20), 0U);
    EXPECT_EQ(zel_umSetChksum(nullptr, 20), 0U);
}

// The low byte is masked away, so 0x0E55 reads as 0x0E00. The full 16 byte header is required even
// though the flags end at offset 4, and a shortage is ZEL_ERR_INVALID_RESPONSE here, unlike in the
// field readers. A size of -1 must count as too short, not as a huge unsigned number.
TEST(UtilMsgStatus, ErrorFlagIsTheStatusByteTimes256) {
    const Bytes reply = replyWithFlags(0x0E55);
    uint16_t flag = 1;
    EXPECT_EQ(zel_umGetErrorFlag(reply.data(), 16, &flag), ZEL_SUCCESS);
    EXPECT_EQ(flag, 0x0E00);
    EXPECT_EQ(zel_umGetErrorFlag(reply.data(), 15, &flag), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(zel_umGetErrorFlag(reply.data(), -1, &flag), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(zel_umGetErrorFlag(reply.data(), 16, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umGetErrorFlag(nullptr, 16, &flag), ZEL_ERR_INVALID_PARAMETER);
}

// Status 0x10 is not a routing error here, although zel_umCheckHeader1 maps it to
// ZEL_ERR_MSGHDR_UNROUTABLE just like 0x0C. The flags 0x000C carry the value in the low byte,
// which does not count, and a null reply answers 0.
TEST(UtilMsgStatus, OnlyStatus0CIsARoutingError) {
    EXPECT_EQ(zel_umIsRoutingError(replyWithFlags(0x0C00).data()), 1);
    EXPECT_EQ(zel_umIsRoutingError(replyWithFlags(0x0C7F).data()), 1);
    EXPECT_EQ(zel_umIsRoutingError(replyWithFlags(0x1000).data()), 0);
    EXPECT_EQ(zel_umIsRoutingError(replyWithFlags(0x000C).data()), 0);
    EXPECT_EQ(zel_umIsRoutingError(nullptr), 0);
}

// One status byte with the results expected for an ordinary reply and for the reply to a login,
// which zel_umCheckHeader1 tells apart by its second argument.
struct StatusCase {
    uint8_t status;
    ZEL_RESULT_T reply;
    ZEL_RESULT_T loginReply;
};

TEST(UtilMsgStatus, StatusByteMapsToItsResult) {
    // The two result columns differ in two rows, 0x09 and 0x0E. The rows 0x12 and 0xFF stand for
    // codes above the named ones, which fall back to ZEL_ERR_MSGHDR_SWITCH_ERROR.
    const StatusCase cases[] = {
        {0x00, ZEL_SUCCESS, ZEL_SUCCESS},
        {0x01, ZEL_ERR_MSGHDR_UNKNOWN_MSG, ZEL_ERR_MSGHDR_UNKNOWN_MSG},
        {0x02, ZEL_ERR_MSGHDR_BAD_DATA, ZEL_ERR_MSGHDR_BAD_DATA},
        {0x03, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0x04, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0x05, ZEL_ERR_MSGHDR_SESSION_LIMIT, ZEL_ERR_MSGHDR_SESSION_LIMIT},
        {0x06, ZEL_ERR_MSGHDR_INVALID_STATE, ZEL_ERR_MSGHDR_INVALID_STATE},
        {0x07, ZEL_ERR_MSGHDR_INVALID_STATE, ZEL_ERR_MSGHDR_INVALID_STATE},
        {0x08, ZEL_ERR_PORT_TEST_IN_PROGRESS, ZEL_ERR_PORT_TEST_IN_PROGRESS},
        {0x09, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SESSION_LIMIT},
        {0x0A, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0x0B, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0x0C, ZEL_ERR_MSGHDR_UNROUTABLE, ZEL_ERR_MSGHDR_UNROUTABLE},
        {0x0D, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0x0E, ZEL_ERR_MSGHDR_NOT_LOGGED_IN, ZEL_ERR_INVALID_LOGIN},
        {0x0F, ZEL_ERR_MSGHDR_NOT_LOGGED_IN, ZEL_ERR_MSGHDR_NOT_LOGGED_IN},
        {0x10, ZEL_ERR_MSGHDR_UNROUTABLE, ZEL_ERR_MSGHDR_UNROUTABLE},
        {0x11, ZEL_ERR_MSGHDR_UNABLE_TO_OPEN, ZEL_ERR_MSGHDR_UNABLE_TO_OPEN},
        {0x12, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
        {0xFF, ZEL_ERR_MSGHDR_SWITCH_ERROR, ZEL_ERR_MSGHDR_SWITCH_ERROR},
    };
    for (const StatusCase& c : cases) {
        for (uint8_t low : {0x00, 0x55, 0xFF}) {  // the second byte of the flags is not read
            const Bytes reply = replyWithFlags(static_cast<uint16_t>(c.status << 8 | low));
            // The status is widened to int for the failure text, since a uint8_t would be printed
            // as a character.
            EXPECT_EQ(zel_umCheckHeader1(reply.data(), ZEL_FALSE), c.reply) << int{c.status};
            EXPECT_EQ(zel_umCheckHeader1(reply.data(), ZEL_TRUE), c.loginReply) << int{c.status};
        }
    }
    EXPECT_EQ(zel_umCheckHeader1(nullptr, ZEL_FALSE), ZEL_ERR_INVALID_PARAMETER);
}

TEST(UtilMsgStatus, NonzeroStatusIsAWarning) {
    {
        // The inner block ends this capture before the next one starts at another level. At the
        // error level the warning must not be recorded.
        zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
        zel_umCheckHeader1(replyWithFlags(0x0E00).data(), ZEL_TRUE);
        EXPECT_FALSE(trace.has("Header Flag Error"));
    }
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    zel_umCheckHeader1(replyWithFlags(0x00FF).data(), ZEL_FALSE);
    EXPECT_FALSE(trace.has("Header Flag Error"));
    // The warning prints the masked flag, so 0x0E55 appears as 0e00. The call before it had a
    // status of 0 and a low byte of 0xFF, which is no reason to warn.
    zel_umCheckHeader1(replyWithFlags(0x0E55).data(), ZEL_TRUE);
    EXPECT_TRUE(trace.has("[WARNING] zel_umCheckHeader1: Header Flag Error: 0e00"));
}

TEST(UtilMsgNoOp, ZeroedGetVersionRequestFromTheHeap) {
    void* message = nullptr;
    int length = 0;
    const unsigned char target[3] = {0xAB, 0xCD, 0xEF};
    ASSERT_EQ(zel_umCreateNoOpMessage(&message, &length, target), ZEL_SUCCESS);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(length, 20);
    const auto* bytes = static_cast<const unsigned char*>(message);
    // The checksum bytes are still zero: creation leaves the sequence number and the checksum to
    // whoever sends the message.
    EXPECT_EQ(Bytes(bytes, bytes + 20), (Bytes{0x11, 0x00, 0x00, 0x00, 0x00, 0xAB, 0xCD, 0xEF, 0x00, 0x07,
                                               0x00, 0x04, 0,    0,    0,    0,    0,    0,    0,    0}));
    // The message belongs to the caller and is released with free, not delete.
    std::free(message);

    EXPECT_EQ(zel_umCreateNoOpMessage(nullptr, &length, target), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umCreateNoOpMessage(&message, nullptr, target), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_umCreateNoOpMessage(&message, &length, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

}  // namespace
