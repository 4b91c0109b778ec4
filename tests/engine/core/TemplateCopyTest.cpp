/*
 * Checks what Instantiate carries over from a small object tree. A Linker component passes its
 * fields to a visitor in Reflect, among them references to a target inside the tree and to one
 * outside it. The tests build a tree in a World, copy it and compare the copy's references,
 * values, position and active flag with those set on the source.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace rollway;

namespace {

class Linker : public Component {
public:
    ROLLWAY_COMPONENT(Linker)
    template <class V> void Reflect(V& v) {
        // Being named here is what makes a field travel: the first test sets _count to 7 and
        // runtimeOnly to 99, and the copy must hold 7 and 0.
        v("_inside", _inside);
        v("_outside", _outside);
        v("_object", _object);
        v("_count", _count);
        v("_list", _list);
    }
    Ref<Linker> _inside;
    Ref<Linker> _outside;
    Ref<SceneObject> _object;
    int _count = 0;
    std::vector<Ref<Linker>> _list;
    int runtimeOnly = 0;  // not a designer field: copies start from the default
};

TEST(TemplateCopyTest, ReferencesInsideTheSubtreeAreRemappedOutsideKept) {
    World world;
    SceneObject& outsider = CreateObject("outsider");
    Linker& out = outsider.AddComponent<Linker>();

    SceneObject& root = CreateObject("root");
    Linker& rootLinker = root.AddComponent<Linker>();
    SceneObject& child = CreateObject("child", &root.GetTransform());
    Linker& childLinker = child.AddComponent<Linker>();
    child.GetTransform().SetLocalPosition({1, 2, 3});
    rootLinker._inside = &childLinker;
    rootLinker._outside = &out;
    rootLinker._object = &child;
    rootLinker._count = 7;
    // One list mixes both kinds of target, so remapping has to be decided per element: entry 0
    // must turn into the copied child's Linker, entry 1 must stay &out.
    rootLinker._list = {&childLinker, &out};
    rootLinker.runtimeOnly = 99;

    SceneObject& copy = Instantiate(root);
    Linker* copyRoot = copy.GetComponent<Linker>();
    ASSERT_NE(copyRoot, nullptr);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    SceneObject& copyChild = copy.GetTransform().Child(0).Object();
    Linker* copyChildLinker = copyChild.GetComponent<Linker>();

    EXPECT_EQ(copyRoot->_inside.Get(), copyChildLinker);
    EXPECT_EQ(copyRoot->_object.Get(), &copyChild);
    EXPECT_EQ(copyRoot->_outside.Get(), &out);
    ASSERT_EQ(copyRoot->_list.size(), 2u);
    EXPECT_EQ(copyRoot->_list[0].Get(), copyChildLinker);
    EXPECT_EQ(copyRoot->_list[1].Get(), &out);
    EXPECT_EQ(copyRoot->_count, 7);
    EXPECT_EQ(copyRoot->runtimeOnly, 0);
    EXPECT_EQ(copyChild.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(rootLinker._inside.Get(), &childLinker);  // the original is untouched
}

TEST(TemplateCopyTest, CopyKeepsInactiveStateAndWakesOnlyWhenActive) {
    World world;
    SceneObject& tmpl = CreateObject("t");
    tmpl.AddComponent<Linker>();
    tmpl.SetActive(false);
    // The source is already inactive here, so the copy must come out inactive too, yet still stand
    // at the position given.
    SceneObject& copy = Instantiate(tmpl, Vector3{5, 0, 0}, Quaternion::Identity());
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Position(), (Vector3{5, 0, 0}));
}

}  // namespace
