/*
 * Turns the JSON text of a scene into typed objects and then answers lookups on them. Parse hands
 * the document to a Reader, which fills the type tables first, then the objects that name those
 * types, and checks references between objects last. A fault on the way is thrown and becomes one
 * error string in Parse. After a good read, reindex builds maps from ids and names to positions in
 * the object vector; the lookups depend on these, so a change to the vector or to a display name
 * has to update them.
 */
#include "Scene.h"

#include <algorithm>
#include <numbers>
#include <set>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "framework/TextConv.h"

using nlohmann::json;

namespace {

// A fault in a well-formed file, reported with the line of the object it concerns.
struct SceneFault {
    // Counted from 1; it is 0 when IdLines could not find the object's id in the text.
    size_t line;
    std::string what;
};

size_t LineOfOffset(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// nlohmann keeps no positions in the document, so an object's line is found from its id
// text: the n-th `"id": "<id>"` of the file. One pass over the file notes them all.
class IdLines {
public:
    explicit IdLines(const std::string& text) {
        size_t line = 1;
        size_t counted = 0;
        // Each round counts just the newlines since the previous match, so the whole text is
        // counted once however many ids it holds. The step of 4 is the length of "id" with its
        // quotes.
        for (size_t pos = text.find("\"id\""); pos != std::string::npos; pos = text.find("\"id\"", pos + 4)) {
            line += static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                   text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
            counted = pos;
            // Skips the colon and blanks after the key. When "id" is itself a value, as in "name":
            // "id", the next character is a comma or brace, not a quote, and the match is dropped.
            const size_t v = text.find_first_not_of(" \t\r\n:", pos + 4);
            const size_t end = v == std::string::npos || text[v] != '"' ? std::string::npos : EndOfString(text, v);
            if (end != std::string::npos) lines_[text.substr(v, end + 1 - v)].push_back(line);
        }
    }

    // 0 when the file has no such id text.
    size_t Line(const std::string& id, int occurrence) const {
        const auto it = lines_.find(json(id).dump());
        if (it == lines_.end() || occurrence < 0 || static_cast<size_t>(occurrence) >= it->second.size()) return 0;
        return it->second[static_cast<size_t>(occurrence)];
    }

private:
    // The closing quote of the string that opens at `open`.
    static size_t EndOfString(const std::string& text, size_t open) {
        for (size_t i = open + 1; i < text.size(); ++i) {
            // A backslash also skips the character after it, so the escaped quote in "a\"b" does
            // not end the string.
            if (text[i] == '\\') ++i;
            else if (text[i] == '"') return i;
        }
        return std::string::npos;
    }

    // Keyed by the id as the file writes it, quotes included.
    std::unordered_map<std::string, std::vector<size_t>> lines_;
};

// Fills one Scene from one parsed document and stops at the first fault by throwing. It lives for
// a single Read, since seen_ and lines_ gather state about that document.
class Reader {
public:
    Reader(const std::string& text, Scene& scene) : idLines_(text), scene_(scene) {}

    void Read(const json& doc) {
        Expect(doc.is_object(), 1, "the scene is not a JSON object");
        Known(doc,
              {"types", "classTypes", "objects", "rootDatabase", "currentCell", "operationsRoot", "globalFrame",
               "options", "viewers", "pickLevel"},
              1, "the scene");
        // Both type tables must be complete before the objects, because ReadObject looks up type
        // names in them and rejects unknown ones.
        ReadTypes(doc.value("types", json::array()), scene_.types, "type");
        ReadTypes(doc.value("classTypes", json::array()), scene_.classTypes, "class type");
        for (const auto& o : doc.value("objects", json::array())) ReadObject(o);
        // Runs after the last object so that an object may refer to one that comes later in the
        // file.
        ResolveReferences(doc);
        if (doc.contains("options")) ReadOptions(doc["options"]);
        for (const auto& v : doc.value("viewers", json::array())) {
            SceneViewer viewer;
            // The role is required; the name falls back to the role.
            viewer.role = Get<std::string>(v, "role", 1);
            viewer.name = v.value("name", viewer.role);
            viewer.pickClient = v.value("pickClient", true);
            scene_.viewers.push_back(std::move(viewer));
        }
        scene_.pickLevel = doc.value("pickLevel", 1);
    }

private:
    static void Expect(bool ok, size_t line, const std::string& what) {
        if (!ok) throw SceneFault{line, what};
    }

    // Rejects keys outside the list, so a misspelt optional key is an error and does not quietly
    // leave its default in place.
    void Known(const json& o, std::initializer_list<const char*> keys, size_t line, const std::string& where) {
        for (const auto& [key, value] : o.items()) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            Expect(known, line, where + ": unknown key \"" + key + "\"");
        }
    }

    // Reads a required value. A wrong kind is rethrown as a SceneFault, because the library's own
    // exception would reach Parse without a line.
    template <class T>
    T Get(const json& o, const char* key, size_t line) {
        Expect(o.contains(key), line, std::string("missing \"") + key + "\"");
        try {
            return o.at(key).get<T>();
        } catch (const json::exception&) {
            throw SceneFault{line, std::string("\"") + key + "\" has the wrong kind of value"};
        }
    }

    void ReadTypes(const json& list, std::map<int, SceneType>& table, const std::string& what) {
        std::map<std::string, std::string> parents;
        for (const auto& t : list) {
            const int code = Get<int>(t, "code", 1);
            SceneType type{Get<std::string>(t, "name", 1), std::nullopt};
            Expect(!table.contains(code), 1, what + " " + std::to_string(code) + " is listed twice");
            if (t.contains("parent")) parents[type.name] = Get<std::string>(t, "parent", 1);
            table[code] = std::move(type);
        }
        for (const auto& [name, parent] : parents) {
            auto byName = [&](const std::string& n) {
                for (const auto& [code, t] : table)
                    if (t.name == n) return std::optional<int>(code);
                return std::optional<int>();
            };
            const auto p = byName(parent);
            Expect(p.has_value(), 1, what + " \"" + name + "\": unknown parent \"" + parent + "\"");
            // The lookup of name cannot fail, since the first pass put every name in parents into
            // the table as well.
            table[*byName(name)].parent = p;
        }
    }

    void ReadObject(const json& o) {
        Expect(o.is_object(), 1, "an object entry is not a JSON object");
        const std::string id = Get<std::string>(o, "id", 1);
        // The count before this entry: 0 for the first object with the id, 1 for a second one. It
        // also picks the matching line, so a duplicate is reported where it is repeated, not where
        // the id first appears.
        const int occurrence = seen_[id]++;
        const size_t line = idLines_.Line(id, occurrence);
        const std::string where = "object \"" + id + "\"";
        Expect(!id.empty(), line, "an object has an empty id");
        Expect(occurrence == 0, line, "duplicate object id \"" + id + "\"");
        Known(o,
              {"id",
               "type",
               "name",
               "privateName",
               "parent",
               "scope",
               "exists",
               "loaded",
               "persistent",
               "at",
               "rpy",
               "box",
               "pmId",
               "pmVersion",
               "caption",
               "nodeName",
               "classType",
               "connected",
               "subComponent",
               "blockUnderScope",
               "deviceWithTCPF",
               "projected",
               "logicalAppearance",
               "part",
               "modelingScope",
               "resourcePrototypes",
               "partPrototypes",
               "simulatedPrototypes",
               "childTypes"},
              line, where);
        SceneObject obj;
        obj.id = ApiId(id);
        const std::string typeName = Get<std::string>(o, "type", line);
        const auto type = scene_.typeByName(typeName);
        Expect(type.has_value(), line, where + ": unknown type \"" + typeName + "\"");
        obj.type = *type;
        // The file is UTF-8; the host's narrow names are in the ANSI code page.
        const std::string name = o.value("name", std::string());
        obj.name = Narrow(name);
        // The defaults of privateName and nodeName start from the UTF-8 name, not from obj.name,
        // which has already been converted.
        obj.privateName = Narrow(o.value("privateName", name));
        obj.parent = ApiId(o.value("parent", std::string()));
        obj.scope = ApiId(o.value("scope", std::string()));
        obj.exists = o.value("exists", true);
        obj.loaded = o.value("loaded", true);
        obj.persistent = o.value("persistent", true);
        const auto at = Vec(o, "at", line);
        // The file gives angles in degrees and the transform gets radians: 90 becomes about
        // 1.5708.
        auto rpy = Vec(o, "rpy", line) * (std::numbers::pi / 180.0);
        obj.location = QFTran3D(at, rpy, QFTran3D::RotationRPY);
        if (o.contains("box")) {
            const auto& b = o["box"];
            Expect(b.is_array() && b.size() == 2, line, where + ": \"box\" is not two corners");
            obj.box = SceneBox{Corner(b[0], line), Corner(b[1], line)};
        }
        // The type of the default sets the type that is read: with a plain 0 the value would pass
        // through int and lose the upper part of a large id.
        obj.pmId = o.value("pmId", 0LL);
        obj.pmVersion = o.value("pmVersion", 0);
        obj.caption = Wide(o.value("caption", std::string()));
        obj.nodeName = Wide(o.value("nodeName", name));
        // Without the key classType stays empty, which differs from a class type of code 0.
        if (o.contains("classType")) {
            const auto c = scene_.classByName(Get<std::string>(o, "classType", line));
            Expect(c.has_value(), line, where + ": unknown class type \"" + o["classType"].dump() + "\"");
            obj.classType = c;
        }
        obj.connected = o.value("connected", false);
        obj.subComponent = o.value("subComponent", false);
        obj.blockUnderScope = o.value("blockUnderScope", false);
        obj.deviceWithTCPF = o.value("deviceWithTCPF", false);
        obj.projected = o.value("projected", false);
        obj.logicalAppearance = ApiId(o.value("logicalAppearance", std::string()));
        obj.part = ApiId(o.value("part", std::string()));
        obj.modelingScope = ApiId(o.value("modelingScope", std::string()));
        for (const auto& s : o.value("resourcePrototypes", std::vector<std::string>()))
            obj.resourcePrototypes.emplace_back(s);
        for (const auto& s : o.value("partPrototypes", std::vector<std::string>())) obj.partPrototypes.emplace_back(s);
        for (const auto& s : o.value("simulatedPrototypes", std::vector<std::string>()))
            obj.simulatedPrototypes.emplace_back(s);
        for (const auto& s : o.value("childTypes", std::vector<std::string>())) {
            const auto t = scene_.typeByName(s);
            Expect(t.has_value(), line, where + ": unknown type \"" + s + "\" in \"childTypes\"");
            obj.childTypes.push_back(*t);
        }
        // Kept for ResolveReferences, which reports faults after this object's JSON entry is out
        // of reach.
        lines_[id] = line;
        scene_.objects.push_back(std::move(obj));
    }

    // Every id an object or the scene names must be an object of the scene.
    void ResolveReferences(const json& doc) {
        std::set<std::string> ids;
        for (const auto& o : scene_.objects) ids.insert(o.id.id());
        // A null id means no reference and passes. Only existence is checked, so a parent loop
        // gets through; isUnder bounds its walk for that reason.
        auto check = [&](const ApiId& ref, size_t line, const std::string& where) {
            Expect(ref.isNull() || ids.contains(ref.id()), line, where + " names no object: \"" + ref.id() + "\"");
        };
        for (const auto& o : scene_.objects) {
            const size_t line = lines_[o.id.id()];
            const std::string where = "object \"" + o.id.id() + "\": ";
            for (const auto* ref : {&o.parent, &o.scope, &o.logicalAppearance, &o.part, &o.modelingScope})
                check(*ref, line, where + "a reference");
            for (const auto* list : {&o.resourcePrototypes, &o.partPrototypes, &o.simulatedPrototypes})
                for (const auto& ref : *list) check(ref, line, where + "a prototype");
        }
        // Stores a scene-wide id and checks it against the same set of objects; a missing key is
        // read as an empty string.
        auto global = [&](const char* key, ApiId& out) {
            out = ApiId(doc.value(key, std::string()));
            check(out, 1, std::string("\"") + key + "\"");
        };
        global("rootDatabase", scene_.rootDatabase);
        global("currentCell", scene_.currentCell);
        global("operationsRoot", scene_.operationsRoot);
        global("globalFrame", scene_.globalFrame);
    }

    void ReadOptions(const json& o) {
        // Each read passes the current value as its default, so an option the file omits keeps
        // what SceneOptions initialises it to.
        auto& opt = scene_.options;
        opt.lengthFactor = o.value("lengthFactor", opt.lengthFactor);
        opt.angleFactor = o.value("angleFactor", opt.angleFactor);
        opt.timeFactor = o.value("timeFactor", opt.timeFactor);
        opt.lengthDecimals = o.value("lengthDecimals", opt.lengthDecimals);
        opt.angleDecimals = o.value("angleDecimals", opt.angleDecimals);
        opt.timeDecimals = o.value("timeDecimals", opt.timeDecimals);
        opt.massDecimals = o.value("massDecimals", opt.massDecimals);
        opt.angleUnit = o.value("angleUnit", opt.angleUnit);
        opt.lengthUnit = o.value("lengthUnit", opt.lengthUnit);
        const json colors = o.value("colors", json::object());
        for (const auto& [name, rgb] : colors.items()) {
            Expect(rgb.is_array() && rgb.size() == 3, 1, "colour \"" + name + "\" is not [r, g, b]");
            // A component that is not a number throws the library's exception, so Parse reports it
            // without a line.
            opt.colors[name] = RGB(rgb[0].get<int>(), rgb[1].get<int>(), rgb[2].get<int>());
        }
    }

    // A missing key gives a default vector; a key that is present must hold exactly three numbers,
    // as Corner checks.
    QFVec3D Vec(const json& o, const char* key, size_t line) {
        if (!o.contains(key)) return {};
        return Corner(o[key], line);
    }
    QFVec3D Corner(const json& v, size_t line) {
        Expect(v.is_array() && v.size() == 3 &&
                   std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }),
               line, "a vector is not three numbers: " + v.dump());
        return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
    }
    static std::wstring Wide(const std::string& utf8) { return fw::ToWide(utf8, CP_UTF8); }
    static std::string Narrow(const std::string& utf8) { return fw::ToNarrow(Wide(utf8)); }

    const IdLines idLines_;
    Scene& scene_;
    // How many entries with each id have been met so far, counting the current one.
    std::map<std::string, int> seen_;
    std::map<std::string, size_t> lines_;
};

