#pragma once
// The objects of a scene file, as the demo's simulated viewer lists them.
#include <string>
#include <vector>

struct SceneObject {
    std::string id;
    std::string name;  // display name
    std::string type;
};

// The scene's objects that have a display name, in file order; empty when it cannot be read.
std::vector<SceneObject> ReadSceneObjects(const std::wstring& path);
