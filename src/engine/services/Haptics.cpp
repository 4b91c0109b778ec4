/*
 * Plays short rumbles through SDL and records each one that passes the checks. A preset is looked
 * up by a loosely matched name, clamped, sent to the device if there is one, and then added to the
 * record. The device is searched for lazily and, like the enabled flag and the record, lives in
 * one shared service object.
 */
#include "platform/Haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Log.h"

namespace rollway::Haptics {
namespace {

// Longer rumbles are taken for a data error.
constexpr int kMaxDurationMs = 5000;

struct Service {
    bool enabled = true;
    bool deviceSearched = false;
    bool subsystemStarted = false;
    SDL_Haptic* device = nullptr;
    std::vector<HapticPreset> played;
};

Service& TheService() {
    static Service service;
    return service;
}

// Opened on the first play, so a game that never vibrates never touches SDL.
void FindDeviceOnce(Service& service) {
    if (service.deviceSearched) return;
    // Set before the attempt, so a failed search is not repeated on every play; only Shutdown
    // allows another.
    service.deviceSearched = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log(std::string("Haptics: no haptic support (") + SDL_GetError() + "); presets are only recorded");
        return;
    }
    service.subsystemStarted = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr) continue;
        // A device that opens but cannot rumble is closed below, and the next index is tried.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            service.device = haptic;
            const char* name = SDL_HapticName(i);
            Log(std::string("Haptics: rumble on ") + (name ? name : "device " + std::to_string(i)));
            return;
        }
        SDL_HapticClose(haptic);
    }
    Log("Haptics: no rumble device; presets are only recorded");
}

// Drops spaces, underscores and hyphens and lowers the case, so "Light_Impact" and "light impact"
// both give "lightimpact".
std::string KindKey(std::string_view kind) {
    std::string key;
    for (char c : kind) {
        if (c == ' ' || c == '_' || c == '-') continue;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

}  // namespace

std::optional<HapticPreset> StandardPreset(std::string_view kind) {
    // Short taps for interface moments, longer and stronger ones for outcomes.
    static const HapticPreset kPresets[] = {
        {"Selection", 10, 0.25f},    {"Success", 60, 0.6f},       {"Warning", 80, 0.75f},
        {"Failure", 120, 0.9f},      {"LightImpact", 15, 0.35f},  {"MediumImpact", 25, 0.6f},
        {"HeavyImpact", 40, 1.0f},   {"RigidImpact", 12, 0.85f},  {"SoftImpact", 30, 0.4f},
        {"None", 0, 0.0f},
    };
    const std::string key = KindKey(kind);
    for (const HapticPreset& preset : kPresets) {
        if (KindKey(preset.name) == key) return preset;
    }
    return std::nullopt;
}

void PlayPreset(const HapticPreset& preset) {
    Service& service = TheService();
    if (!service.enabled) return;
    const int durationMs = std::clamp(preset.durationMs, 0, kMaxDurationMs);
    // NaN needs its own test: clamp would let it through, and it would not equal zero below.
    const float strength = std::isnan(preset.strength) ? 0.0f : std::clamp(preset.strength, 0.0f, 1.0f);
    if (durationMs == 0 || strength == 0.0f) return;
    FindDeviceOnce(service);
    if (service.device != nullptr &&
        SDL_HapticRumblePlay(service.device, strength, static_cast<Uint32>(durationMs)) != 0) {
        Log(std::string("Haptics: rumble failed: ") + SDL_GetError());
    }
    // Recorded even without a device or after a failed rumble, with the clamped values: 9000 ms at
    // 1.5 is stored as 5000 ms at 1.0.
    service.played.push_back({preset.name, durationMs, strength});
}

void SetEnabled(bool enabled) { TheService().enabled = enabled; }

bool IsEnabled() { return TheService().enabled; }

bool HasDevice() { return TheService().device != nullptr; }

const std::vector<HapticPreset>& PlayedPresets() { return TheService().played; }

// Leaves the device open, so the next play needs no new search.
void Reset() {
    TheService().played.clear();
    TheService().enabled = true;
}

void Shutdown() {
    Service& service = TheService();
    // The device is closed before its subsystem is shut down, and the subsystem only if it was
    // started here.
    if (service.device != nullptr) SDL_HapticClose(service.device);
    if (service.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    service.device = nullptr;
    service.subsystemStarted = false;
    service.deviceSearched = false;
}

}  // namespace rollway::Haptics
