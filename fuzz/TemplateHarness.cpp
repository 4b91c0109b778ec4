// The input is a template file, instanced twice by a scene that holds nothing else (the
// second copy is made from the template the first load cached).
#include <string_view>

#include "GameDataSession.h"
#include "Harnesses.h"

namespace rollway::fuzz {

int Template(const uint8_t* data, size_t size) {
    GameDataSession& session = GameDataSession::Get();
    session.Replace("templates/fuzz.template.json", std::string_view(reinterpret_cast<const char*>(data), size));
    session.Replace("scenes/fuzz_template_host.scene.json",
                    R"({"scene": "Template host", "objects": [
                         {"template": "templates/fuzz.template.json", "name": "First copy"},
                         {"template": "templates/fuzz.template.json", "name": "Second copy"}]})");
    session.PlayScene("scenes/fuzz_template_host.scene.json", 3);
    return 0;
}

}  // namespace rollway::fuzz