// Walks the parents of `type`; bounded by the table size, so a loop cannot hang the host.
bool Derives(const std::map<int, SceneType>& table, int type, int ancestor) {
    // The walk starts at the type itself, so a type derives from itself even if the table lacks
    // it. With parents 3 to 2 and 2 to 1, asking whether 3 derives from 1 visits 3, 2, 1 and
    // answers true; asking whether 1 derives from 3 stops at 1, which has no parent.
    std::optional<int> at = type;
    for (size_t steps = 0; at && steps <= table.size(); ++steps) {
        if (*at == ancestor) return true;
        const auto it = table.find(*at);
        if (it == table.end()) return false;
        at = it->second.parent;
    }
    return false;
}

}  // namespace

bool Scene::Parse(const std::string& text, const std::string& fileName, Scene& out, std::string& error) {
    // Everything is read into a local scene, so a fault halfway leaves out as it was.
    Scene scene;
    try {
        const json doc = json::parse(text);
        Reader(text, scene).Read(doc);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1, and 0 means no position, hence the step back to an
        // offset. This handler must stay ahead of the one for json::exception, the base class of
        // parse_error.
        error = fileName + ":" + std::to_string(LineOfOffset(text, e.byte ? e.byte - 1 : 0)) + ": " + e.what();
        return false;
    } catch (const SceneFault& f) {
        error = fileName + ":" + std::to_string(f.line) + ": " + f.what;
        return false;
    } catch (const json::exception& e) {
        // Catches what Get does not convert, such as an optional value of the wrong kind read
        // through value(). No position is known, so the message names just the file.
        error = fileName + ": " + e.what();
        return false;
    }
    // The indexes hold positions, not pointers, so they stay right when the scene is moved into
    // out.
    scene.reindex();
    out = std::move(scene);
    return true;
}

