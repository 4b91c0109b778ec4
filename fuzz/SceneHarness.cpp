// The input is a scene file of the build.
#include <string_view>

#include "GameDataSession.h"
#include "Harnesses.h"

namespace rollway::fuzz {

int Scene(const uint8_t* data, size_t size) {
    GameDataSession& session = GameDataSession::Get();
    session.Replace("scenes/fuzz.scene.json", std::string_view(reinterpret_cast<const char*>(data), size));
    session.PlayScene("scenes/fuzz.scene.json", 3);
    return 0;
}

}  // namespace rollway::fuzz
