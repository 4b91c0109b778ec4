/*
 * Writes small content folders and loads them with SceneLoader, to check how JSON becomes objects,
 * components, references, template instances and assets, and how errors are worded. The fixture
 * registers two component types, points the content root at a fresh folder and empties the asset
 * cache before each test. A loader needs its layer table loaded before it builds a scene. Tests
 * that inspect the objects build into the world's active scene; those that only want the error
 * text use Load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/data/SceneLoader.h"
#include "engine/scene/World.h"
#include "platform/ComponentTypes.h"
#include "platform/Files.h"

using namespace rollway;

namespace {

// Plain data read from an asset file, not a component. Reflect ties each JSON key to its member.
struct Ladder {
    template <class V> void Reflect(V& v) {
        v("Values", Values);
        v("Label", Label);
    }
    std::vector<int> Values;
    std::string Label;
};

// Has a field of each kind the tests load: an integer, a float, a reference to a component, a
// reference to an object, and an asset.
class Thing : public Component {
public:
    ROLLWAY_COMPONENT(Thing)
    template <class V> void Reflect(V& v) {
        // The string is the key looked up in the JSON and the field name shown in errors, as in
        // "A#Thing._count".
        v("_count", _count);
        v("_speed", _speed);
        v("_other", _other);
        v("_target", _target);
        v("_ladder", _ladder);
    }
    // The defaults differ from the values the tests write, so a field that was set can be told
    // from one left alone.
    int _count = 1;
    float _speed = 2.5f;
    Ref<Thing> _other;
    Ref<SceneObject> _target;
    Asset<Ladder> _ladder;
};

// A registered type that is not a Thing, so a reference can find its component and still be
// refused for its type.
class Other : public Component {
public:
    ROLLWAY_COMPONENT(Other)
};

class DataLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered name is what "type" gives in the JSON and what follows "#" in references
        // and override keys.
        RegisterComponent<Thing>("Thing");
        RegisterComponent<Other>("Other");
        std::optional<std::string> made = MakeUniqueFolder(
            std::string("rollway-data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-");
        // A fatal check, since the next line reads the optional, which must hold a folder.
        ASSERT_TRUE(made) << "cannot make a temporary content folder";
        dir = *made;
        std::filesystem::create_directories(dir / "templates");
        data::SetContentRoot(dir.string());
        // The cache is not part of the fixture, so it is emptied here: tests may use the same
        // asset names with other content.
        data::ClearAssetCache();
        Write("layers.json", R"({"layers": {"Default": 0, "Units": 11}})");
    }
    void TearDown() override {
        // The content root is shared by the whole process; it is set back before the folder it
        // points to goes away.
        data::SetContentRoot("data");
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    // Loads "level.json" and returns the loader's error ("" on success).
    std::string Load() {
        // The loader and the scene last for one call only, so nothing built here can be inspected
        // afterwards. The result of BuildScene is not needed: the error text stays empty on
        // success.
        data::SceneLoader loader(world);
        std::string error;
        if (!loader.Layers().Load("layers.json", error)) return error;
        Scene scene(1, "level");
        loader.BuildScene("level.json", scene, error);
        return error;
    }
    std::filesystem::path dir;
    World world;
};

TEST_F(DataLoadingTest, LoadsFieldsReferencesTemplatesOverridesAndAssets) {
    Write("ladder.asset.json", R"({"Values": [5, 6, 8], "Label": "hp"})");
    Write("templates/unit.json", R"({"template": "unit", "root": {"name": "Unit", "components": [
        {"type": "Thing", "_count": 3, "_other": {"ref": "Unit/Body#Thing"}}],
        "children": [{"name": "Body", "components": [{"type": "Thing"}]}]}})");
    Write("level.json", R"({"scene": "L", "objects": [
        {"name": "A", "layer": "Units", "position": [1, 2, 3], "components": [
            {"type": "Thing", "_speed": 0.5, "_target": {"ref": "B"}, "_ladder": "ladder.asset.json",
             "_other": {"template": "templates/unit.json"}}]},
        {"name": "B", "template": "templates/unit.json",
         "overrides": {"Body#Thing": {"_count": 9, "_other": {"ref": "A"}}}}]})");
    data::SceneLoader loader(world);
    std::string error;
    ASSERT_TRUE(loader.Layers().Load("layers.json", error)) << error;
    ASSERT_TRUE(loader.BuildScene("level.json", world.ActiveScene(), error)) << error;

    auto roots = world.ActiveScene().Roots();
    // Roots come in the order of the file: A, then B.
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& a = *roots[0];
    SceneObject& b = *roots[1];
    EXPECT_EQ(a.Layer(), 11);
    EXPECT_EQ(a.GetTransform().Position(), (Vector3{1, 2, 3}));
    Thing* ta = a.GetComponent<Thing>();
    EXPECT_EQ(ta->_count, 1);          // class default where the data sets nothing
    EXPECT_EQ(ta->_speed, 0.5f);
    // B comes after A in the file, so a reference may point forward to an object not yet read when
    // its field is.
    EXPECT_EQ(ta->_target.Get(), &b);
    ASSERT_TRUE(ta->_ladder);
    EXPECT_EQ(ta->_ladder->Values, (std::vector<int>{5, 6, 8}));
    ASSERT_TRUE(ta->_other);            // the template's root, which lives outside the scene
    EXPECT_TRUE(ta->_other->Object().IsTemplate());

    Thing* tb = b.GetComponent<Thing>();
    // The 3 comes from the template; the override names Body, so the root's Thing keeps it.
    EXPECT_EQ(tb->_count, 3);
    Thing* body = b.GetTransform().Find("Body")->Object().GetComponent<Thing>();
    EXPECT_EQ(tb->_other.Get(), body);  // inside the instance, remapped
    EXPECT_EQ(body->_count, 9);         // overridden
    EXPECT_EQ(body->_other.Get(), ta);  // override reference into the scene
    EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST_F(DataLoadingTest, AnObjectOverrideMovesAndSwitchesOnATemplatesObject) {
    Write("templates/unit.json", R"({"template": "unit", "root": {"name": "Unit", "children": [
        {"name": "Body", "position": [1, 0, 0]}, {"name": "Spare", "active": false}]}})");
    Write("level.json", R"({"scene": "L", "objects": [{"template": "templates/unit.json", "position": [0, 0, 10],
        "overrides": {"Body#Object": {"position": [2, 0, 3]}, "Spare#Object": {"active": true}}}]})");
    data::SceneLoader loader(world);
    std::string error;
    ASSERT_TRUE(loader.Layers().Load("layers.json", error)) << error;
    ASSERT_TRUE(loader.BuildScene("level.json", world.ActiveScene(), error)) << error;
    SceneObject& unit = *world.ActiveScene().Roots()[0];
    // The override's position is relative to the parent and replaces the template's [1, 0, 0].
    // With the instance at [0, 0, 10], Body ends at (0 + 2, 0, 10 + 3) = (2, 0, 13); adding the
    // template's position too would give x = 3.
    EXPECT_EQ(unit.GetTransform().Find("Body")->Position(), (Vector3{2, 0, 13}));
    EXPECT_TRUE(unit.GetTransform().Find("Spare")->Object().ActiveInHierarchy());
}

struct ErrorCase {
    const char* what;
    const char* level;
    const char* expected;  // part of the message
};

TEST_F(DataLoadingTest, EachKindOfErrorStopsTheLoadAndNamesFileObjectAndField) {
    // Objects are named by their path, with "#" before the component and "." before the field:
    // A/C#Thing._count. In the second case, three spaces, "layer" in quotes and one more space
    // fill 11 columns, so the 3 found where a colon belongs is at column 12. An object whose name
    // cannot be read goes by "Object", and the override key "#Object", with no path in front,
    // means the instance's root.
    const ErrorCase cases[] = {
        {"malformed JSON", R"({"objects": [)", "level.json: not valid JSON"},
        {"malformed JSON on a later line", "{\"objects\": [\n  {\"name\": \"A\",\n   \"layer\" 3}]}",
         "level.json: not valid JSON at line 3, column 12: "},
        {"key written twice", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_count": 2, "_count": 3}]}]})",
         "level.json: key \"objects[0].components[0]._count\" is written twice"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "level.json: A: unknown component type \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_nope": 1}]}]})",
         "level.json: A#Thing: unknown field \"_nope\""},
        {"wrong value type", R"({"objects": [{"name": "A", "children": [{"name": "C", "components": [
            {"type": "Thing", "_count": "three"}]}]}]})",
         "level.json: A/C#Thing._count: expected an integer, found a string"},
        {"integer out of range", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_count": 3000000000}]}]})",
         "A#Thing._count: integer 3000000000 out of range"},
        {"missing reference", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_other": {"ref": "Nobody"}}]}]})",
         "level.json: A#Thing: reference \"Nobody\": no object at that path"},
        {"reference of the wrong type", R"({"objects": [{"name": "A", "components": [
            {"type": "Thing", "_other": {"ref": "B#Other"}}]}, {"name": "B", "components": [{"type": "Other"}]}]})",
         "component Other is not of the field's type"},
        {"missing template", R"({"objects": [{"template": "templates/none.json"}]})",
         "templates/none.json: file not found"},
        {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_ladder": "none.asset.json"}]}]})",
         "A#Thing._ladder: asset file \"none.asset.json\" not found"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
         "level.json: A.layer: unknown layer \"Nowhere\""},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "level.json: A: unknown key \"colour\""},
        {"name that is not a string", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
         "level.json: A/Object.name: expected a string"},
        {"unknown key in an object override", R"({"objects": [{"template": "templates/t.json",
            "overrides": {"#Object": {"colour": 1}}}]})",
         "level.json: T.overrides.#Object: unknown key \"colour\""},
        {"instance name that is not a string", R"({"objects": [{"template": "templates/t.json", "name": ["B"]}]})",
         "level.json: T.name: expected a string"},
    };
    // Used by the last two cases. Neither gives the instance a usable name, so the errors call it
    // T, after the template's root.
    Write("templates/t.json", R"({"root": {"name": "T"}})");
    for (const ErrorCase& c : cases) {
        Write("level.json", c.level);
        std::string error = Load();
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

TEST_F(DataLoadingTest, ErrorInsideAnAssetNamesTheAssetFile) {
    Write("bad.asset.json", R"({"Values": [1, "x"]})");
    Write("level.json", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_ladder": "bad.asset.json"}]}]})");
    // The index in Values[1] counts from zero, so it means the "x". The second Load runs only if
    // the check fails, to print the message.
    EXPECT_NE(Load().find("bad.asset.json: Values[1]: expected an integer"), std::string::npos) << Load();
}

TEST_F(DataLoadingTest, AssetFileThatDoesNotParseNamesThePlace) {
    // In the first text the second line is a space, 2 and two commas, so the comma too many is at
    // column 4.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"Values\": [1,\n 2,,]}", "asset file \"bad.asset.json\": not valid JSON at line 2, column 4: "},
        {R"({"Values": [1], "Label": "a", "Values": [2]})", "asset file \"bad.asset.json\": key \"Values\" is written twice"},
    };
    for (const auto& [text, expected] : cases) {
        // Both rows write the same file name, so the cache is emptied for each to make sure its
        // own text is read.
        data::ClearAssetCache();
        Write("bad.asset.json", text);
        Write("level.json", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "_ladder": "bad.asset.json"}]}]})");
        std::string error = Load();
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
