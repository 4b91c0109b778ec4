// The flamethrower and the tesla as the level data builds them: their templates, their
// effect pools, and units walking past them. What is drawn is checked through the
// particles the effects leave in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TemplateTestKit.h"
#include "game/towers/Flamethrower.h"
#include "game/towers/Tesla.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class FlameAndTeslaTemplatesTest : public TemplateWorldTest {
protected:
    void SetUp() override {
        TemplateWorldTest::SetUp();
        if (HasFatalFailure()) return;
        SceneObject& ground = CreateObject("Road");
        ground.GetTransform().SetPosition({0, -0.7f, 0});
        ground.AddComponent<BoxCollider>()._size = {40, 0.1f, 40};
    }

    // The tesla's pools of the level's tower template, wired as the level scenes do.
    void PlacePools() {
        PoolManager& manager = WireTowerPools();
        ASSERT_TRUE(manager._teslaDischargeEffectsPool && manager._teslaHitEffectsPool &&
                    manager._teslaLightningEffectsPool && manager._lightningStrikeEffectsPool);
        poolManager = &manager;
        Frames(1);  // the pools collect their copies
    }

    // Units in a column on the road at x = 0, walking towards -z and round again.
    std::vector<Unit*> Column(int count, float startZ, float spacing, int hitPoints) {
        std::vector<Unit*> units;
        for (int i = 0; i < count; ++i)
            units.push_back(&MakeUnit("Unit " + std::to_string(i),
                                      {0, -0.65f, startZ + spacing * static_cast<float>(i)}, hitPoints));
        return units;
    }
    static void Walk(const std::vector<Unit*>& units, float speed) {
        for (Unit* u : units) {
            Vector3 p = u->GetTransform().Position();
            p.z -= speed * kFrame;
            if (p.z < -8.0f) p.z += 16.0f;
            u->GetTransform().SetPosition(p);
        }
    }

    // How far along `forward` from `origin` the live particles of the object and its
    // children reach, and how far they stray from that line.
    struct Reach {
        float ahead = -1e9f;
        float behind = 1e9f;
        float side = 0.0f;
        int particles = 0;
    };
    static Reach ReachOf(const SceneObject& o, const Vector3& origin, const Vector3& forward) {
        Reach r;
        for (const ParticleSystem* ps : o.GetComponentsInChildren<ParticleSystem>())
            for (const ParticleSystem::Particle& p : ps->Particles()) {
                const Vector3 d = p.position - origin;
                const float along = Vector3::Dot(d, forward);
                r.ahead = std::max(r.ahead, along);
                // A trailing particle is drawn from itself back by its length scale.
                r.behind = std::min(r.behind, along - (ps->_trailing ? ps->LengthScale() : 0.0f));
                r.side = std::max(r.side, (d - forward * along).Magnitude());
                ++r.particles;
            }
        return r;
    }

    template <class P>
    static int ActiveCount(const P& pool) {
        int n = 0;
        for (const auto& o : pool._objects) n += o->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    int ActiveEffects() const {
        return ActiveCount(*poolManager->_teslaDischargeEffectsPool) + ActiveCount(*poolManager->_teslaHitEffectsPool) +
               ActiveCount(*poolManager->_teslaLightningEffectsPool) +
               ActiveCount(*poolManager->_lightningStrikeEffectsPool);
    }
    size_t PooledEffects() const {
        return poolManager->_teslaDischargeEffectsPool->_objects.size() +
               poolManager->_teslaHitEffectsPool->_objects.size() +
               poolManager->_teslaLightningEffectsPool->_objects.size() +
               poolManager->_lightningStrikeEffectsPool->_objects.size();
    }

};

// A flamethrower beside the road: the pilot flame burns until units come, then the flame
// (and its light) takes over, burns the column down, and the skill visibly lengthens the
// flame to the longer sweep.
TEST_F(FlameAndTeslaTemplatesTest, FlamethrowerBurnsTheColumnAndItsSkillLengthensTheFlame) {
    Flamethrower& tower = *Place("templates/towers/flamethrower.template.json", {2.5f, 0, 0}).GetComponent<Flamethrower>();
    ASSERT_TRUE(tower._flameEffect && tower._idleEffect && tower._axis && tower._barrel);
    EXPECT_EQ(tower._enemyLayer, 1 << Layer("Units"));
    tower._unitHitImpact = 0.1f;  // a short column charges it
    FlamethrowerEffectController& flame = *tower._flameEffect;
    SceneObject& light = flame._flameLight->Object();
    Frames(2);
    EXPECT_TRUE(tower._idleEffect->_ps->IsPlaying()) << "the pilot flame burns while nothing comes";
    EXPECT_FALSE(flame._ps->IsPlaying());
    EXPECT_FALSE(light.ActiveSelf());

    std::vector<Unit*> units = Column(5, 7.0f, 1.0f, 30);
    float normalReach = 0.0f, skillReach = 0.0f;
    bool sawFiring = false, skillFired = false;
    int skillFrames = 0;
    const auto anyDead = [&units] { return std::any_of(units.begin(), units.end(), [](const Unit* u) { return u->IsDead(); }); };
    for (int frame = 0; frame < 3000 && !(skillFrames >= 50 && anyDead()); ++frame) {
        skillFrames += tower.SkillInProcess() ? 1 : 0;
        Walk(units, 0.8f);
        Frames(1);
        if (!tower.IsFiring()) continue;
        if (!sawFiring) {
            sawFiring = true;
            EXPECT_FALSE(tower._idleEffect->_ps->IsPlaying());
            EXPECT_TRUE(flame._ps->IsPlaying());
            EXPECT_TRUE(light.ActiveSelf()) << "the flame lights up while it burns";
        }
        const Transform& t = flame.GetTransform();
        const float reach = ReachOf(flame.Object(), t.Position(), t.Forward()).ahead;
        if (tower.SkillInProcess()) skillReach = std::max(skillReach, reach);
        else normalReach = std::max(normalReach, reach);
        if (!skillFired && tower.SkillIsReady()) {
            tower.EnableSkill();
            skillFired = tower.SkillInProcess();
        }
    }
    ASSERT_TRUE(sawFiring);
    EXPECT_TRUE(skillFired);
    EXPECT_TRUE(anyDead());
    // The flame shows the sweep: about the attack radius, and about the longer range in the skill.
    EXPECT_GT(normalReach, 0.8f * tower._maxAttackRadius);
    EXPECT_LT(normalReach, tower._maxAttackRadius + 1.0f);
    EXPECT_GT(skillReach, 0.85f * tower._increasedAttackRange);
}

