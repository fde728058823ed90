// The client's TLS set-up hands the wrapper's results on.
#include <gtest/gtest.h>

#include <string>

#include "support/zel_test.h"
#include "tls/zel_ssl.h"
#include "zel_api.h"

namespace {

TEST(LibSsl, PassesTheWrappersResultsOn) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    EXPECT_EQ(zel_libInitializeSSL(nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: options was NULL"));

    zel::test::TempDir dir;
    std::string missing = dir.file("no-seed");
    ZEL_LIB_INITSSL_T options{missing.data()};
    const ZEL_RESULT_T direct = zel_sslInitialize(&options);
    EXPECT_NE(direct, ZEL_SUCCESS);
    EXPECT_EQ(zel_libInitializeSSL(&options), direct);
    EXPECT_EQ(zel_libFinalizeSSL(), zel_sslFinalize());
}

}  // namespace
