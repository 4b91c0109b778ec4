/*
 * Tracks initialisation, an optional application id and a count of activations in one shared
 * struct. The calls change only this state and write log lines. Initialize has to come before
 * ActivateApp, which otherwise logs and returns without counting.
 */
#include "platform/SocialSdk.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway::SocialSdk {
namespace {

constexpr const char* kAppIdVariable = "ROLLWAY_SOCIAL_APP_ID";
constexpr const char* kSettingsFileName = "services.json";
constexpr const char* kAppIdMember = "socialAppId";

struct Sdk {
    bool initialized = false;
    int activations = 0;
    std::optional<std::string> applicationId;  // held for the real SDK; never logged
};

Sdk& TheSdk() {
    static Sdk sdk;
    return sdk;
}

// A non-empty environment variable wins and the settings file is then not read; an empty one
// counts as unset. A file that cannot be read gives no id without a message here, while one that
// is not a JSON object is logged.
std::optional<std::string> FindApplicationId() {
    if (const char* fromEnvironment = std::getenv(kAppIdVariable); fromEnvironment && *fromEnvironment) {
        return std::string(fromEnvironment);
    }
    const std::string path = PathInData(kSettingsFileName);
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return std::nullopt;
    nlohmann::json settings;
    std::string error;
    bool parsed = storage::ParseJsonText(*text, settings, error, storage::DuplicateKeys::Allow);
    if (!parsed || !settings.is_object()) {
        Log("Service settings " + path + " are not a JSON object" + (parsed ? "" : " (" + error + ")") + "; ignored");
        return std::nullopt;
    }
    auto member = settings.find(kAppIdMember);
    // The type is tested before get, which would fail on a value that is not a string.
    if (member == settings.end() || !member->is_string() || member->get<std::string>().empty()) {
        return std::nullopt;
    }
    return member->get<std::string>();
}

}  // namespace

bool IsInitialized() { return TheSdk().initialized; }

void Initialize(std::function<void()> onComplete) {
    Sdk& sdk = TheSdk();
    // A repeated call keeps the id found first but still runs its callback.
    if (!sdk.initialized) {
        sdk.applicationId = FindApplicationId();
        sdk.initialized = true;
        Log(std::string("Social SDK initialised; application id ") +
            (sdk.applicationId ? "present" : "absent"));
    }
    // Runs before Initialize returns and with the flag already set, so the callback may itself
    // call ActivateApp.
    if (onComplete) onComplete();
}

void ActivateApp() {
    Sdk& sdk = TheSdk();
    if (!sdk.initialized) {
        Log("Social SDK: app activation before initialisation ignored");
        return;
    }
    ++sdk.activations;
    Log("Social SDK: app activated (" + std::to_string(sdk.activations) + ")");
}

int ActivationCount() { return TheSdk().activations; }

bool HasApplicationId() { return TheSdk().applicationId.has_value(); }

// Also drops the id, so the next Initialize looks it up again.
void Reset() { TheSdk() = Sdk{}; }

}  // namespace rollway::SocialSdk
