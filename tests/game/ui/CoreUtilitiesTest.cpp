/*
 * Checks small helpers by calling them directly, with no frames run. The number and vector tests
 * compare plain return values, several at the exact edge of a rule. The collision test calls the
 * contact handlers by hand and counts which listeners run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <utility>

#include "engine/scene/World.h"
#include "game/core/InteractableCollision.h"
#include "game/core/MathTool.h"
#include "game/core/StringTool.h"
#include "platform/Physics.h"

using namespace rollway;

namespace {

// Up to three digits are kept and trailing zeros dropped: 56789 gives 56.7K, 1000 gives 1K. 1130
// must give 1.12K and 4350 4.34K; an exact integer cut would give 1.13K and fail. Negative values
// stay unshortened.
TEST(StringToolTest, ShortensByCuttingDigitsNeverRoundingUp) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1K"},           {1010, "1.01K"},
        {1130, "1.12K"},    {1234, "1.23K"},      {4350, "4.34K"},        {9999, "9.99K"},
        {10000, "10K"},     {56789, "56.7K"},     {99999, "99.9K"},       {100000, "100K"},
        {123456, "123K"},   {999999, "999K"},     {1000000, "1M"},        {9999999, "9.99M"},
        {12345678, "12.3M"}, {123456789, "123M"}, {2100000000, "2.1B"},   {INT_MAX, "2.14B"},
        {-5, "-5"},         {-123456, "-123456"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(StringTool::GetShortenStringValue(value), text) << value;
}

TEST(StringToolTest, DecimalPointIgnoresTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Not every machine has a comma locale; the check only means something where one exists.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string text = StringTool::GetShortenStringValue(1234);
    // The locale belongs to the whole process, so it is restored before the check.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(text, "1.23K");
}

TEST(MathToolTest, RangeIsStrict) {
    EXPECT_FALSE(MathTool::IsVectorInRange(Vector3{3, 4, 0}, 5.0f));
    EXPECT_TRUE(MathTool::IsVectorInRange(Vector3{3, 4, 0}, 5.0001f));
    EXPECT_FALSE(MathTool::IsVectorInRange(Vector3{1, 2, 3}, Vector3{1, 2, 5}, 2.0f));
    EXPECT_TRUE(MathTool::IsVectorInRange(Vector3{1, 2, 3}, Vector3{1, 2, 4.9f}, 2.0f));
    // A zero vector has length 0, and 0 < 0 is false, so a zero range holds nothing.
    EXPECT_FALSE(MathTool::IsVectorInRange(Vector3{}, 0.0f));
}

TEST(InteractableCollisionTest, ContactsRunTheirOwnReactionsOnly) {
    World world;
    auto& c = CreateObject("Plate").AddComponent<InteractableCollision>();
    int enter = 0, exit = 0;
    c._collisionEnter.AddListener([&] { ++enter; });
    c._collisionExit.AddListener([&] { ++exit; });
    EXPECT_TRUE(c._collisionEnter.HasCallbacks());
    EXPECT_FALSE(c._triggerEnter.HasCallbacks());
    const Collision contact{};
    c.OnCollisionEnter(contact);
    c.OnCollisionEnter(contact);
    c.OnCollisionExit(contact);
    EXPECT_EQ(enter, 2);
    EXPECT_EQ(exit, 1);
}

}  // namespace
