#pragma once
// The simulated host's in-memory scene, read from a JSON file.
#include <windows.h>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "ApiId.h"
#include "QFTran3D.h"

struct SceneBox {
    QFVec3D low, high;
};

struct SceneObject {
    ApiId id;
    int type = 0;
    std::string name;  // the display name (renamed through Scene::rename)
    std::string privateName;
    ApiId parent;  // the collection it belongs to
    ApiId scope;
    bool exists = true;
    bool loaded = true;
    bool persistent = true;
    QFTran3D location;
    std::optional<SceneBox> box;
    long long pmId = 0;
    int pmVersion = 0;
    std::wstring caption;
    std::wstring nodeName;
    std::optional<int> classType;
    bool connected = false;
    bool subComponent = false;
    bool blockUnderScope = false;
    bool deviceWithTCPF = false;
    bool projected = false;
    ApiId logicalAppearance;
    ApiId part;           // of a part appearance
    ApiId modelingScope;  // of a cell
    std::vector<ApiId> resourcePrototypes;
    std::vector<ApiId> partPrototypes;
    std::vector<ApiId> simulatedPrototypes;
    std::vector<int> childTypes;
};

struct SceneType {
    std::string name;
    std::optional<int> parent;
};

struct SceneOptions {
    double lengthFactor = 1, angleFactor = 1, timeFactor = 1;
    int lengthDecimals = 2, angleDecimals = 2, timeDecimals = 2, massDecimals = 2;
    long angleUnit = 0, lengthUnit = 0;
    std::map<std::string, COLORREF> colors;
};

struct SceneViewer {
    std::string role;
    std::string name;
    bool pickClient = true;
};

class Scene {
public:
    // Reads a scene; on any fault answers false with "<file>:<line>: <what>" and no scene.
    static bool Parse(const std::string& text, const std::string& fileName, Scene& out, std::string& error);

    SceneObject* find(const ApiId& id);
    const SceneObject* find(const ApiId& id) const;
    // True when `id` is `ancestor` or lies below it through parents.
    bool isUnder(const ApiId& id, const ApiId& ancestor) const;
    bool isOfType(int type, int ancestor) const;
    std::optional<int> typeByName(const std::string& name) const;
    std::optional<int> classByName(const std::string& name) const;
    bool classDerives(int classType, int ancestor) const;
    void remove(const ApiId& id);
    // Changes the display name, keeping the name index in step.
    void rename(SceneObject& object, const std::string& name);
    // The objects of a display name or a private name, in scene order, existing or not.
    std::vector<const SceneObject*> named(const std::string& name) const;
    std::vector<const SceneObject*> privatelyNamed(const std::string& name) const;

    std::vector<SceneObject> objects;  // in file order
    std::map<int, SceneType> types;
    std::map<int, SceneType> classTypes;
    ApiId rootDatabase, currentCell, operationsRoot, globalFrame;
    SceneOptions options;
    std::vector<SceneViewer> viewers;
    int pickLevel = 1;

private:
    // Positions in `objects` by name, ascending.
    using NameIndex = std::unordered_map<std::string, std::vector<size_t>>;

    void reindex();
    std::vector<const SceneObject*> at(const NameIndex& index, const std::string& name) const;

    std::unordered_map<ApiId, size_t> index_;
    NameIndex byName_;
    NameIndex byPrivateName_;
};
