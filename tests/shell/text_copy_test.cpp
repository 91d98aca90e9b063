// UTF-8 text cut to fixed-size fields.
#include "shell/text_copy.h"

#include <gtest/gtest.h>

namespace plexant {
namespace {

TEST(Utf8Cut, NeverSplitsACharacter) {
    // clang-format off
    const struct {
        const char* text;
        size_t max;
        size_t expected;
    } cases[] = {
        {"abc", 5, 3}, {"abc", 2, 2}, {"a\xC3\xA9", 2, 1}, {"a\xE6\xBC\xA2z", 3, 1}, {"a\xE6\xBC\xA2z", 4, 4}, {"", 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Utf8PrefixLength(c.text, c.max), c.expected) << c.text << " " << c.max;
}

}  // namespace
}  // namespace plexant
