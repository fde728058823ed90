#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/zel_xml.h"

namespace {

// The caller's three variables of a text being written.
struct Text {
    char* data = nullptr;
    int datalen = 0;
    int offset = 0;
    ~Text() { std::free(data); }
    int write(const char* name, const char* value) {
        return zel_xmlWriteElement(&data, &datalen, &offset, name, value);
    }
};

// The value read, or "(null)", and the offset after the read.
struct Read {
    std::string value;
    int offset;
};

Read readFrom(const std::string& text, const char* name, int offset = 0) {
    char* value = zel_xmlReadElement(text.data(), static_cast<int>(text.size()), &offset, name);
    Read read{value != nullptr ? value : "(null)", offset};
    std::free(value);
    return read;
}

TEST(XmlWrite, FirstElementAllocatesExactly) {
    Text text;
    EXPECT_EQ(text.write("name", "abc"), 1);
    EXPECT_STREQ(text.data, "<name>abc</name>");
    EXPECT_EQ(text.datalen, 17);
    EXPECT_EQ(text.offset, 16);
    EXPECT_EQ(text.write("type", ""), 1);
    EXPECT_STREQ(text.data, "<name>abc</name><type></type>");
    EXPECT_EQ(text.datalen, 30);
    EXPECT_EQ(text.offset, 29);
}

TEST(XmlWrite, RoomEnoughIsNotRegrown) {
    Text text;
    text.data = static_cast<char*>(std::malloc(64));
    text.datalen = 64;
    EXPECT_EQ(text.write("member", "10:00:00:11:22:33:44:55"), 1);
    EXPECT_STREQ(text.data, "<member>10:00:00:11:22:33:44:55</member>");
    EXPECT_EQ(text.datalen, 64);
    EXPECT_EQ(text.offset, 40);
}

TEST(XmlWrite, FailedGrowthLeavesTheTextAsItWas) {
    Text text;
    ASSERT_EQ(text.write("zone", "a"), 1);
    char* const before = text.data;
    const auto refuse = [](void*, std::size_t) -> void* { return nullptr; };
    EXPECT_EQ(zel::xml::writeElement(&text.data, &text.datalen, &text.offset, "zone", "b", refuse), 0);
    EXPECT_EQ(text.data, before);
    EXPECT_EQ(text.datalen, 15);
    EXPECT_EQ(text.offset, 14);
    EXPECT_STREQ(text.data, "<zone>a</zone>");
}

TEST(XmlWrite, TextBeyondAnIntIsRefused) {
    Text text;
    text.data = static_cast<char*>(std::malloc(16));
    std::strcpy(text.data, "<a></a>");
    // The lengths claimed are not the buffer's: a refusal must not touch it.
    text.datalen = INT_MAX - 4;
    text.offset = INT_MAX - 4;
    EXPECT_EQ(text.write("a", ""), 0);
    EXPECT_EQ(text.datalen, INT_MAX - 4);
    EXPECT_EQ(text.offset, INT_MAX - 4);
    EXPECT_STREQ(text.data, "<a></a>");
}

TEST(XmlWrite, NoArgumentMayBeMissing) {
    Text text;
    EXPECT_EQ(text.write(nullptr, "x"), 0);
    EXPECT_EQ(text.write("x", nullptr), 0);
    EXPECT_EQ(zel_xmlWriteElement(nullptr, &text.datalen, &text.offset, "x", "y"), 0);
    EXPECT_EQ(zel_xmlWriteElement(&text.data, nullptr, &text.offset, "x", "y"), 0);
    EXPECT_EQ(zel_xmlWriteElement(&text.data, &text.datalen, nullptr, "x", "y"), 0);
    text.offset = 1;  // past the end of a text that has no buffer yet
    EXPECT_EQ(text.write("x", "y"), 0);
    EXPECT_EQ(text.data, nullptr);
}

TEST(XmlRead, WalksTheElementsOfOneName) {
    Text text;
    text.write("member", "one");
    text.write("name", "skipped");
    text.write("member", "two");
    int offset = 0;
    char* first = zel_xmlReadElement(text.data, text.offset, &offset, "member");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "one");
    EXPECT_EQ(offset, 20);
    char* second = zel_xmlReadElement(text.data, text.offset, &offset, "member");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "two");
    EXPECT_EQ(offset, text.offset);
    EXPECT_EQ(zel_xmlReadElement(text.data, text.offset, &offset, "member"), nullptr);
    EXPECT_EQ(offset, text.offset);
    std::free(first);
    std::free(second);
}

struct ReadCase {
    const char* text;
    const char* name;
    const char* value;  // "(null)" for none
    int offset;         // after the read
};

TEST(XmlRead, ExactTagsWithoutNesting) {
    const ReadCase cases[] = {
        {"<name></name>", "name", "", 13},
        {"<zoneset>a</zoneset>", "zone", "(null)", 0},
        {"<zone a=\"1\">x</zone>", "zone", "(null)", 0},
        {"<zone><zone>x</zone></zone>", "zone", "<zone>x", 20},
        {"<zonealias>y</zonealias><zone>x</zone>", "zone", "x", 38},
        {"<<zone>x</zone>", "zone", "x", 15},
        {"<zone>x</zone", "zone", "(null)", 0},
        {"<zone>x</zoneset>", "zone", "(null)", 0},
        {"<Zone>x</Zone>", "zone", "(null)", 0},
        {"<name>a&amp;<b></name>", "name", "a&amp;<b>", 22},  // nothing is unescaped
    };
    for (const ReadCase& c : cases) {
        const Read read = readFrom(c.text, c.name);
        EXPECT_EQ(read.value, c.value) << c.text;
        EXPECT_EQ(read.offset, c.offset) << c.text;
    }
}

TEST(XmlRead, StaysWithinDatalen) {
    const std::string text = "<a>1</a><a>2</a>";
    int offset = 8;
    // The second closing tag lies one byte beyond datalen.
    EXPECT_EQ(zel_xmlReadElement(text.data(), 15, &offset, "a"), nullptr);
    EXPECT_EQ(offset, 8);
    // The text holds no terminator: only datalen bounds it.
    const char unterminated[] = {'<', 'a', '>', '1', '<', '/', 'a', '>'};
    offset = 0;
    char* value = zel_xmlReadElement(unterminated, sizeof unterminated, &offset, "a");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(offset, 8);
    std::free(value);
    for (int outside : {-1, 17}) {
        offset = outside;
        EXPECT_EQ(zel_xmlReadElement(text.data(), 16, &offset, "a"), nullptr) << outside;
        EXPECT_EQ(offset, outside);
    }
    EXPECT_EQ(zel_xmlReadElement(text.data(), 16, nullptr, "a"), nullptr);
    EXPECT_EQ(zel_xmlReadElement(nullptr, 16, &offset, "a"), nullptr);
}

}  // namespace
