#include "game/ui/presentation/InterfacePictures.h"

#include <utility>

#include "game/ui/presentation/PictureDrawing.h"
#include "platform/Math.h"
#include "platform/Pictures.h"

namespace rollway::InterfacePictures {
namespace {

using namespace PictureDrawing;

const Color kScreenOn{0.36f, 0.62f, 0.92f};    // a lit phone screen
const Color kGreyBody{0.70f, 0.72f, 0.76f};     // the switched-off phone
const Color kScreenOff{0.40f, 0.43f, 0.48f};
const Color kStrike{0.92f, 0.24f, 0.20f};
const Color kHeartRed{0.90f, 0.22f, 0.26f};
const Color kPencilYellow{1.00f, 0.78f, 0.22f};
const Color kEraserPink{0.96f, 0.56f, 0.62f};
const Color kFerrule{0.74f, 0.77f, 0.82f};
const Color kWood{0.93f, 0.76f, 0.55f};
const Color kGraphite{0.24f, 0.23f, 0.26f};
const Color kSteel{0.86f, 0.90f, 0.96f};
const Color kGold{1.00f, 0.76f, 0.20f};
const Color kGrip{0.55f, 0.33f, 0.18f};

// Where the symbols sit on the picture: a small margin, with room below for the shadow.
constexpr float kMargin = 10.0f;
void PlaceSymbol(Canvas& canvas) { canvas.Place(kMargin, kMargin - 2.0f, kSize - 2.0f * kMargin); }

// A phone standing upright in the middle of the box; `lit` gives it a bright body and a
// blue screen, otherwise it is greyed.
Symbol Phone(bool lit) {
    Symbol s;
    const Vector2 centre{50, 50};
    s.Add(Box(centre, {15, 31}, 7.0f), lit ? kWhite : kGreyBody);
    s.AddFlat(Box({50, 46}, {10, 22}, 2.5f), lit ? kScreenOn : kScreenOff);  // screen
    s.AddFlat(Capsule({46, 74}, {54, 74}, 2.2f), lit ? kScreenOn : kScreenOff);  // home bar
    return s;
}

// Two arcs on each side of the phone, like ripples of its buzz.
void AddVibrationArcs(Symbol& s) {
    const Vector2 centre{50, 50};
    for (float side : {0.0f, 180.0f}) {
        s.AddFlat(Arc(centre, 30.0f, side - 30.0f, side + 30.0f, 3.8f), kWhite);
        s.AddFlat(Arc(centre, 42.0f, side - 25.0f, side + 25.0f, 3.8f), kWhite);
    }
}

void RegisterHaptics(bool on) {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol phone = Phone(on);
    if (on) AddVibrationArcs(phone);
    Draw(c, phone, 4.0f);
    if (!on) {
        // The stroke gets its own outline over the phone, so it reads as laid on top.
        Symbol strike;
        strike.AddFlat(Capsule({24, 16}, {76, 84}, 5.0f), kStrike);
        Draw(c, strike, 4.0f, false);
    }
    Register(on ? kHapticsOn : kHapticsOff, c);
}

void RegisterPause() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol bars;
    for (float x : {33.0f, 67.0f}) bars.Add(Box({x, 50}, {10, 33}, 4.0f), kWhite);
    Draw(c, bars, 4.5f);
    Register(kPause, c);
}

void RegisterHeart() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol heart;
    const Shape lobes = Union(Circle({33, 38}, 20.0f), Circle({67, 38}, 20.0f));
    heart.Add(SoftUnion(lobes, Polygon({{15, 44}, {85, 44}, {50, 84}}, 3.0f), 6.0f), kHeartRed);
    heart.AddFlat(Capsule({26, 32}, {31, 27}, 4.0f), WithAlpha(kWhite, 0.7f));  // a shine
    Draw(c, heart, 4.5f);
    Register(kUpgradeHealth, c);
}

// Drawn upright, tip down, then leant over so it writes towards the bottom left.
void RegisterPencil() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    const Vector2 centre{50, 50};
    auto lean = [&](Shape s) { return TurnedAbout(std::move(s), centre, 45.0f); };
    Symbol pencil;
    pencil.Add(lean(Box({50, 16}, {12, 8}, 4.0f)), kEraserPink);
    pencil.AddFlat(lean(Box({50, 27}, {12, 4.5f}, 1.0f)), kFerrule);
    pencil.Add(lean(Box({50, 50}, {12, 19}, 1.0f)), kPencilYellow);
    pencil.AddFlat(lean(Box({50, 50}, {2.2f, 18}, 1.0f)), Shaded(kPencilYellow, 0.85f));  // a facet
    pencil.Add(lean(Polygon({{38, 69}, {62, 69}, {50, 92}}, 0.5f)), kWood);
    pencil.AddFlat(lean(Polygon({{45.5f, 83.5f}, {54.5f, 83.5f}, {50, 92}}, 0.5f)), kGraphite);
    Draw(c, pencil, 4.0f);
    Register(kUpgradeRoad, c);
}

