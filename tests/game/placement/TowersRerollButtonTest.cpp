/*
 * Checks the paid reroll: the button's price, when it shows, when it is blocked, and what a click
 * sets off. A click takes the price from the wallet, saves it, adds to the run report and raises
 * TowersReroll on the hub, which these tests count. The button then stays off until the hub
 * announces new towers, and drawing the path ends its use for the level.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlacementKit.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"

using namespace rollway;
using namespace rollway::placementkit;

namespace {

class TowersRerollButtonTest : public PlacementWorld {
protected:
    void SetUp() override {
        PlacementWorld::SetUp();
        if (HasFatalFailure()) return;
        // The button and its blocking image are looked up by their names in the interface tree, so
        // renaming one of those objects breaks the fixture here.
        button = ui->GetTransform().Find(std::string(kRerollPath) + "/Reroll Button")->Object().GetComponent<CustomButton>();
        blocking = &ui->GetTransform().Find(std::string(kRerollPath) + "/Reroll Button/Blocking Image")->Object();
        rerolls = hub->TowersReroll.Subscribe([this] { ++rerollEvents; });
    }
    Vector2 ButtonCentre() const { return ScreenOf(*button); }
    // Reads the amount from the file and not from memory. A missing or unparsable file gives -1,
    // which no expected amount can match.
    int SavedMoney() {
        JsonPlayerData record;
        auto text = ReadWholeFile(folder.File("Saved Player Data.json"));
        if (!text || !FromJsonText(*text, record)) return -1;
        return record.CurrentMoney;
    }
    // The last element of levels is the record of the level being played.
    long long ReportedRerolls() const { return app::RunReportData::Instance().levels.back()["rerolls"].get<long long>(); }

    CustomButton* button = nullptr;
    SceneObject* blocking = nullptr;
    ScopedConnection rerolls;
    int rerollEvents = 0;
};

TEST_F(TowersRerollButtonTest, ShowsThePriceAndStaysHiddenUntilTheTowersStand) {
    const Text* price = ui->GetTransform().Find(std::string(kRerollPath) + "/Reroll Button/Price/Label")->Object().GetComponent<Text>();
    EXPECT_EQ(price->GetText(), "150");
    EXPECT_FALSE(button->Object().ActiveSelf());
    Level(1);
    EXPECT_TRUE(button->Object().ActiveSelf());
}

// A starting amount and whether it covers the price of 150.
struct MoneyCase {
    const char* name;
    int money;
    bool canPay;
};
class RerollPriceTest : public TowersRerollButtonTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(RerollPriceTest, TheButtonIsBlockedOnlyBelowThePrice) {
    money->InitValue(GetParam().money);
    Level(1);
    EXPECT_EQ(button->IsEnabled, GetParam().canPay);
    EXPECT_EQ(blocking->ActiveSelf(), !GetParam().canPay);
    Settle();
    Tap(ButtonCentre());
    EXPECT_EQ(rerollEvents, GetParam().canPay ? 1 : 0);
    // With exactly 150 the payment leaves 150 - 150 = 0, while 149 stays untouched because the
    // click is refused.
    EXPECT_EQ(money->Value(), GetParam().canPay ? 0 : GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(Money, RerollPriceTest,
                         ::testing::Values(MoneyCase{"ExactlyThePrice", 150, true}, MoneyCase{"OneBelow", 149, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TowersRerollButtonTest, PayingSavesTheMoneyBeforeTheDiceAreThrownAgain) {
    money->InitValue(400);
    Level(1);
    Settle();
    std::optional<int> savedWhenThrown;
    // The probe reads the file from inside the event, so it sees what was on disk at the moment of
    // the throw. 400 - 150 = 250 must already be there; a save made after the event would show an
    // older amount or -1.
    ScopedConnection probe = hub->TowersReroll.Subscribe([&] { savedWhenThrown = SavedMoney(); });
    Tap(ButtonCentre());
    ASSERT_TRUE(savedWhenThrown.has_value());
    EXPECT_EQ(*savedWhenThrown, 250);
    EXPECT_EQ(hub->Stage(), LevelStages::TowersRolling);
}

TEST_F(TowersRerollButtonTest, TwoClicksOneFrameApartPayOnce) {
    money->InitValue(1000);
    Level(1);
    Settle();
    Tap(ButtonCentre());
    Tap(ButtonCentre());  // the button is still fading out
    reroll->RerollTowers();  // and a click that reaches it anyway
    // Three attempts but one payment: 1000 - 150 = 850. The second payment, after new towers have
    // spawned, brings it to 700.
    EXPECT_EQ(money->Value(), 850);
    EXPECT_EQ(rerollEvents, 1);
    EXPECT_EQ(ReportedRerolls(), 1);
    EXPECT_FALSE(button->IsEnabled) << "off until the new towers stand";
    Settle();
    EXPECT_FALSE(button->Object().ActiveSelf());

    // The next throw's towers bring it back, and it pays again.
    hub->CallTowersSpawned();
    EXPECT_TRUE(button->IsEnabled);
    Settle();
    Tap(ButtonCentre());
    EXPECT_EQ(money->Value(), 700);
    EXPECT_EQ(ReportedRerolls(), 2);
}

TEST_F(TowersRerollButtonTest, AfterPayingTheLastCoinsTheBlockingImageShowsAtOnce) {
    money->InitValue(200);
    Level(1);
    Settle();
    Tap(ButtonCentre());
    // 200 - 150 = 50 is below the price, so the image has to show without waiting for the next
    // towers.
    EXPECT_EQ(money->Value(), 50);
    EXPECT_TRUE(blocking->ActiveSelf());
}

TEST_F(TowersRerollButtonTest, DrawingTheRoadEndsTheRerollsOfTheLevel) {
    Level(1);
    Settle();
    hub->CallBeginDrawPath();
    EXPECT_FALSE(button->IsEnabled);
    Settle();
    EXPECT_FALSE(button->Object().ActiveSelf());
    // Calls the handler directly, past the disabled button, to show that the refusal doesn't rest
    // on the button's state in the interface. The wallet keeps its starting 1000.
    reroll->RerollTowers();
    EXPECT_EQ(rerollEvents, 0);
    EXPECT_EQ(money->Value(), 1000);
}

}  // namespace
