#include "game/ui/presentation/InterfacePictures.h"

#include "game/ui/presentation/PictureDrawing.h"
#include "platform/Math.h"

namespace rollway::InterfacePictures {
namespace {

using namespace PictureDrawing;

const Color kScreenOn{0.36f, 0.62f, 0.92f};    // a lit phone screen
const Color kGreyBody{0.70f, 0.72f, 0.76f};     // the switched-off phone
const Color kScreenOff{0.40f, 0.43f, 0.48f};
const Color kStrike{0.92f, 0.24f, 0.20f};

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
    RegisterHaptics(true);
    RegisterHaptics(false);
    RegisterPause();
    for (int count = 1; count <= 3; ++count) RegisterSpeed(count);
}

}  // namespace rollway::InterfacePictures
