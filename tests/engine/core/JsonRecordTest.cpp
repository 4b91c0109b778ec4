/*
 * Round-trips a small struct through JSON text. One member list, the struct's Reflect, drives both
 * writing and reading, and members the text lacks or gives with a wrong type keep their values.
 */
#include <gtest/gtest.h>

#include "platform/JsonRecord.h"

using namespace rollway;

namespace {
struct Record {
    template <class V> void Reflect(V& v) {
        v("CurrentMoney", CurrentMoney);
        v("LastMoney", LastMoney);
        v("MoneyAccrued", MoneyAccrued);
        v("Speed", Speed);
    }
    int CurrentMoney = 200;
    int LastMoney = 0;
    bool MoneyAccrued = true;
    float Speed = 0.1f;
};
}  // namespace

TEST(JsonRecordTest, WritesIndentedMembersInDeclarationOrderAndReadsBack) {
    Record r;
    r.CurrentMoney = 350;
    std::string text = ToJsonText(r);
    EXPECT_EQ(text,
              "{\n    \"CurrentMoney\": 350,\n    \"LastMoney\": 0,\n    \"MoneyAccrued\": true,\n"
              "    \"Speed\": 0.1\n}");
    Record back;
    back.CurrentMoney = 1;
    ASSERT_TRUE(FromJsonText(text, back));
    EXPECT_EQ(back.CurrentMoney, 350);
    EXPECT_EQ(back.Speed, 0.1f);
    EXPECT_EQ(ToJsonText(back), text);
}

TEST(JsonRecordTest, MissingWrongAndUnknownMembersKeepDefaults) {
    Record r;
    // Each member is judged alone: a string for an int and a number for a bool leave 200 and true
    // standing, while LastMoney still becomes 5 and the call reports success.
    ASSERT_TRUE(FromJsonText(R"({"LastMoney": 5, "CurrentMoney": "x", "Extra": [1], "MoneyAccrued": 3000000000})", r));
    EXPECT_EQ(r.CurrentMoney, 200);
    EXPECT_EQ(r.LastMoney, 5);
    EXPECT_TRUE(r.MoneyAccrued);
    EXPECT_FALSE(FromJsonText("{garbage", r));
    // Valid JSON still fails when its top level is not an object.
    EXPECT_FALSE(FromJsonText("[1, 2]", r));
}
