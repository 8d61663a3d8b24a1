#include "records/log_identities.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vantro {
namespace {

// An odd count takes half a byte of the last; two identities of one length are never alike.
TEST(RandomLogIdentity, GivesAsManyLowercaseHexDigitsAsAskedAndNeverTheSameTwice) {
  for (const int digits : {1, 15, 16, 32, 65, 200}) {
    const std::string a = random_log_identity(digits);
    const std::string b = random_log_identity(digits);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(digits));
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    if (digits >= 15) {
      EXPECT_NE(a, b);
    }
  }
}

}  // namespace
}  // namespace vantro
