/*
 * Reads a JSON scene file and collects the id, name and type of the named entries in its "objects"
 * array.
 */
#include "SceneObjects.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

std::vector<SceneObject> ReadSceneObjects(const std::wstring& path) {
    std::vector<SceneObject> objects;
    std::unique_ptr<FILE, int (*)(FILE*)> file(::_wfopen(path.c_str(), L"rb"), &std::fclose);
    if (!file) return objects;
    // The last argument turns parse exceptions off; malformed JSON comes back as a discarded
    // value.
    const nlohmann::json scene = nlohmann::json::parse(file.get(), nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) return objects;
    for (const auto& o : scene["objects"]) {
        if (!o.contains("name")) continue;
        objects.push_back({o.value("id", ""), o.value("name", ""), o.value("type", "")});
    }
    return objects;
}
