#pragma once
// Builds a navigation tile on a worker thread ahead of need. While a road is drawn, the
// game offers the ground as each stroke leaves it; when the finger lifts, the rebuild asks
// for the tile of the soup it collected then, and if that is the very soup offered, it
// takes the worker's tile (waiting for it if the worker is still at it) instead of
// building it on the frame. The tile is a function of the soup and settings alone, so it
// does not matter which thread built it or when.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/navigation/NavSettings.h"
#include "engine/navigation/RecastBuild.h"
#include "platform/Math.h"

namespace rollway::nav {

// A triangle soup and the settings to build it with, kept to compare against.
struct SoupKey {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    NavSettings settings;

    void Assign(std::span<const Vector3> v, std::span<const uint32_t> i, const NavSettings& s);
    bool Matches(std::span<const Vector3> v, std::span<const uint32_t> i, const NavSettings& s) const;
};

class NavPrebuild {
public:
    NavPrebuild() = default;
    ~NavPrebuild();
    NavPrebuild(const NavPrebuild&) = delete;
    NavPrebuild& operator=(const NavPrebuild&) = delete;

    // Starts building this soup unless it is the one being built or built; a soup offered
    // while the worker is busy waits for it, a newer offer replacing an older one.
    void Offer(std::span<const Vector3> vertices, std::span<const uint32_t> indices, const NavSettings& settings);
    // The worker's result for exactly this soup: true with built (and out owned by the
    // caller when built) after waiting for it if needed; false when it has none for this soup.
    bool Take(std::span<const Vector3> vertices, std::span<const uint32_t> indices, const NavSettings& settings,
              NavTileData& out, bool& built, std::string& error);

private:
    enum class Stage { Empty, Building, Done };
    void Run();
    void DropResult();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::thread m_thread;
    bool m_stop = false;
    // The soup being built or built, and its result.
    Stage m_stage = Stage::Empty;
    SoupKey m_current;
    NavTileData m_tile;
    bool m_built = false;
    std::string m_error;
    bool m_claimed = false;  // a Take waits for this result
    // The next soup to build, once the worker is free.
    bool m_pending = false;
    SoupKey m_next;
    RecastBuilder m_builder;  // the worker's own
};

}  // namespace rollway::nav
