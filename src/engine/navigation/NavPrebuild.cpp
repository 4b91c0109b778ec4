#include "engine/navigation/NavPrebuild.h"

#include <DetourAlloc.h>

#include <cstring>
#include <utility>

// Browser builds without threads build every tile on the frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ROLLWAY_NAV_PREBUILD 0
#else
#define ROLLWAY_NAV_PREBUILD 1
#endif

namespace rollway::nav {

void SoupKey::Assign(std::span<const Vector3> v, std::span<const uint32_t> i, const NavSettings& s) {
    vertices.assign(v.begin(), v.end());
    indices.assign(i.begin(), i.end());
    settings = s;
}

bool SoupKey::Matches(std::span<const Vector3> v, std::span<const uint32_t> i, const NavSettings& s) const {
    // Bit for bit: the build is a function of exactly these bits.
    return v.size() == vertices.size() && i.size() == indices.size() && settings == s &&
           (v.empty() || std::memcmp(v.data(), vertices.data(), v.size_bytes()) == 0) &&
           (i.empty() || std::memcmp(i.data(), indices.data(), i.size_bytes()) == 0);
}

NavPrebuild::~NavPrebuild() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    DropResult();
}

void NavPrebuild::DropResult() {
    if (m_tile.data) dtFree(m_tile.data);
    m_tile = {};
}

void NavPrebuild::Offer(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                        const NavSettings& settings) {
    if (!ROLLWAY_NAV_PREBUILD) return;
    {
        std::lock_guard lock(m_mutex);
        if (m_stage != Stage::Empty && m_current.Matches(vertices, indices, settings)) {
            m_pending = false;  // back to the soup at hand: an older offer is not needed
            return;
        }
        m_next.Assign(vertices, indices, settings);
        m_pending = true;
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

bool NavPrebuild::Take(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                       const NavSettings& settings, NavTileData& out, bool& built, std::string& error) {
    std::unique_lock lock(m_mutex);
    // A waiting offer is not started: building it here is as quick as waiting for it.
    if (m_pending && m_next.Matches(vertices, indices, settings)) m_pending = false;
    if (m_stage == Stage::Empty || !m_current.Matches(vertices, indices, settings)) return false;
    // The worker holds on to this result until it is taken: left free, it could drop it
    // for a newer offer while this waits, and hand over that soup's tile instead.
    m_claimed = true;
    m_done.wait(lock, [this] { return m_stage == Stage::Done; });
    m_claimed = false;
    out = std::exchange(m_tile, {});
    built = m_built;
    error = m_error;
    m_stage = Stage::Empty;
    lock.unlock();
    m_wake.notify_one();  // a newer offer may be waiting for the worker
    return true;
}

void NavPrebuild::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || (m_pending && m_stage != Stage::Building && !m_claimed); });
        if (m_stop) return;
        DropResult();  // an unclaimed result of an older soup
        std::swap(m_current, m_next);
        m_pending = false;
        m_stage = Stage::Building;
        lock.unlock();
        NavTileData tile;
        std::string error;
        const bool built = m_builder.Build(m_current.vertices, m_current.indices, m_current.settings, tile, error);
        lock.lock();
        m_tile = tile;
        m_built = built;
        m_error = std::move(error);
        m_stage = Stage::Done;
        m_done.notify_all();
    }
}

}  // namespace rollway::nav
