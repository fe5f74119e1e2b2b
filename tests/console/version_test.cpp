// The version macros other programs compile against are the project's version.
#include <gtest/gtest.h>

#include <string>

#include <kelvorantix/version.h>

namespace kx {
namespace {

TEST(Version, MacrosAreTheProjectsVersion) {
  EXPECT_STREQ(KX_VERSION_STRING, KX_PROJECT_VERSION);
  EXPECT_EQ(std::to_string(KX_VERSION_MAJOR) + "." + std::to_string(KX_VERSION_MINOR) + "." +
                std::to_string(KX_VERSION_PATCH),
            KX_VERSION_STRING);
  EXPECT_EQ(KX_VERSION, KX_VERSION_MAJOR * 10000 + KX_VERSION_MINOR * 100 + KX_VERSION_PATCH);
#if KX_VERSION < 10000
#error "the version number cannot be used in #if"
#endif
}

}  // namespace
}  // namespace kx
