// Whatever tower spots the dice's road check accepts, the bot's road planner finds a road
// past them with its own clearances, before any tower is crossed: the check and the
// finger agree on the room a road needs (at the obstacles, the pedestals and the
// terrain's edges), so no accepted layout leaves the player without a drawable road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/autoplay/RoadPlanner.h"
#include "game/autoplay/RoadSurvey.h"
#include "game/dice/CubesManager.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class SpotsLeaveADrawableRoadTest : public testing_support::LevelSession {};

// The planner's variants that keep every pedestal hard (the bot rerolls the dice rather
// than cross one).
bool PlannerFindsARoad(const autoplay::LevelSurvey& survey, float towerKeepOut, std::string& why) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const autoplay::PlanVariant variant = autoplay::VariantForAttempt(attempt);
        if (variant.softKeepOut || variant.keepOutScale < 1.0f) continue;
        for (const autoplay::RoadRoute& route : survey.routes) {
            const autoplay::RoadPlan plan = autoplay::PlanRoad(autoplay::BuildRequest(survey, route, variant, {}, towerKeepOut));
            if (!plan.found) {
                why = plan.failure;
                break;
            }
            if (&route == &survey.routes.back()) return true;
        }
    }
    return false;
}

TEST_F(SpotsLeaveADrawableRoadTest, OnEveryBoardAtFewAndManyDice) {
    InstallGame(1);
    const float towerKeepOut = 0.8f;  // the bot's own: half a pedestal's width
    const int scenes = SceneManager::SceneCount();
    for (int scene = 1; scene < scenes; ++scene) {
        OpenLevel(scene, 1);
        ASSERT_FALSE(HasFatalFailure());
        CubesManager* dice = FindObjectOfType<CubesManager>();
        ASSERT_NE(dice, nullptr) << "scene " << scene;
        autoplay::LevelSurvey survey = autoplay::SurveyLevel();
        ASSERT_TRUE(survey.ok) << "scene " << scene << ": " << survey.problem;
        survey.budgetLength = 1e9f;  // the room matters here, not the price
        for (const size_t count : {3u, 6u}) {
            for (uint32_t seed = 1; seed <= 40; ++seed) {
                Random::Seed(seed);
                dice->PlaceSpots(count);
                if (dice->UsedDefaultSpots()) continue;  // the designer's spots have their own test
                survey.towers.clear();
                for (const Vector3& s : dice->SpotPoints()) survey.towers.push_back({{s.x, s.z}, 2.0f});
                std::string why;
                EXPECT_TRUE(PlannerFindsARoad(survey, towerKeepOut, why))
                    << "scene " << scene << ", " << count << " dice, seed " << seed << ": " << why;
            }
        }
    }
}

}  // namespace
}  // namespace rollway
