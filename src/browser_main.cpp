// The program's entry in a browser page: the page passes its address's query as flags,
// the browser's own frame callback plays one frame at a time, and the page reads the
// run report and the touch targets through the functions exported below.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/GameRun.h"
#include "engine/input/InputState.h"
#include "engine/ui/ScreenSettings.h"
#include "game/autoplay/TouchTargets.h"

namespace {

std::unique_ptr<rollway::app::GameRun> g_run;
std::string g_text;  // the last string handed to the page; lives until the next call
// The page's safe-area insets in drawable pixels: top, right, bottom, left.
float g_insets[4] = {0, 0, 0, 0};

void ApplySafeArea() {
    const rollway::input::InputState* input = rollway::input::InputState::Current();
    if (!input) return;
    const float w = static_cast<float>(input->Width()), h = static_cast<float>(input->Height());
    rollway::ui::SetSafeArea({g_insets[3], g_insets[0], w - g_insets[1] - g_insets[3], h - g_insets[0] - g_insets[2]});
}

void TellPageEnded(int status) {
    EM_ASM({ if (Module.rollwayEnded) Module.rollwayEnded($0); }, status);
}

void Frame() {
    ApplySafeArea();
    static bool first = true;
    if (g_run->Step()) {
        if (first) EM_ASM({ if (Module.rollwayFirstFrame) Module.rollwayFirstFrame(); });
        first = false;
        return;
    }
    emscripten_cancel_main_loop();
    TellPageEnded(g_run->Finish());
}

rollway::app::Json Point(const rollway::Vector2& p) { return rollway::app::Json::array({p.x, p.y}); }

}  // namespace

extern "C" {

// The run report as --report writes it, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* rollway_report() {
    g_text = g_run ? g_run->Report().dump() : "null";
    return g_text.c_str();
}

// Where a finger would go now, in drawable pixels: {throw, road, entrance, destination,
// start_wave}, each absent (null) when there is none at the moment.
EMSCRIPTEN_KEEPALIVE const char* rollway_touch_targets() {
    using rollway::app::Json;
    if (!g_run) return "null";
    const rollway::autoplay::TouchTargets t = rollway::autoplay::CurrentTouchTargets();
    Json road = Json::array();
    for (const rollway::Vector2& p : t.road) road.push_back(Point(p));
    Json out = {{"throw", t.throwTap ? Point(*t.throwTap) : Json()},
                {"road", road},
                {"entrance", t.entrance ? Point(*t.entrance) : Json()},
                {"destination", t.destination ? Point(*t.destination) : Json()},
                {"start_wave", t.startWave ? Point(*t.startWave) : Json()}};
    g_text = out.dump();
    return g_text.c_str();
}

// The page's env(safe-area-inset-*), in drawable pixels.
EMSCRIPTEN_KEEPALIVE void rollway_set_safe_area(float top, float right, float bottom, float left) {
    g_insets[0] = top;
    g_insets[1] = right;
    g_insets[2] = bottom;
    g_insets[3] = left;
}

}  // extern "C"

int main(int argc, char** argv) {
    rollway::app::Options options;
    std::string error;
    if (!rollway::app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        TellPageEnded(2);
        return 2;
    }
    if (options.help) {
        std::fputs(rollway::app::UsageText(), stdout);
        TellPageEnded(0);
        return 0;
    }
    g_run = std::make_unique<rollway::app::GameRun>(options);
    if (!g_run->Start()) {
        TellPageEnded(g_run->Status());
        return g_run->Status();
    }
    // The browser calls Frame at its display's rate; main returns and the page lives on.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
