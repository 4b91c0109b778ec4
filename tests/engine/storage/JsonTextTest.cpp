/*
 * Checks that ParseJsonText refuses broken syntax and repeated keys, and that its error text leads
 * to the spot: line and column for syntax, the key's path for a repeat. Repeats pass only when the
 * caller allows them.
 */
#include <gtest/gtest.h>

#include "engine/storage/JsonText.h"

namespace rollway::storage {
namespace {

TEST(JsonTextTest, SyntaxErrorsGiveLineAndColumn) {
    // Lines and columns count from 1. Text that ends too early is reported one past its last
    // character: the 13 characters of the last case give column 14.
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 1, column 1:"},
        {"{\"a\": 1,\n  \"b\": }", "line 2, column 8:"},
        {"[1, 2,\n\n  x]", "line 3, column 3:"},
        {"{\"objects\": [", "line 1, column 14:"},
    };
    for (const auto& [text, where] : cases) {
        nlohmann::ordered_json j;
        std::string error;
        EXPECT_FALSE(ParseJsonText(text, j, error)) << text;
        EXPECT_EQ(error.rfind("not valid JSON at ", 0), 0u) << error;
        EXPECT_NE(error.find(where), std::string::npos) << text << " gave: " << error;
    }
}

TEST(JsonTextTest, RepeatedKeyIsNamedByItsPath) {
    // Paths join keys with dots and put zero-based array indices in brackets, so a path begins
    // with a bracket when the root is an array.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": 1, "a": 2})", "key \"a\" is written twice"},
        {R"({"objects": [{"name": "x"}, {"name": "y", "layer": 1, "name": "z"}]})",
         "key \"objects[1].name\" is written twice"},
        {R"([[0], {"c": {"d": [1, {"e": 1, "e": 1}]}}])", "key \"[1].c.d[1].e\" is written twice"},
    };
    for (const auto& [text, expected] : cases) {
        nlohmann::json j;
        std::string error;
        EXPECT_FALSE(ParseJsonText(text, j, error)) << text;
        EXPECT_EQ(error, expected);
    }
    // The same key in different objects is no repeat; files that allow repeats parse.
    nlohmann::ordered_json j;
    std::string error;
    EXPECT_TRUE(ParseJsonText(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])", j, error)) << error;
    EXPECT_TRUE(ParseJsonText(R"({"a": 1, "a": 2})", j, error, DuplicateKeys::Allow)) << error;
}

}  // namespace
}  // namespace rollway::storage