// A discharge into a column: the flash at the coil top, a hit flash and a bolt on every
// struck unit, each bolt lying on the line back to the point it came from; then every
// effect hands itself back, and the pools never had to grow.
TEST_F(FlameAndTeslaTemplatesTest, TeslaBoltsRunBackAlongTheChainAndHandThemselvesBack) {
    PlacePools();
    Tesla& tesla = *Place("templates/towers/tesla.template.json", {2.5f, 0, 0}).GetComponent<Tesla>();
    ASSERT_TRUE(tesla._launchPoint && tesla._dischargeController && tesla._skill);
    EXPECT_EQ(tesla._dischargeController->_enemyLayer, 1 << Layer("Units"));
    const size_t pooled = PooledEffects();
    std::vector<Unit*> units = Column(4, 0.0f, 1.4f, 1000);
    const Vector3 coilTop = tesla._launchPoint->GetTransform().Position();

    int bolts = 0;
    bool sawDischargeFlash = false;
    std::vector<const SceneObject*> shown;  // bolts active in the frame before
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        for (const auto& e : poolManager->_teslaDischargeEffectsPool->_objects)
            if (e->Object().ActiveSelf()) {
                sawDischargeFlash = true;
                EXPECT_LT(Vector3::Distance(e->GetTransform().Position(), coilTop), 0.01f);
            }
        std::vector<const SceneObject*> now;
        for (const auto& b : poolManager->_teslaLightningEffectsPool->_objects) {
            if (!b->Object().ActiveSelf()) continue;
            now.push_back(&b->Object());
            const Transform& t = b->GetTransform();
            const float length = b->_lightningPS->LengthScale();
            const Reach r = ReachOf(b->Object(), t.Position(), t.Forward());
            SCOPED_TRACE(testing::Message() << "bolt of length " << length << " in frame " << frame);
            EXPECT_LT(r.ahead, 0.05f) << "nothing flies on past the struck point";
            EXPECT_LT(r.side, 0.35f) << "it keeps to the line";
            if (std::find(shown.begin(), shown.end(), &b->Object()) != shown.end()) continue;
            // A bolt in its first frame, as the discharge placed it.
            ASSERT_GT(r.particles, 0);
            EXPECT_NEAR(r.behind, -length, 0.05f) << "it runs back exactly to where it came from";
            ++bolts;
        }
        shown = now;
    }
    EXPECT_TRUE(sawDischargeFlash);
    EXPECT_GT(bolts, 0);
    int struck = 0;
    for (const Unit* u : units) struck += u->CurrentHitPoints() < 1000 ? 1 : 0;
    EXPECT_GE(struck, 3) << "the lightning jumped along the column";

    // Away from the units: the tesla stops and what it showed goes back to its pools.
    for (Unit* u : units) u->GetTransform().SetPosition({0, -0.65f, 30});
    Frames(60);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(PooledEffects(), pooled);
}

// The skill on a crowd: strikes from the sky on several units, each a column standing
// high above the unit, forks jumping on; all of it fits the pools and hands itself back.
TEST_F(FlameAndTeslaTemplatesTest, LightningSkillStrikesFromTheSkyWithinThePools) {
    PlacePools();
    Tesla& tesla = *Place("templates/towers/tesla.template.json", {2.5f, 0, 0}).GetComponent<Tesla>();
    tesla._unitHitImpact = 1.0f;
    const size_t pooled = PooledEffects();
    std::vector<Unit*> crowd;
    for (int i = 0; i < 8; ++i)
        crowd.push_back(&MakeUnit("Unit " + std::to_string(i),
                                  {static_cast<float>(i % 2) * 0.8f - 0.4f, -0.65f, -2.0f + 0.7f * static_cast<float>(i)}, 1000));
    for (int frame = 0; frame < 200 && !tesla.SkillIsReady(); ++frame) Frames(1);
    ASSERT_TRUE(tesla.SkillIsReady());
    Frames(120);  // the discharges' own effects die out
    tesla.EnableSkill();
    Frames(1);

    int strikes = 0;
    for (const auto& s : poolManager->_lightningStrikeEffectsPool->_objects) {
        if (!s->Object().ActiveSelf()) continue;
        ++strikes;
        const Vector3 at = s->GetTransform().Position();
        const Reach r = ReachOf(s->Object(), at, Vector3::Up());
        EXPECT_GT(r.ahead, 6.0f) << "the column comes down from high above";
        EXPECT_LT(r.behind, 0.5f) << "and reaches the unit";
    }
    EXPECT_EQ(strikes, tesla._skill->_lightningsAmount);
    Frames(15);  // the forks jump
    for (Unit* u : crowd) u->GetTransform().SetPosition({0, -0.65f, 30});
    Frames(60);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(PooledEffects(), pooled) << "one skill on a crowd fits the pools";
}

}  // namespace