// Rebuilds the three maps from nothing. Anything that shifts elements of objects must run it
// before the next lookup, or positions point at the wrong object. Going through the vector in
// order is what keeps each name's list ascending.
void Scene::reindex() {
    index_.clear();
    byName_.clear();
    byPrivateName_.clear();
    for (size_t i = 0; i < objects.size(); ++i) {
        index_[objects[i].id] = i;
        byName_[objects[i].name].push_back(i);
        byPrivateName_[objects[i].privateName].push_back(i);
    }
}

void Scene::rename(SceneObject& object, const std::string& name) {
    // The position comes from pointer arithmetic, so object must be an element of this scene's
    // vector; a copy of one would give a meaningless index.
    const size_t i = static_cast<size_t>(&object - objects.data());
    const auto old = byName_.find(object.name);
    if (old != byName_.end()) {
        std::erase(old->second, i);
        // Dropping the empty list keeps names no longer in use from piling up in the map.
        if (old->second.empty()) byName_.erase(old);
    }
    std::vector<size_t>& now = byName_[name];
    // Inserts at the sorted place, so named keeps answering in scene order: adding 3 to [1, 5]
    // gives [1, 3, 5].
    now.insert(std::lower_bound(now.begin(), now.end(), i), i);
    // Set last, because the old name was needed above to find the list to take the object out of.
    object.name = name;
}

