// A die's facets: which kinds count as unlocked at a level, which facet is face-up, and
// how exchanging facets rearranges the die and is undone.
#include <gtest/gtest.h>

#include <vector>

#include "DiceKit.h"

namespace rollway {
namespace {

using namespace dicekit;

class CubeFacetsTest : public DiceWorldTest {};

// Lists the kind of each unlocked facet in the order the handler offers them; two facets of one
// kind would give two entries.
std::vector<int> UnlockedKinds(const CubeFacetsHandler& facets) {
    std::vector<int> kinds;
    for (const Ref<CubeFacetPoint>& f : facets.UnlockedFacets()) kinds.push_back(f->TowerIndex());
    return kinds;
}

TEST_F(CubeFacetsTest, AKindIsUnlockedFromItsUnlockLevelOn) {
    // Kinds 0..5 unlock at levels 1, 3, 2, 5, 3, 8.
    const Asset<TowersDatasPreset> preset = Kinds({1, 3, 2, 5, 3, 8});
    struct Case {
        int level;
        std::vector<int> unlocked;  // in facet order
    };
    // A kind counts from its own level on, not from the one after: at level 3 kinds 1 and 4 join,
    // while kind 3 waits for 5. Level 0 is below every unlock level and gives an empty list.
    for (const Case& c : {Case{0, {}}, Case{1, {0}}, Case{2, {0, 2}}, Case{3, {0, 1, 2, 4}}, Case{4, {0, 1, 2, 4}},
                          Case{5, {0, 1, 2, 3, 4}}, Case{7, {0, 1, 2, 3, 4}}, Case{8, {0, 1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.level);
        Die die = MakeDie({0, 1, 2, 3, 4, 5}, preset);
        // The level is passed in here, so the lock state is read only after this call.
        die.facets->Initialize(c.level);
        EXPECT_EQ(UnlockedKinds(*die.facets), c.unlocked);
        for (CubeFacetPoint* p : die.points)
            EXPECT_EQ(p->IsLocked(), c.level < preset->Towers[static_cast<size_t>(p->TowerIndex())].UnlockLevel);
    }
}

TEST_F(CubeFacetsTest, AFacetOutsideTheTowerListIsLockedAndNeverOffered) {
    // Opened before the die is made, because the bad index is reported while it is being built.
    ScopedLogCapture log;
    Die die = MakeDie({0, 7, 1}, Kinds({1, 1}));
    EXPECT_TRUE(log.Contains("tower index 7 is not in the tower list"));
    // Level 5 is past both unlock levels, so the middle facet can be locked only because kind 7
    // doesn't exist in a list of two.
    die.facets->Initialize(5);
    EXPECT_TRUE(die.points[1]->IsLocked());
    EXPECT_EQ(UnlockedKinds(*die.facets), (std::vector<int>{0, 1}));
}

TEST_F(CubeFacetsTest, FacetsShowTheirKindsLook) {
    Die die = MakeDie({3, 0, 5}, Kinds({1, 1, 1, 1, 1, 1}));
    for (CubeFacetPoint* p : die.points)
        EXPECT_EQ(p->_meshRenderer->_texture, "facet_" + std::to_string(p->TowerIndex()));
    // The object is named after its kind, not its place on the die: the first facet shows kind 3.
    EXPECT_EQ(die.points[0]->Object().Name(), "Kind 3 Facet Point");
}

TEST_F(CubeFacetsTest, TheHighestFacetIsFaceUpAndATieGoesToTheEarlierOne) {
    Die die = MakeDie({0, 1, 2, 3, 4, 5}, Kinds({1, 1, 1, 1, 1, 1}));
    die.facets->Initialize(1);
    Transform& body = die.root->GetTransform();
    // The die turned so that each face in turn points up.
    struct Case {
        Vector3 euler;
        int faceUp;
    };
    // Six turns bring each face to the top once. The seventh spins the die about the vertical
    // axis, which changes no heights, so facet 0 must stay face-up.
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{180, 0, 0}, 1}, Case{{-90, 0, 0}, 2}, Case{{90, 0, 0}, 3},
                          Case{{0, 0, 90}, 4}, Case{{0, 0, -90}, 5}, Case{{0, 35, 0}, 0}}) {
        body.SetLocalRotation(Quaternion::Euler(c.euler));
        EXPECT_EQ(die.facets->GetRolledFacet(), die.points[static_cast<size_t>(c.faceUp)])
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // Facets 2 and 4 at exactly the same height, above the others: the earlier one counts.
    body.SetLocalRotation(Quaternion::Identity());
    // Both facets get the same y of 2 and differ only in x, so height can't decide between them
    // and the order in the list must.
    die.points[2]->GetTransform().SetLocalPosition({0, 2, 0});
    die.points[4]->GetTransform().SetLocalPosition({1, 2, 0});
    EXPECT_EQ(die.facets->GetRolledFacet(), die.points[2]);
}

TEST_F(CubeFacetsTest, AnExchangeMovesTheFirstFacetOfTheKindOnTheRealDie) {
    const Asset<TowersDatasPreset> preset = Kinds({1, 1, 5, 5, 5, 5});
    // Kind 2 sits on two facets, points 1 and 2, which is what makes the choice of the first one
    // visible.
    Die real = MakeDie({0, 2, 2, 1, 3, 4}, preset);
    Die copy = MakeDie({2, 2, 0, 1, 3, 4}, preset);  // the throw-away copy: another order
    real.facets->Initialize(1);
    copy.facets->Initialize(1);
    // Positions and rotations are copied before the exchange, since the facets themselves are
    // about to move.
    const Vector3 at1 = real.points[1]->GetTransform().LocalPosition();
    const Vector3 at2 = real.points[2]->GetTransform().LocalPosition();
    const Vector3 at3 = real.points[3]->GetTransform().LocalPosition();
    const Quaternion turn1 = real.points[1]->GetTransform().LocalRotation();
    const Quaternion turn3 = real.points[3]->GetTransform().LocalRotation();

    // The copy's second facet (kind 2) came up; the real die's kind-1 facet takes its place.
    real.facets->SwapFacets(*copy.points[1], *real.points[3]);
    // The facet's whole pose is exchanged, position and rotation together; moving just the
    // position would leave it facing the wrong way. The real die's points 1 and 3 change places,
    // although the first argument belongs to the copy.
    EXPECT_EQ(real.points[1]->GetTransform().LocalPosition(), at3);
    EXPECT_EQ(real.points[3]->GetTransform().LocalPosition(), at1);
    EXPECT_EQ(real.points[1]->GetTransform().LocalRotation(), turn3);
    EXPECT_EQ(real.points[3]->GetTransform().LocalRotation(), turn1);
    EXPECT_EQ(real.points[2]->GetTransform().LocalPosition(), at2) << "the second facet of kind 2 stays";
}

TEST_F(CubeFacetsTest, RestoringPutsEveryFacetBackAfterAnyExchanges) {
    Die die = MakeDie({0, 1, 2, 3, 4, 5}, Kinds({1, 1, 1, 1, 1, 1}));
    // Placed off the face grid on purpose: restoring must bring back exactly these.
    die.points[4]->GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    // The rotation is made uneven too, so a restore that rebuilt poses from the regular faces
    // would not match.
    die.points[4]->GetTransform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
    die.facets->Initialize(1);
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    for (CubeFacetPoint* p : die.points) {
        positions.push_back(p->GetTransform().LocalPosition());
        rotations.push_back(p->GetTransform().LocalRotation());
    }
    // The swaps overlap on purpose. Writing P0 to P5 for the starting poses, they leave facet 0 at
    // P1, 1 at P4, 2 at P0, 4 at P5 and 5 at P2. No single swap undoes that, so restoring needs
    // the original poses. The pair {3, 3} exchanges a facet with itself and must change nothing.
    const int swaps[][2] = {{0, 4}, {4, 5}, {1, 0}, {5, 2}, {3, 3}};
    for (const auto& s : swaps) die.facets->SwapFacets(*die.points[static_cast<size_t>(s[0])], *die.points[static_cast<size_t>(s[1])]);
    // Makes sure that something moved, as the checks below would otherwise pass without any
    // restoring.
    ASSERT_NE(die.points[0]->GetTransform().LocalPosition(), positions[0]);
    die.facets->RestoreFacets();
    for (size_t i = 0; i < die.points.size(); ++i) {
        EXPECT_EQ(die.points[i]->GetTransform().LocalPosition(), positions[i]) << i;
        EXPECT_EQ(die.points[i]->GetTransform().LocalRotation(), rotations[i]) << i;
    }
}

TEST_F(CubeFacetsTest, OnlyUnlockedFacetsAreOfferedForAnExchange) {
    Die die = MakeDie({0, 1, 2, 3, 4, 5}, Kinds({9, 1, 9, 9, 1, 9}));
    die.facets->Initialize(1);
    // The pick is random, so it is repeated; with four of the six facets locked, a pick that
    // ignored the lock would be very likely to show up within 50 draws.
    for (int i = 0; i < 50; ++i) {
        CubeFacetPoint* f = die.facets->GetRandomUnlockFacet();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->IsLocked());
    }
    Die locked = MakeDie({0, 2}, Kinds({9, 9, 9}));
    locked.facets->Initialize(1);
    // With no unlocked facet the result is null, so a caller has to check it before use.
    EXPECT_EQ(locked.facets->GetRandomUnlockFacet(), nullptr);
}

// The die of the game's data: a facet on each of its six faces, each facing out of its
// face and showing its own kind.
TEST_F(CubeFacetsTest, TheGameDieCarriesEveryKindOnItsOwnFace) {
    SceneObject& cube = Place("templates/dice/cube.template.json");
    CubeFacetsHandler* facets = cube.GetComponent<CubeFacetsHandler>();
    ASSERT_NE(facets, nullptr);
    // The flags below have six places, and with exactly six facets each must bring a new kind and
    // a new face to fill them all.
    ASSERT_EQ(facets->_facets.size(), 6u);
    EXPECT_EQ(cube.Layer(), Layers::NameToLayer("Dice"));
    std::vector<bool> kinds(6, false), faces(6, false);
    for (const Ref<CubeFacetPoint>& ref : facets->_facets) {
        CubeFacetPoint& f = *ref;
        const TowerData* kind = f.SelectedTower();
        // A facet whose kind is missing from the tower list has no data to compare with, so the
        // test stops here.
        ASSERT_NE(kind, nullptr);
        kinds[static_cast<size_t>(f.TowerIndex())] = true;
        EXPECT_EQ(f._meshRenderer->_texture, kind->FacetMaterial._texture);
        const Vector3 p = f.GetTransform().LocalPosition();
        // The facet's own up axis, turned into the die's space, is the direction it faces.
        const Vector3 out = f.GetTransform().LocalRotation() * Vector3::Up();
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.999
        // allows a tilt of about 2.5 degrees.
        EXPECT_GT(Vector3::Dot(out, p.Normalized()), 0.999f) << kind->Name << " faces out of its face";
        // Only directions are compared, so the facet's distance from the centre doesn't matter.
        for (int face = 0; face < 6; ++face)
            if (Vector3::Dot(p.Normalized(), FacePosition(face, 1.0f)) > 0.999f) faces[static_cast<size_t>(face)] = true;
    }
    // A kind used twice would leave another flag unset, so this also rules out duplicates.
    EXPECT_EQ(kinds, std::vector<bool>(6, true));
    EXPECT_EQ(faces, std::vector<bool>(6, true));
}

}  // namespace
}  // namespace rollway
