/*
 * Checks that the effect controllers pass their calls on to the particle systems and lights wired
 * into them. The tests build objects in code, set the controllers' reference fields by hand, call
 * the controller and read the state of the parts straight away. Only the pool test runs a frame,
 * because the pool needs one before it can hand out a copy. That last test also shows that a
 * copied controller points at its own parts and not at the template's.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/core/ObjectsPool.h"
#include "game/towers/EffectControllers.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

using namespace rollway;

namespace {

class EffectControllersTest : public ::testing::Test {
protected:
    World world;

    // A flame effect with its particles on the same object and its light on a child.
    FlamethrowerEffectController& MakeFlame(SceneObject& o) {
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps._looping = true;
        ps._rate = 30.0f;
        Light& light = CreateObject("flame light", &o.GetTransform()).AddComponent<Light>();
        FlamethrowerEffectController& flame = o.AddComponent<FlamethrowerEffectController>();
        flame._ps = &ps;
        flame._flameLight = &light;
        return flame;
    }
};

TEST_F(EffectControllersTest, FlameSwitchesItsLightOnlyWhenUsingIt) {
    struct Case {
        bool useLight;
        bool lightStartsActive;
        bool lightWhilePlaying;
        bool lightAfterStop;
    };
    // With useLight false the light must keep whatever state it had: in the last row it starts on
    // and is still on after Stop. With useLight true the starting state doesn't matter, since Play
    // ends with it on and Stop with it off.
    const Case cases[] = {
        {true, false, true, false},
        {true, true, true, false},
        {false, false, false, false},
        {false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "useLight " << c.useLight << ", light active " << c.lightStartsActive);
        FlamethrowerEffectController& flame = MakeFlame(CreateObject("flame"));
        flame._useLight = c.useLight;
        SceneObject& light = flame._flameLight->Object();
        light.SetActive(c.lightStartsActive);

        flame.Play();
        EXPECT_TRUE(flame._ps->IsPlaying());
        EXPECT_EQ(light.ActiveSelf(), c.lightWhilePlaying);
        flame.Stop();
        EXPECT_FALSE(flame._ps->IsPlaying());
        EXPECT_EQ(light.ActiveSelf(), c.lightAfterStop);
    }
}

TEST_F(EffectControllersTest, TeslaLengthGoesToTheBoltFetchedOnFirstUse) {
    SceneObject& o = CreateObject("tesla bolt");
    ParticleSystem& bolt = o.AddComponent<ParticleSystem>();
    ParticleSystem& other = CreateObject("other").AddComponent<ParticleSystem>();
    TeslaEffectController& tesla = o.AddComponent<TeslaEffectController>();
    tesla._lightningPS = &bolt;

    tesla.SetLightningLength(3.5f);
    EXPECT_FLOAT_EQ(bolt.LengthScale(), 3.5f);
    EXPECT_EQ(tesla._psr, &bolt);

    // The first call stored the bolt in _psr, so changing the field now has no effect: the new
    // length 0 reaches the old bolt, and the other system keeps its untouched scale of 1.
    tesla._lightningPS = &other;  // the bolt already fetched stays in use
    tesla.SetLightningLength(0.0f);
    EXPECT_EQ(bolt.LengthScale(), 0.0f);
    EXPECT_EQ(other.LengthScale(), 1.0f);
}

TEST_F(EffectControllersTest, PlayAndStopDriveTheEffectParticles) {
    SceneObject& o = CreateObject("hit puff");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    // No frame runs between Play and the count, so the five particles must come out during Play
    // itself.
    ps._burst = 5;
    EffectController& effect = o.AddComponent<EffectController>();
    effect._ps = &ps;
    effect.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.AliveCount(), 5);
    effect.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.AliveCount(), 5);  // stopping lets them finish
}

TEST_F(EffectControllersTest, MissingPartsAreReportedNotFatal) {
    SceneObject& o = CreateObject("broken");
    FlamethrowerEffectController& flame = o.AddComponent<FlamethrowerEffectController>();
    TeslaEffectController& tesla = o.AddComponent<TeslaEffectController>();
    // The capture has to exist before the calls below, or their messages would be missed.
    ScopedLogCapture log;
    flame.Play();
    flame.Stop();
    tesla.SetLightningLength(2.0f);
    EXPECT_TRUE(log.Contains("_ps"));
    EXPECT_TRUE(log.Contains("_flameLight"));
    EXPECT_TRUE(log.Contains("_lightningPS"));
}

TEST_F(EffectControllersTest, PooledCopyDrivesItsOwnParticlesAndLight) {
    SceneObject& tpl = world.CreateObject("flame template", nullptr, &world.TemplateScene());
    FlamethrowerEffectController& original = MakeFlame(tpl);
    // Set before the pool copies the template, so that the check on the copy proves the value was
    // carried over.
    original._useLight = false;
    tpl.SetActive(false);

    EffectsPool& pool = CreateObject("flames").AddComponent<EffectsPool>();
    pool._template = &original;
    world.Frame(0.01f);
    // The cast gives null if the pool returns another kind of effect, and the assert then ends the
    // test before the pointer is used.
    auto* copy = dynamic_cast<FlamethrowerEffectController*>(pool.GetObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->_useLight);
    ASSERT_EQ(copy->_ps->GetTransform().Parent(), &pool.GetTransform());
    EXPECT_NE(copy->_ps.Get(), original._ps.Get());
    EXPECT_EQ(&copy->_flameLight->GetTransform().Parent()->Object(), &copy->Object());

    copy->Object().SetActive(true);
    copy->Play();
    EXPECT_TRUE(copy->_ps->IsPlaying());
    EXPECT_FALSE(original._ps->IsPlaying());
}

}  // namespace
