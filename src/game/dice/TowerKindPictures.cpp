/*
 * Draws the dice and tower-selection pictures in code: facets, icons, unlock cards, selector
 * entries, the reroll button, the lock, the step marks and the die body. EnsureRegistered ties
 * picture names to makers, and a maker later fills a canvas and registers it under its name.
 * Pictures of a tower kind share one path: the kind index picks a colour, PaletteOf derives its
 * shades, and SymbolOf builds the drawing, so facet, icon and card of a kind match. Symbols use a
 * square of about 100 units with y growing downwards; Canvas::Place fits that square into the
 * picture, which is why backgrounds measured in pixels are filled before it.
 */
#include "game/dice/TowerKindPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/ui/presentation/PictureDrawing.h"
#include "platform/Math.h"
#include "platform/Pictures.h"

namespace rollway::TowerKindPictures {
namespace {

// The shapes, canvas and symbol drawing are shared with the other pictures made in code.
using namespace PictureDrawing;

// ---- Colours ----------------------------------------------------------------------------

const Color kDieColor{0.94f, 0.92f, 0.86f};
const Color kFaceColor{0.99f, 0.98f, 0.95f};
const Color kStone{0.74f, 0.72f, 0.68f};

// The kinds' own colours, in tower-list order: six hues apart, bright enough for the dark
// interface and saturated enough to stand out on the light die face and the green board.
const Color kKindColors[kKindCount] = {
    {0.96f, 0.72f, 0.12f},  // catapult: amber
    {0.60f, 0.38f, 0.86f},  // mortar: violet
    {0.24f, 0.70f, 0.30f},  // ballista: green
    {0.88f, 0.20f, 0.22f},  // cannon: red
    {0.99f, 0.46f, 0.08f},  // flamethrower: orange
    {0.18f, 0.60f, 0.98f},  // tesla: electric blue
};

// The three tones a symbol is built from, so that recolouring a kind means changing its entry in
// kKindColors alone.
struct Palette {
    Color main, dark, light;
};
// The dark tone leans slightly towards the ink colour and the light one more than halfway to
// white. The index is not checked, so kind must lie within kKindColors.
Palette PaletteOf(int kind) {
    const Color c = kKindColors[kind];
    return {c, Mix(Shaded(c, 0.60f), kInk, 0.15f), Mix(c, kWhite, 0.55f)};
}

// ---- Symbols ----------------------------------------------------------------------------

Symbol Catapult(const Palette& k) {
    Symbol s;
    s.Add(Polygon({{50, 80}, {82, 80}, {68, 46}}, 2.0f), k.dark);                      // A-frame
    // The arm passes through the pivot drawn later: at x = 68 its centre line is at y = 52.6,
    // beside the pivot's centre (68, 52). Its upper end is hidden under the stone.
    s.Add(Capsule({70, 54}, {30, 26}, 6.5f), k.main);                                    // throwing arm
    s.Add(Box({50, 78}, {40, 7}, 3.0f), k.main);                                          // base beam
    for (float x : {25.0f, 75.0f}) {
        s.Add(Circle({x, 86}, 11.0f), k.dark);                                            // wheels
        s.AddFlat(Circle({x, 86}, 4.0f), k.light);
    }
    s.AddFlat(Circle({68, 52}, 5.0f), k.light);                                          // pivot
    s.Add(Circle({24, 20}, 15.0f), kStone);                                               // the stone
    s.AddFlat(Circle({19, 15}, 4.5f), Mix(kStone, kWhite, 0.6f));
    return s;
}

Symbol Mortar(const Palette& k) {
    // A fat round breech narrowing to a flared mouth, tipped up from a low bed.
    Symbol s;
    constexpr float tilt = 22.0f;
    const Vector2 pivot{50, 62};
    // Barrel pieces are described upright and turned by the same angle about the same pivot, so
    // they stay aligned; the bed is left out and stays level.
    auto barrel = [&](Shape shape) { return TurnedAbout(std::move(shape), pivot, tilt); };
    s.Add(Polygon({{12, 94}, {88, 94}, {80, 74}, {20, 74}}, 3.0f), k.dark);               // bed
    s.Add(barrel(SoftUnion(Circle({50, 64}, 23.0f), Polygon({{36, 60}, {64, 60}, {62, 28}, {38, 28}}), 8.0f)),
          k.main);                                                                           // barrel
    s.AddFlat(barrel(Box({50, 46}, {17, 3.0f}, 1.5f)), k.dark);                            // band
    // The mouth spans y 18 to 34 before turning and so overlaps the barrel, whose top is at 28,
    // leaving no gap. The bore, 20.7 to 28.3, fits within it.
    s.Add(barrel(Box({50, 26}, {23, 8}, 6.0f)), k.light);                                  // flared mouth
    s.AddFlat(barrel(Box({50, 24.5f}, {15, 3.8f}, 3.8f)), kInk);                           // the bore
    s.AddFlat(barrel(Circle({43, 66}, 5.0f)), Mix(k.main, kWhite, 0.35f));                // shine
    return s;
}

Symbol Ballista(const Palette& k) {
    // Drawn pointing up, then turned to point at the top right corner.
    Symbol s;
    // The tips are the ends of the bow's arc: 50 + 40 cos 215° = 17.2 and 70 + 40 sin 215° = 47.1,
    // mirrored for the right. Changing the arc's centre, radius or angles means working them out
    // again, or the string comes loose from the bow.
    const Vector2 tipL{17.2f, 47.1f}, tipR{82.8f, 47.1f}, nock{50, 66};
    s.Add(Capsule({50, 40}, {50, 94}, 8.0f), k.dark);                                    // stock
    s.Add(Arc({50, 70}, 40.0f, 215.0f, 325.0f, 6.0f), k.main);                          // bow
    s.AddFlat(Capsule(tipL, nock, 2.0f), k.light);                                        // string
    s.AddFlat(Capsule(tipR, nock, 2.0f), k.light);
    s.Add(Capsule({50, 84}, {50, 20}, 4.0f), k.light);                                   // bolt shaft
    s.Add(Polygon({{50, 0}, {35, 24}, {65, 24}}, 1.5f), k.main);                          // head
    s.Add(Polygon({{46, 72}, {34, 86}, {34, 95}, {46, 84}}, 1.0f), k.main);              // fletching
    s.Add(Polygon({{54, 72}, {66, 86}, {66, 95}, {54, 84}}, 1.0f), k.main);
    // Runs after the last part is added, since a part added later would stay upright. The bolt's
    // tip at (50, 0) ends up near (85, 15).
    for (Part& part : s.parts) part.shape = TurnedAbout(part.shape, {50, 50}, 45.0f);
    return s;
}

Symbol Cannon(const Palette& k) {
    Symbol s;
    const Vector2 pivot{44, 54};
    constexpr float raise = -24.0f;
    // The barrel is laid out level, pointing right, with its pieces placed relative to the pivot.
    // The negative angle lifts the muzzle, the opposite sense to the mortar's and ballista's
    // positive turns.
    auto barrel = [&](Shape shape) { return TurnedAbout(std::move(shape), pivot, raise); };
    s.Add(Polygon({{40, 66}, {6, 88}, {12, 96}, {50, 80}}, 2.0f), k.dark);                // trail
    s.Add(barrel(Circle({pivot.x - 34, pivot.y}, 8.0f)), k.dark);                         // breech knob
    s.Add(barrel(Polygon({{pivot.x - 32, pivot.y - 14}, {pivot.x + 40, pivot.y - 9},
                          {pivot.x + 40, pivot.y + 9}, {pivot.x - 32, pivot.y + 14}}, 2.0f)), k.main);
    s.Add(barrel(Box({pivot.x + 42, pivot.y}, {5, 12.5f}, 2.5f)), k.light);             // muzzle
    s.AddFlat(barrel(Box({pivot.x - 14, pivot.y}, {3, 13.5f}, 1.5f)), k.dark);          // band
    const Vector2 hub{42, 72};
    s.Add(Circle(hub, 22.0f), k.dark);                                                     // wheel
    s.AddFlat(Circle(hub, 15.5f), k.light);
    // Three bars through the hub make six spokes. Reaching 16 units out, they pass the light
    // disc's edge at 15.5 and join the dark rim.
    for (float a : {0.0f, 60.0f, 120.0f})
        s.AddFlat(Capsule(hub + Direction(a) * 16.0f, hub - Direction(a) * 16.0f, 3.0f), k.dark);
    s.AddFlat(Circle(hub, 6.0f), k.main);
    return s;
}

// The outer flame: a round bowl with three tongues licking up, the middle one tallest.
Shape FlameShape() {
    // The tongues are joined sharply to one another and only then blended into the bowl, which
    // keeps their tips pointed while the roots melt together.
    Shape tongues = Union(Polygon({{30, 64}, {58, 2}, {72, 62}}),
                          Union(Polygon({{60, 66}, {88, 26}, {80, 74}}), Polygon({{20, 74}, {14, 36}, {42, 60}})));
    return SoftUnion(Circle({50, 68}, 25.0f), tongues, 12.0f);
}

Symbol Flamethrower(const Palette& k) {
    Symbol s;
    // Scaling about a point near the bowl's bottom keeps the inner flames rooted there. The
    // tallest tip, at y = 2, moves to 34.4 in the middle flame and to 61.4 in the core.
    const Vector2 base{50, 92};
    const Shape flame = FlameShape();
    s.Add(flame, k.main);
    s.AddFlat(ScaledAbout(flame, base, 0.64f), {1.0f, 0.80f, 0.18f});
    s.AddFlat(ScaledAbout(flame, base, 0.34f), {1.0f, 0.97f, 0.78f});
    return s;
}

Symbol Tesla(const Palette& k) {
    Symbol s;
    const Shape bolt = Polygon({{50, 2}, {80, 2}, {61, 38}, {84, 38}, {30, 99}, {45, 55}, {20, 55}}, 2.0f);
    s.Add(bolt, k.main);
    // The core is the bolt's own outline drawn in by 6 units, so it follows changes to the
    // polygon.
    s.AddFlat(Grown(bolt, -6.0f), k.light);  // the hot core
    for (Vector2 spark : {Vector2{14, 30}, Vector2{86, 66}}) s.AddFlat(Circle(spark, 4.5f), k.main);
    return s;
}

// The case order has to match kKindColors and the name arrays, which are indexed by the same kind.
// Index 5, like other values without a case, draws the tesla.
Symbol SymbolOf(int kind) {
    const Palette k = PaletteOf(kind);
    switch (kind) {
        case 0: return Catapult(k);
        case 1: return Mortar(k);
        case 2: return Ballista(k);
        case 3: return Cannon(k);
        case 4: return Flamethrower(k);
        default: return Tesla(k);
    }
}

// ---- Pictures ---------------------------------------------------------------------------

// The die's colour, a little darker towards its rims, so facets and body shade alike.
Paint DieShading(float size) {
    // u and v run from 0 at the middle to 1 at the rims, and the sixth power keeps the darkening
    // close to the edge: halfway out it is under 0.02 of its full strength. The factor is 1.00 at
    // the centre, 0.92 at the middle of the top edge and 0.88 at the bottom.
    return [size](Vector2 p) {
        const float u = std::fabs(p.x / size * 2.0f - 1.0f), v = std::fabs(p.y / size * 2.0f - 1.0f);
        const float rim = std::pow(std::max(u, v), 6.0f);
        return Shaded(kDieColor, 1.02f - 0.10f * rim - 0.04f * (p.y / size));
    };
}

void RegisterFacet(int kind) {
    constexpr float s = kFacetSize;
    Canvas c(kFacetSize, kFacetSize);
    // The half-size is the full canvas size, so the box's own edges fall outside the picture and
    // the die colour fills it to the border.
    Fill(c, Box({s / 2, s / 2}, {s, s}, 0.0f), DieShading(s));
    const Shape face = Box({s / 2, s / 2}, {s / 2 - 4, s / 2 - 4}, 22.0f);
    Fill(c, face, Shaded(kDieColor, 0.78f), 2.0f);  // a soft groove round the face
    Fill(c, face, [](Vector2 p) { return Shaded(kFaceColor, 1.0f - 0.08f * p.y / s); });
    // The kind's colour as a rim round the face, so the facet reads even when seen edge-on.
    const Color rim = kKindColors[kind];
    // A shape gives the distance to its outline, negative inside, so this keeps the band from 0 to
    // 6 pixels within the face. A distance of -3 gives -3 and is painted; -10 gives 4 and is not.
    Fill(c, [face](Vector2 p) { return std::max(face(p), -face(p) - 6.0f); }, rim);
    c.Place(18, 18, 92);
    Draw(c, SymbolOf(kind), 4.0f, false);
    Register(kFacetNames[kind], c);
}

void RegisterIcon(int kind) {
    Canvas c(kIconSize, kIconSize);
    c.Place(8, 6, 80);
    Draw(c, SymbolOf(kind), 5.0f);
    Register(kIconNames[kind], c);
}

void RegisterCard(int kind) {
    constexpr float w = kCardWidth, h = kCardHeight;
    const Palette k = PaletteOf(kind);
    Canvas c(kCardWidth, kCardHeight);
    c.bleed = k.dark;
    Fill(c, Box({w / 2, h / 2}, {w / 2 - 1, h / 2 - 1}, 20.0f), kInk);
    Fill(c, Box({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, 17.0f), TopLit(k.dark, 1.5f, 1.0f));
    const Shape panel = Box({w / 2, h / 2}, {w / 2 - 12, h / 2 - 12}, 11.0f);
    // The panel fades from 78% white at the top of the card to 40% at the bottom.
    Fill(c, panel, [k](Vector2 p) { return Mix(Mix(k.main, kWhite, 0.78f), Mix(k.main, kWhite, 0.40f), p.y / h); });
    Fill(c, Circle({w / 2, 96}, 44.0f), WithAlpha(kWhite, 0.75f), 60.0f);  // glow behind the symbol
    for (float x : {22.0f, w - 22.0f})
        for (float y : {22.0f, h - 22.0f}) Fill(c, Circle({x, y}, 4.0f), k.dark);
    // The band for the kind's name, a ribbon across the lower card.
    const Shape band = Box({w / 2, 206}, {w / 2 - 2, 22}, 5.0f);
    Fill(c, Grown(band, 2.5f), kInk);
    // The split into a lighter and a darker half sits at the band's centre, y = 206, and has to
    // move with it; so does the highlight below, near the band's top at 184.
    Fill(c, band, [k](Vector2 p) { return Shaded(k.main, p.y < 206.0f ? 1.08f : 0.90f); });
    Fill(c, Box({w / 2, 188}, {w / 2 - 10, 2}, 2.0f), WithAlpha(kWhite, 0.45f));
    // The symbol's square ends at y = 162, clear of the band.
    c.Place(26, 22, 140);
    Draw(c, SymbolOf(kind), 4.0f);
    Register(kCardNames[kind], c);
}

void RegisterLock() {
    Canvas c(kLockSize, kLockSize);
    c.Place(4, 2, 88);
    Symbol lock;
    const Color grey{0.80f, 0.82f, 0.86f};
    // The half circle ends at (32, 36) and (68, 36), where the straight legs take over. They run
    // down to 52, past the body's top at 46, and the body added next hides their ends.
    lock.AddFlat(Union(Arc({50, 36}, 18.0f, 180.0f, 360.0f, 6.5f),
                       Union(Capsule({32, 36}, {32, 52}, 6.5f), Capsule({68, 36}, {68, 52}, 6.5f))),
                 grey);
    // Pushed as a part directly because it carries a gradient instead of one flat colour. The
    // blend runs from 0 at the body's top, y = 46, to 1 at its bottom, y = 94.
    lock.parts.push_back({Box({50, 70}, {31, 24}, 8.0f), [](Vector2 p) { return Mix(kWhite, {0.86f, 0.88f, 0.92f}, (p.y - 46.0f) / 48.0f); }});
    lock.AddFlat(Union(Circle({50, 64}, 7.0f), Polygon({{46, 64}, {54, 64}, {57, 82}, {43, 82}}, 1.0f)), kInk);
    Draw(c, lock, 5.5f);
    Register(kLock, c);
}

// Both entries keep the same rectangle, so swapping them does not shift the icon; the
// selected one is lighter, ringed in gold and glows into the margin.
void RegisterSelectorEntry(bool selected) {
    constexpr float s = kSelectorEntrySize;
    const Color gold{1.0f, 0.80f, 0.18f};
    Canvas c(kSelectorEntrySize, kSelectorEntrySize);
    c.bleed = selected ? gold : Color{0.42f, 0.46f, 0.54f};
    // The 8 pixels left free on each side hold the selected entry's ring and glow.
    const Shape entry = Box({s / 2, s / 2}, {s / 2 - 8, s / 2 - 8}, 20.0f);
    if (selected) {
        Fill(c, Grown(entry, 2.0f), WithAlpha(gold, 0.9f), 10.0f);
        // The gold reaches 3 pixels beyond the entry and the inner fill starts 3 pixels within it,
        // so a ring 6 wide stays visible.
        Fill(c, Grown(entry, 3.0f), gold);
        Fill(c, Grown(entry, -3.0f), [](Vector2 p) { return Mix(Color{0.40f, 0.47f, 0.62f}, Color{0.26f, 0.31f, 0.44f}, p.y / s); });
    } else {
        Fill(c, entry, Color{0.42f, 0.46f, 0.54f, 0.95f});
        Fill(c, Grown(entry, -3.0f), [](Vector2 p) { return Mix(Color{0.21f, 0.24f, 0.30f, 0.9f}, Color{0.14f, 0.16f, 0.21f, 0.9f}, p.y / s); });
    }
    // Taking the larger of two distances intersects the shapes: the entry drawn in by 4 pixels,
    // and the part of the picture above y = 34.
    Fill(c, [entry](Vector2 p) { return std::max(entry(p) + 4.0f, p.y - 34.0f); }, WithAlpha(kWhite, 0.08f));  // sheen
    Register(selected ? kSelectorEntrySelected : kSelectorEntryDefault, c);
}

void RegisterRerollButton() {
    constexpr float s = kRerollButtonSize;
    const Color face{1.0f, 0.68f, 0.16f};
    Canvas c(kRerollButtonSize, kRerollButtonSize);
    c.bleed = kInk;
    Fill(c, Box({s / 2, s / 2 + 4}, {s / 2 - 3, s / 2 - 5}, 24.0f), kInk);
    Fill(c, Box({s / 2, s / 2 + 4}, {s / 2 - 6, s / 2 - 8}, 21.0f), Shaded(face, 0.62f));  // the lip
    // The face ends 12 pixels above the picture's bottom and the lip 4, so 8 pixels of lip show
    // beneath it and the button looks raised.
    const Shape top = Box({s / 2, s / 2 - 2}, {s / 2 - 6, s / 2 - 10}, 21.0f);
    Fill(c, top, [face](Vector2 p) { return Shaded(face, 1.12f - 0.25f * p.y / s); });
    Fill(c, [top](Vector2 p) { return std::max(top(p) + 5.0f, p.y - 40.0f); }, WithAlpha(kWhite, 0.22f));
    // Two arrows chasing each other round a circle.
    Symbol arrows;
    const Vector2 centre{50, 50};
    constexpr float r = 27.0f;
    // The arcs start half a turn apart and cover 118 degrees, leaving 62 degrees between them for
    // an arrowhead.
    for (float start : {200.0f, 20.0f}) {
        const float end = start + 118.0f;
        // e is the arc's end, ahead points along the circle there and out points away from its
        // centre. The head's tip lies 15 units ahead of e and its base 3 behind, 14 to either
        // side.
        const Vector2 e = centre + Direction(end) * r, ahead = Direction(end + 90.0f), out = Direction(end);
        arrows.AddFlat(Union(Arc(centre, r, start, end, 6.5f),
                             Polygon({e + ahead * 15.0f, e - ahead * 3.0f + out * 14.0f, e - ahead * 3.0f - out * 14.0f}, 1.0f)),
                       kWhite);
    }
    c.Place(14, 10, 100);
    Draw(c, arrows, 4.5f);
    Register(kRerollButton, c);
}

void RegisterUnlockStep(bool passed) {
    Canvas c(kUnlockStepSize, kUnlockStepSize);
    // The square covers the whole canvas, so the fills below are in symbol units and not in
    // pixels.
    c.Place(0, 0, kUnlockStepSize);
    const Vector2 centre{50, 50};
    Fill(c, Circle(centre, 46.0f), kInk);
    if (passed) {
        Fill(c, Circle(centre, 39.0f), TopLit({0.32f, 0.80f, 0.30f}, 1.15f, 0.85f));
        const Shape tick = Union(Capsule({29, 52}, {44, 67}, 7.0f), Capsule({44, 67}, {72, 35}, 7.0f));
        // The tick grown by 3 units goes down first, leaving a dark green outline once the white
        // one is laid over it.
        Fill(c, Grown(tick, 3.0f), Shaded({0.32f, 0.80f, 0.30f}, 0.45f));
        Fill(c, tick, kWhite);
    } else {
        Fill(c, Circle(centre, 39.0f), Color{0.84f, 0.86f, 0.90f});
        Fill(c, Circle(centre, 28.0f), Color{0.22f, 0.25f, 0.31f});
    }
    Register(passed ? kUnlockStepPassed : kUnlockStep, c);
}

void RegisterDieBody() {
    constexpr float s = kDieBodySize;
    Canvas c(kDieBodySize, kDieBodySize);
    // The same paint as a facet's background, so body and facets meet without a visible change of
    // shade.
    Fill(c, Box({s / 2, s / 2}, {s, s}, 0.0f), DieShading(s));
    Register(kDieBody, c);
}

}  // namespace

// May be called repeatedly: the static flag makes later calls return at once, so makers are handed
// over a single time.
void EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Each picture is drawn when it is first needed: a run without a screen draws none.
    for (int kind = 0; kind < kKindCount; ++kind) {
        // kind is captured by value because the makers run after this loop is over.
        RegisterPictureMaker(kFacetNames[kind], [kind] { RegisterFacet(kind); });
        RegisterPictureMaker(kIconNames[kind], [kind] { RegisterIcon(kind); });
        RegisterPictureMaker(kCardNames[kind], [kind] { RegisterCard(kind); });
    }
    RegisterPictureMaker(kLock, [] { RegisterLock(); });
    RegisterPictureMaker(kSelectorEntryDefault, [] { RegisterSelectorEntry(false); });
    RegisterPictureMaker(kSelectorEntrySelected, [] { RegisterSelectorEntry(true); });
    RegisterPictureMaker(kRerollButton, [] { RegisterRerollButton(); });
    RegisterPictureMaker(kUnlockStep, [] { RegisterUnlockStep(false); });
    RegisterPictureMaker(kUnlockStepPassed, [] { RegisterUnlockStep(true); });
    RegisterPictureMaker(kDieBody, [] { RegisterDieBody(); });
}

}  // namespace rollway::TowerKindPictures
