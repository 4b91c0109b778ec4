/*
 * Plays one scene from a scratch copy of the game's data in which chosen files have been swapped.
 * A caller first calls Replace for each file, then PlayScene, which adds its own build list,
 * resets process-wide state, steps the scene in a new World and puts the files back. originals_
 * carries the old contents between those steps, so a replacement stays in force until a PlayScene
 * has run to its end.
 */
#include "GameDataSession.h"

#include <algorithm>
#include <filesystem>

#include "FuzzCheck.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/JsonFields.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/ApplicationState.h"
#include "engine/services/RunReportData.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "platform/Analytics.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway::fuzz {

namespace {
constexpr const char* kBuildFile = "fuzz_build.json";
}

GameDataSession& GameDataSession::Get() {
    static GameDataSession session;
    return session;
}

GameDataSession::GameDataSession() {
    std::filesystem::copy(ROLLWAY_FUZZ_DATA_DIR, content_.Path(), std::filesystem::copy_options::recursive);
    data::SetContentRoot(content_.Path().string());
    app::RegisterEngineComponents();
    RegisterGameComponents();
}

void GameDataSession::Replace(const std::string& relative, std::string_view bytes) {
    const std::string path = content_.File(relative);
    // Just the first replacement of a path records its text; recording again on a second call
    // would keep the earlier input's bytes as the original.
    if (!originals_.count(relative)) originals_[relative] = ReadWholeFile(path).value_or("");
    WriteBytes(path, bytes);
}

void GameDataSession::RestoreReplaced() {
    for (const auto& [relative, text] : originals_) {
        if (text.empty()) std::filesystem::remove(content_.File(relative));
        else WriteBytes(content_.File(relative), text);
    }
    originals_.clear();
}

void GameDataSession::PlayScene(const std::string& sceneFile, int frames) {
    // The game's own scene list, so that scenes that count on their place in it (and
    // load the next one) find it; a scene that is not in it comes last.
    data::Json build = data::Json::parse(*ReadWholeFile(content_.File("build.json")));
    data::Json& scenes = build["scenes"];
    auto at = std::find(scenes.begin(), scenes.end(), sceneFile);
    // Taken before push_back, which may invalidate the iterator. For a scene not found it equals
    // the old size: with 5 scenes listed it is 5, the slot the appended entry gets.
    const int index = static_cast<int>(at - scenes.begin());
    if (at == scenes.end()) scenes.push_back(sceneFile);
    // Written through Replace so that RestoreReplaced takes it away again and build.json itself
    // stays untouched.
    Replace(kBuildFile, build.dump());
    saves_.ResetAsDataFolder();
    // A fixed seed makes an input draw the same random numbers when it is replayed.
    Random::Seed(1);
    app::ApplicationState::Get() = app::ApplicationState{};
    app::RunReportData::Instance().Reset();
    Analytics::Reset();
    // Assets cached by an earlier play would otherwise hide the files just replaced.
    data::ClearAssetCache();
    ScopedLogCapture quiet;
    {
        World world;
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        input::InputState input;
        input::InputState::Current() = &input;
        world.Systems().input = [&input] {
            input.BeginFrame();
            ui::DispatchPointerEvents();
        };
        data::SceneLoader loader(world);
        std::string error;
        ROLLWAY_FUZZ_CHECK(loader.LoadBuild(kBuildFile, error), "the harness's build file loads");
        loader.Install();
        if (world.LoadSceneNow(index))
            for (int i = 0; i < frames && !world.LoadFailed(); ++i) world.Frame(1.0f / 60.0f);
        // input was declared after world and so is destroyed before it; the global pointer has to
        // be cleared while input still exists.
        input::InputState::Current() = nullptr;
        // The loader goes before the world: nothing may call back into it.
        data::SetTemplateLoader(nullptr);
    }
    data::ClearAssetCache();
    RestoreReplaced();
}

}  // namespace rollway::fuzz
