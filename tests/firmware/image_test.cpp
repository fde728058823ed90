// Image checks of both layouts and the image information, on images the tests make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/images.h"
#include "firmware/zel_firmware.h"
#include "support/zel_test.h"
#include "zel_api.h"

namespace {

using zel::test::ImageSpec;
using zel::test::Layout;
using zel::test::makeImage;
using zel::test::TraceCapture;

ZEL_RESULT_T bremor(std::string image) {
    return zel_ValidateBremorChecksum(static_cast<int>(image.size()), image.data());
}

ZEL_RESULT_T lidova(std::string image, uint32_t magic = zel::test::kDefaultMagic) {
    return zel_ValidateLidovaChecksum(static_cast<int>(image.size()), image.data(), magic);
}

TEST(ImageCheck, SmallestSoundImagesPassAndOneByteLessFails) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    const std::string smallBremor = makeImage({.layout = Layout::kBremor, .payload = ""});
    const std::string smallLidova = makeImage({.layout = Layout::kLidova, .payload = ""});
    ASSERT_EQ(smallBremor.size(), 232U);
    ASSERT_EQ(smallLidova.size(), 608U);
    EXPECT_EQ(smallBremor.substr(228), std::string(4, '\xFF'));  // the CRC of nothing
    EXPECT_EQ(bremor(smallBremor), ZEL_SUCCESS);
    EXPECT_EQ(lidova(smallLidova), ZEL_SUCCESS);
    EXPECT_EQ(bremor(smallBremor.substr(0, 231)), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_EQ(lidova(smallLidova.substr(0, 607)), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_TRUE(trace.has("zel_ValidateBremorChecksum")) << trace.text();
    EXPECT_TRUE(trace.has("Invalid buffer size 231")) << trace.text();
    EXPECT_TRUE(trace.has("Invalid buffer Size 607")) << trace.text();
}

TEST(ImageCheck, EachDefectIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        Layout layout;
        void (*spoil)(std::string&);
        const char* message;
    };
    const Case cases[] = {
        {"bremor magic stored big-endian", Layout::kBremor,
         [](std::string& i) { zel::test::put32(i, 0, 0xDEADF00F, Layout::kLidova); },
         "Invalid Magic Num ff0adde"},
        {"bremor length past the end", Layout::kBremor,
         [](std::string& i) { zel::test::put32(i, 16, 14, Layout::kBremor); },
         "Invalid Image Size again 245"},
        {"bremor length that would wrap", Layout::kBremor,
         [](std::string& i) { zel::test::put32(i, 16, 0xFFFFFFF0, Layout::kBremor); },
         "Invalid Image Size again 245"},
        {"bremor payload byte flipped", Layout::kBremor, [](std::string& i) { i[228] ^= 1; }, "Invalid CRC"},
        {"lidova magic", Layout::kLidova, [](std::string& i) { i[3] = 0; }, "Invalid Magic Num deadf000"},
        {"lidova length past the end", Layout::kLidova,
         [](std::string& i) { zel::test::put32(i, 16, 14, Layout::kLidova); },
         "Invalid Image Size again 621"},
        {"lidova last payload byte flipped", Layout::kLidova, [](std::string& i) { i[604 + 12] ^= 0x80; },
         "Invalid CRC"},
        {"lidova stored CRC changed", Layout::kLidova, [](std::string& i) { i[604 + 13] ^= 1; },
         "Invalid CRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace(ZEL_TRACE_ERRS);
        std::string image = makeImage({.layout = c.layout});  // a payload of 13 bytes
        c.spoil(image);
        EXPECT_EQ(c.layout == Layout::kBremor ? bremor(image) : lidova(image),
                  ZEL_ERR_INVALID_FIRMWARE_IMAGE);
        EXPECT_TRUE(trace.has(c.message)) << trace.text();
    }
}

TEST(ImageCheck, CrcMessageShowsComputedThenStored) {
    std::string image = makeImage({.layout = Layout::kBremor, .payload = ""});
    zel::test::put32(image, 228, 0x12345678, Layout::kBremor);
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(bremor(image), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_TRUE(trace.has("Invalid CRC ffffffff s/b 12345678")) << trace.text();
}

TEST(ImageCheck, HeaderBytesOutsideMagicAndLengthAndTrailingBytesDoNotMatter) {
    std::string image = makeImage({.layout = Layout::kLidova, .buildTime = 12345, .trailing = 9});
    image[40 + 5] = 9;   // a version byte
    image[28] = '\x7F';  // the build time
    EXPECT_EQ(lidova(image), ZEL_SUCCESS);
    EXPECT_EQ(bremor(makeImage({.layout = Layout::kBremor, .trailing = 3})), ZEL_SUCCESS);
    // The magic each caller requires decides, not the image's own.
    EXPECT_EQ(lidova(makeImage({.magic = 0x4D697262}), 0x4D697262), ZEL_SUCCESS);
    EXPECT_EQ(lidova(makeImage({.magic = 0x4D697262}), 0x47775258), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
}

ZEL_RESULT_T info(std::string image, ZEL_FW_IMAGE_INFO_T& out) {
    return zel_firmwareGetImageInfo(static_cast<int>(image.size()), image.data(), &out);
}

TEST(ImageInfo, ReadsVersionAndBuildTimeOfAnyMagic) {
    ZEL_FW_IMAGE_INFO_T out{};
    EXPECT_EQ(info(makeImage({.magic = 0x12345678, .buildTime = 0}), out), ZEL_SUCCESS);
    EXPECT_STREQ(out.version, "V6.2.0.1.5");
    EXPECT_STREQ(out.buildTime, "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(info(makeImage({.versionSlot = 7,
                              .version = {255, 254, 3, 4},
                              .fifth = -2000000000,
                              .buildTime = 741476948}),
                   out),
              ZEL_SUCCESS);
    EXPECT_STREQ(out.version, "V255.254.3.4.-20000");  // cut to 19 characters
    EXPECT_STREQ(out.buildTime, "Wed Jun 30 21:49:08 1993");
    EXPECT_EQ(info(makeImage({.buildTime = 0xFFFFFFFF}), out), ZEL_SUCCESS);
    EXPECT_STREQ(out.buildTime, "Sun Feb  7 06:28:15 2106");  // unsigned seconds
}

TEST(ImageInfo, FirstVersionRecordWins) {
    std::string image = makeImage({.versionSlot = 2, .version = {7, 1, 1, 1}});
    image[40 + 64 * 5 + 3] = 1;  // a second record in slot 5
    image[40 + 64 * 5 + 4] = 9;
    ZEL_FW_IMAGE_INFO_T out{};
    ASSERT_EQ(info(image, out), ZEL_SUCCESS);
    EXPECT_STREQ(out.version, "V7.1.1.1.5");
}

TEST(ImageInfo, RefusesWhatIsNoSoundImageWithAVersion) {
    ZEL_FW_IMAGE_INFO_T out{};
    std::strcpy(out.version, "untouched");
    const std::string cases[] = {
        makeImage({.versionSlot = -1, .fifth = 0}),                                // no record
        makeImage({.version = {0, 3, 3, 3}, .fifth = 0}),                          // major and fifth 0
        makeImage({.layout = Layout::kBremor, .payload = std::string(400, 'x')}),  // the other layout
        makeImage({}).substr(0, 605),                                              // cut short
    };
    for (const std::string& image : cases) {
        EXPECT_EQ(info(image, out), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    }
    EXPECT_STREQ(out.version, "untouched");
    // A tag at 552 lies beyond the last slot: no record, so the fifth number is not read either.
    std::string lateTag = makeImage({.versionSlot = -1, .fifth = 1});
    lateTag.replace(556, 4, "\x09\x09\x09\x09");
    EXPECT_EQ(info(lateTag, out), ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    const std::string image = makeImage({});
    EXPECT_EQ(zel_firmwareGetImageInfo(604, const_cast<char*>(image.data()), &out),
              ZEL_ERR_INVALID_FIRMWARE_IMAGE);
    EXPECT_EQ(zel_firmwareGetImageInfo(700, nullptr, &out), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(
        zel_firmwareGetImageInfo(static_cast<int>(image.size()), const_cast<char*>(image.data()), nullptr),
        ZEL_ERR_INVALID_PARAMETER);
}

}  // namespace