// Drawn upright, point up, then leant over so it points to the top right.
void RegisterSword() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    const Vector2 centre{50, 52};
    auto lean = [&](Shape s) { return TurnedAbout(ScaledAbout(std::move(s), centre, 1.18f), centre, 45.0f); };
    Symbol sword;
    sword.Add(lean(Polygon({{43, 64}, {57, 64}, {57, 20}, {50, 8}, {43, 20}}, 0.5f)), kSteel);
    sword.AddFlat(lean(Capsule({50, 22}, {50, 60}, 1.6f)), Shaded(kSteel, 0.78f));  // the fuller
    sword.Add(lean(Box({50, 68}, {20, 4.5f}, 3.0f)), kGold);
    sword.Add(lean(Box({50, 80}, {4.5f, 9}, 2.0f)), kGrip);
    sword.Add(lean(Circle({50, 92}, 6.0f)), kGold);
    Draw(c, sword, 4.0f);
    Register(kUpgradeDamage, c);
}

// A white-gloved hand pointing up with its index finger. The fingertip lies at about
// (0.46, 0.1) of the picture: hands in the level data put their pivot there, so the
// element's position is where the finger touches.
void RegisterHand() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol hand;
    const Color glove{0.98f, 0.97f, 0.95f};
    const Color cuff{0.30f, 0.55f, 0.90f};
    hand.Add(Box({57, 90}, {19, 6}, 3.0f, -8.0f), cuff);
    hand.Add(Box({58, 70}, {21, 18}, 10.0f, -8.0f), glove);                // palm
    hand.Add(Capsule({38, 70}, {30, 56}, 6.5f), glove);                     // thumb
    hand.Add(Capsule({62, 52}, {63, 60}, 7.0f), glove);                     // folded fingers
    hand.Add(Capsule({74, 55}, {74, 63}, 6.5f), glove);
    hand.Add(Capsule({84, 60}, {82, 67}, 5.5f), glove);
    hand.Add(Capsule({47, 60}, {45, 12}, 8.0f), glove);                     // index finger
    hand.AddFlat(Capsule({45, 12}, {45, 13}, 3.5f), Shaded(glove, 0.9f));   // fingertip pad
    Draw(c, hand, 4.0f);
    Register(kHand, c);
}

// A white ring for the touch of a fingertip.
void RegisterTapRing() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol ring;
    ring.AddFlat(Arc({50, 50}, 40.0f, 0.0f, 360.0f, 5.0f), kWhite);
    Draw(c, ring, 2.5f, false);
    Register(kTapRing, c);
}

// A bright arrow pointing straight down, its tip at the bottom centre.
void RegisterPointer() {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    Symbol arrow;
    const Color gold{1.0f, 0.80f, 0.18f};
    arrow.Add(Box({50, 30}, {13, 22}, 4.0f), gold);
    arrow.Add(Polygon({{16, 48}, {84, 48}, {50, 88}}, 4.0f), gold);
    Draw(c, arrow, 4.5f);
    Register(kPointer, c);
}

// `count` chevrons pointing right side by side, like a fast-forward sign; fewer chevrons
// are drawn no smaller, so the normal-speed one still fills the button.
void RegisterSpeed(int count) {
    Canvas c(kSize, kSize);
    PlaceSymbol(c);
    constexpr float kWidth = 24.0f, kHalfHeight = 28.0f, kGap = 22.0f, kThickness = 7.5f;
    const float first = 50.0f - (kWidth + kGap * static_cast<float>(count - 1)) * 0.5f;
    Symbol chevrons;
    for (int i = 0; i < count; ++i) {
        const float x = first + kGap * static_cast<float>(i);
        const Vector2 tip{x + kWidth, 50.0f};
        chevrons.Add(Capsule({x, 50.0f - kHalfHeight}, tip, kThickness), kWhite);
        chevrons.Add(Capsule({x, 50.0f + kHalfHeight}, tip, kThickness), kWhite);
    }
    Draw(c, chevrons, 4.5f);
    Register(kSpeeds[count - 1], c);
}

}  // namespace

void EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Each picture is drawn when it is first needed: a run without a screen draws none.
    RegisterPictureMaker(kHapticsOn, [] { RegisterHaptics(true); });
    RegisterPictureMaker(kHapticsOff, [] { RegisterHaptics(false); });
    RegisterPictureMaker(kPause, [] { RegisterPause(); });
    RegisterPictureMaker(kUpgradeHealth, [] { RegisterHeart(); });
    RegisterPictureMaker(kUpgradeRoad, [] { RegisterPencil(); });
    RegisterPictureMaker(kUpgradeDamage, [] { RegisterSword(); });
    RegisterPictureMaker(kHand, [] { RegisterHand(); });
    RegisterPictureMaker(kTapRing, [] { RegisterTapRing(); });
    RegisterPictureMaker(kPointer, [] { RegisterPointer(); });
    for (int count = 1; count <= 3; ++count) RegisterPictureMaker(kSpeeds[count - 1], [count] { RegisterSpeed(count); });
}

}  // namespace rollway::InterfacePictures