// An unknown name gives an empty result. The pointers lead into objects and last only until that
// vector is changed.
std::vector<const SceneObject*> Scene::at(const NameIndex& index, const std::string& name) const {
    std::vector<const SceneObject*> found;
    if (const auto it = index.find(name); it != index.end())
        for (size_t i : it->second) found.push_back(&objects[i]);
    return found;
}

std::vector<const SceneObject*> Scene::named(const std::string& name) const { return at(byName_, name); }

std::vector<const SceneObject*> Scene::privatelyNamed(const std::string& name) const {
    return at(byPrivateName_, name);
}

void Scene::remove(const ApiId& id) {
    // Erasing moves the later objects down, so earlier pointers from find no longer hold and the
    // maps must be rebuilt. Objects that name the removed one as parent or scope keep that id.
    std::erase_if(objects, [&](const SceneObject& o) { return o.id == id; });
    reindex();
}

// Null for an unknown id. An object whose exists flag is false is found too.
SceneObject* Scene::find(const ApiId& id) {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects[it->second];
}

// The cast is sound because the other overload changes nothing; it just returns a non-const
// pointer.
const SceneObject* Scene::find(const ApiId& id) const { return const_cast<Scene*>(this)->find(id); }

bool Scene::isUnder(const ApiId& id, const ApiId& ancestor) const {
    // Bounded by the object count, so a parent loop in a file cannot hang the host.
    ApiId at = id;
    for (size_t steps = 0; !at.isNull() && steps <= objects.size(); ++steps) {
        // Compared before the lookup, so an id equals itself, and a parent that is no longer in
        // the scene still counts as an ancestor. A null id gives false, even against a null
        // ancestor.
        if (at == ancestor) return true;
        const SceneObject* o = find(at);
        if (!o) return false;
        at = o->parent;
    }
    return false;
}

bool Scene::isOfType(int type, int ancestor) const { return Derives(types, type, ancestor); }

// Scans the table in ascending code order, so the lowest code wins if two types share a name.
std::optional<int> Scene::typeByName(const std::string& name) const {
    for (const auto& [code, t] : types)
        if (t.name == name) return code;
    return std::nullopt;
}

std::optional<int> Scene::classByName(const std::string& name) const {
    for (const auto& [code, t] : classTypes)
        if (t.name == name) return code;
    return std::nullopt;
}

bool Scene::classDerives(int classType, int ancestor) const { return Derives(classTypes, classType, ancestor); }
