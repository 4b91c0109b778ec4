/*
 * Gathers the screen points a finger would use in the current scene, as one snapshot. The tap and
 * button points come first because they need no road; the road part then surveys the level, plans
 * on its first route, bends that plan into a stroke and projects it point by point. A target that
 * cannot be found stays empty, so the parts fail separately.
 */
#include "game/autoplay/TouchTargets.h"

#include <algorithm>

#include "game/autoplay/HintTargets.h"
#include "game/autoplay/RoadPlanner.h"
#include "game/autoplay/RoadSurvey.h"
#include "game/autoplay/ScreenTargets.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace rollway::autoplay {

namespace {
// Finger points per world unit of road, as the bot moves its finger.
constexpr float kStrokeStep = 0.3f;
constexpr float kTowerKeepOut = 0.8f;
}  // namespace

TouchTargets CurrentTouchTargets() {
    TouchTargets t;
    // Shared scratch for the helpers below; it is copied into a field only after the helper that
    // filled it returns true.
    Vector2 p;
    const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
    if ((tutorials && FirstTapHandPoint(*tutorials, p)) || FirstTapPoint(p)) t.throwTap = p;

    if (const DrawStageButtons* buttons = FindObjectOfType<DrawStageButtons>(true);
        buttons && buttons->_startWaveButton && ButtonTapPoint(*buttons->_startWaveButton, p))
        t.startWave = p;

    const LevelSurvey survey = SurveyLevel();
    // Without a route the tap and button points found so far are still returned.
    if (!survey.ok || survey.routes.empty()) return t;
    const RoadRoute& route = survey.routes.front();
    if (ScreenPointOf({route.start.x, survey.planeHeight, route.start.y}, p)) t.entrance = p;
    if (ScreenPointOf({route.goal.x, survey.planeHeight, route.goal.y}, p)) t.destination = p;

    RoadPlan plan = PlanRoad(BuildRequest(survey, route, VariantForAttempt(0), {}, kTowerKeepOut));
    // With no plan, the stroke falls back to a straight line between the route's ends, which may
    // cross obstacles.
    if (!plan.found) plan.points = {route.start, route.goal};
    int towerClickMask = Layers::Mask({"TowerClick"});
    if (const TowerClickCatcher* catcher = FindObjectOfType<TowerClickCatcher>(true))
        towerClickMask = catcher->_towerClickLayer;
    // Ground points are flat: their y is the world z, and the height comes from the survey. Points
    // that do not project onto the screen are skipped, so neighbours in the list can lie further
    // apart than one step.
    for (const Vector2 g :
         ResampleStroke(StrokeWithMouth(route, plan.points, survey.planeHeight, survey.obstacleMask), kStrokeStep))
        if (ScreenPointOf({g.x, survey.planeHeight, g.y}, p)) t.road.push_back(p);
    // A touch that begins on the interface or a tower draws nothing: start at a clear end.
    if (!t.road.empty() && !StrokeCanStartAt(t.road.front(), towerClickMask)) std::reverse(t.road.begin(), t.road.end());
    // The list may be reversed by now, so this trims whichever end comes first. If points 0 and 1
    // are blocked and 2 is clear, the stroke starts at 2; if none is clear, the road ends up
    // empty.
    const auto firstClear = std::find_if(t.road.begin(), t.road.end(),
                                         [&](Vector2 s) { return StrokeCanStartAt(s, towerClickMask); });
    t.road.erase(t.road.begin(), firstClear);
    return t;
}

}  // namespace rollway::autoplay
