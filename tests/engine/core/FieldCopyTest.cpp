// Copies of objects carry every kind of designer field straight from field to field, and
// end as a copy through data would: a field list that depends on more than the fields, or
// a value the copy refuses, is copied through data instead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/scene/World.h"
#include "platform/AnimationCurve.h"

using namespace rollway;

namespace {

enum class Shade : uint8_t { Light, Dark = 200 };

struct Stop {
    template <class V> void Reflect(V& v) {
        v("label", label);
        v("at", at);
        v("colors", colors);
    }
    std::string label;
    float at = 0.0f;
    std::vector<Color> colors;
};

class Everything : public Component {
public:
    ROLLWAY_COMPONENT(Everything)
    template <class V> void Reflect(V& v) {
        v("_flag", _flag);
        v("_count", _count);
        v("_big", _big);
        v("_shade", _shade);
        v("_speed", _speed);
        v("_name", _name);
        v("_flat", _flat);
        v("_point", _point);
        v("_turn", _turn);
        v("_tint", _tint);
        v("_stops", _stops);
        v("_curve", _curve);
        v("_self", _self);
    }
    bool _flag = false;
    int _count = 0;
    int64_t _big = 0;
    Shade _shade = Shade::Light;
    float _speed = 0.0f;
    std::string _name;
    Vector2 _flat{};
    Vector3 _point{};
    Quaternion _turn = Quaternion::Identity();
    Color _tint{};
    std::vector<Stop> _stops;
    AnimationCurve _curve;
    Ref<Everything> _self;
};

// Lists a field only while a value no field holds says so.
class Moody : public Component {
public:
    ROLLWAY_COMPONENT(Moody)
    template <class V> void Reflect(V& v) {
        v("_before", _before);
        if (chatty) v("_extra", _extra);
        v("_after", _after);
    }
    int _before = 0, _extra = 0, _after = 0;
    bool chatty = false;
};

class Priced : public Component {
public:
    ROLLWAY_COMPONENT(Priced)
    template <class V> void Reflect(V& v) {
        v("_first", _first);
        v("_price", _price);
        v.Require(_price >= 0, "_price", "a price cannot be negative");
        v("_last", _last);
    }
    int _first = 0, _price = 0, _last = 0;
};

nlohmann::ordered_json Fields(Component& c) {
    data::JsonFieldWriter w(data::RefWriteMode::Path);
    c.VisitFields(w);
    return w.Result();
}

TEST(FieldCopyTest, EveryKindOfFieldArrivesUnchanged) {
    World world;
    SceneObject& original = CreateObject("original");
    Everything& e = original.AddComponent<Everything>();
    e._flag = true;
    e._count = -42;
    e._big = int64_t{1} << 40;
    e._shade = Shade::Dark;
    e._speed = 0.1f;  // no shorter decimal in a float: must not come back as 0.100000001
    e._name = "a name longer than the short-string buffer of the library";
    e._flat = {-0.0f, 1e-30f};
    e._point = {1.5f, -2.25f, 3.0e7f};
    e._turn = Quaternion::Euler({10, 20, 30});
    e._tint = {0.2f, 0.4f, 0.6f, 0.8f};
    e._stops = {{"first", 0.25f, {{1, 0, 0, 1}}}, {"second", 0.75f, {{0, 1, 0, 1}, {0, 0, 1, 0.5f}}}};
    e._curve = AnimationCurve::EaseInOut01();
    e._self = &e;

    SceneObject& copy = Instantiate(original);
    Everything& c = *copy.GetComponent<Everything>();
    EXPECT_EQ(c._self.Get(), &c) << "a reference to itself points at the copy";
    c._self = &e;  // compared as data below
    EXPECT_EQ(Fields(c), Fields(e));
    EXPECT_EQ(c._speed, 0.1f);
    EXPECT_TRUE(std::signbit(c._flat.x));
    EXPECT_EQ(c._turn.w, e._turn.w);
    ASSERT_EQ(c._stops.size(), 2u);
    EXPECT_EQ(c._stops[1].colors[1].a, 0.5f);
    EXPECT_EQ(c._curve.Evaluate(0.3f), e._curve.Evaluate(0.3f));
}

TEST(FieldCopyTest, ACopyEndsAsACopyThroughDataWould) {
    World world;
    // A field listed only while a runtime value says so is not copied, and the fields
    // after it are.
    SceneObject& moodyObject = CreateObject("moody");
    Moody& moody = moodyObject.AddComponent<Moody>();
    moody.chatty = true;
    moody._before = 1;
    moody._extra = 2;
    moody._after = 3;
    Moody& moodyCopy = *Instantiate(moodyObject).GetComponent<Moody>();
    EXPECT_EQ(moodyCopy._before, 1);
    EXPECT_EQ(moodyCopy._extra, 0);
    EXPECT_EQ(moodyCopy._after, 3);

    // A value the copy refuses stops the copy there: the fields before it are copied.
    SceneObject& pricedObject = CreateObject("priced");
    Priced& priced = pricedObject.AddComponent<Priced>();
    priced._first = 5;
    priced._price = -1;
    priced._last = 7;
    Priced& pricedCopy = *Instantiate(pricedObject).GetComponent<Priced>();
    EXPECT_EQ(pricedCopy._first, 5);
    EXPECT_EQ(pricedCopy._last, 0);
}

}  // namespace
