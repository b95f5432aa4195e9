// The object-model functions over the scene.
#include "HostObjectModel.h"

#include <algorithm>
#include "HostState.h"
#include "TApiObj.h"
#include "framework/TextConv.h"

namespace {

Scene& TheScene() { return HostState::the().scene; }

// Ids of existing objects under `container` with display name `name`, in scene order.
std::vector<ApiId> ByDisplayName(const ApiId& container, const std::string& name) {
    std::vector<ApiId> ids;
    // The container itself is left out even when it bears the name, and so are objects that no
    // longer exist.
    for (const SceneObject* o : TheScene().named(name))
        if (o->exists && o->id != container && TheScene().isUnder(o->id, container)) ids.push_back(o->id);
    return ids;
}

bool Contains(const std::vector<ApiId>& list, const ApiId& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The operation's ancestors, nearest first.
template <class F>
bool AnyAncestor(const ApiId& op, F&& test) {
    const SceneObject* o = HostState::the().Existing(op);
    // The step limit ends the walk if parent links form a loop: a chain without one can't be
    // longer than the number of objects. A parent that doesn't exist also ends it, so nothing
    // above a gap is tested. The operation itself is not tested, only what lies above it.
    for (size_t steps = 0; o && !o->parent.isNull() && steps < TheScene().objects.size(); ++steps) {
        o = HostState::the().Existing(o->parent);
        if (o && test(*o)) return true;
    }
    return false;
}

// Shared by the three display-name functions, which differ in the operation name they log and can
// be switched to fail by. An empty name counts as a failure and leaves the output alone.
bool DisplayName(const char* op, const ApiId& id, std::string& name) {
    return HostCallOn(op, id, [&](const SceneObject& o) {
        if (o.name.empty()) return false;
        name = o.name;
        return true;
    });
}

// A linear search in which the first object with the number wins. It doesn't look at the exists
// flag, unlike the lookups by ApiId, so callers that need an existing object must test that
// themselves.
const SceneObject* ByPmId(const ApiPmId& pmId) {
    if (pmId.isNull()) return nullptr;
    for (const auto& o : TheScene().objects)
        if (o.pmId == pmId.value()) return &o;
    return nullptr;
}

}  // namespace

// The type tree belongs to the scene, so the same two types can give another answer after another
// scene is loaded.
bool ApiObjType::isOfType(Type ancestor) const { return TheScene().isOfType(type_, ancestor); }

bool apiObjGetType(const ApiId& id, ApiObjType& type) {
    return HostCallOn("apiObjGetType", id, [&](const SceneObject& o) {
        type = ApiObjType(o.type);
        return true;
    });
}

// An unknown name answers false and leaves the caller's type unchanged.
bool apiGlobalSetTypeFromTransientString(const std::string& name, ApiObjType& type) {
    return HostCallOf(
        "apiGlobalSetTypeFromTransientString",
        [&] {
            const auto code = TheScene().typeByName(name);
            if (code) type = ApiObjType(*code);
            return code.has_value();
        },
        name);
}

bool apiGlobalGetTypeAsTransientString(const ApiObjType& type, std::string& name) {
    return HostCallOf(
        "apiGlobalGetTypeAsTransientString",
        [&] {
            // Looks the code up with find, so asking for an unknown type adds no entry to the
            // table.
            const auto it = TheScene().types.find(type.value());
            if (it == TheScene().types.end()) return false;
            name = it->second.name;
            return true;
        },
        type);
}

bool apitObjGetDisplayName(const ApiId& id, ApiName& name) {
    // The name goes through a local string, so the caller's ApiName is set only on success.
    std::string text;
    if (!DisplayName("apitObjGetDisplayName", id, text)) return false;
    name.setName(std::move(text));
    return true;
}

bool apiObjGetDisplayName(const ApiId& id, std::string& name) { return DisplayName("apiObjGetDisplayName", id, name); }

bool apiWmObjGetDisplayName(const ApiId& id, std::string& name) {
    return DisplayName("apiWmObjGetDisplayName", id, name);
}

bool apiPmNodeGetName(const ApiPmId& pmId, std::wstring& name) {
    return HostCallOf(
        "apiPmNodeGetName",
        [&] {
            const SceneObject* o = ByPmId(pmId);
            // An object without a node name is answered like an unknown id: false, with the output
            // untouched.
            if (!o || o->nodeName.empty()) return false;
            name = o->nodeName;
            return true;
        },
        pmId);
}

// Looks a private name up across the whole scene and answers with the first existing object that
// bears it. Objects that no longer exist are skipped, so they can't hide a later one of the same
// name.
bool REPrivateName::setForExistObj(const std::string& name, ApiId& id) {
    return HostCallOf(
        "REPrivateName::setForExistObj",
        [&] {
            if (name.empty()) return false;
            for (const SceneObject* o : TheScene().privatelyNamed(name))
                if (o->exists) {
                    id = o->id;
                    return true;
                }
            return false;
        },
        name);
}

// A pure check that creates nothing: true when the parent exists and has no existing direct child
// with this private name. If "clamp" is a child of A, the answer is false for A but true for B, so
// the same name may occur under different parents.
bool REPrivateName::setForNewObjUnderCollection(const ApiId& parent, const std::string& name) {
    return HostCallOf(
        "REPrivateName::setForNewObjUnderCollection",
        [&] {
            if (name.empty() || !HostState::the().Existing(parent)) return false;
            const auto named = TheScene().privatelyNamed(name);
            return std::none_of(named.begin(), named.end(),
                                [&](const SceneObject* o) { return o->exists && o->parent == parent; });
        },
        parent, name);
}

bool apiGlobalGetCurrentRootDatabase(ApiId& root) {
    return HostCallOf("apiGlobalGetCurrentRootDatabase", [&] {
        // The output is assigned before the test, so a scene without a root gives false and a null
        // id. The current cell and the operations root below work the same way.
        root = TheScene().rootDatabase;
        return !root.isNull();
    });
}

bool apiDatabaseGetObjectsByDisplayName(const ApiId& root, const std::wstring& name, std::vector<ApiId>& ids) {
    return HostCallOn(
        "apiDatabaseGetObjectsByDisplayName", root,
        [&](const SceneObject&) {
            // The list is replaced, not extended, and comes back empty when nothing matches. The
            // scene keeps its names as narrow strings, hence the conversion before the search.
            ids = ByDisplayName(root, fw::ToNarrow(name));
            return !ids.empty();
        },
        name);
}

bool apiWmGlobalGetCurrentCell(ApiId& cell) {
    return HostCallOf("apiWmGlobalGetCurrentCell", [&] {
        cell = TheScene().currentCell;
        return !cell.isNull();
    });
}

// The same search as in the database function, but below a cell and with a name that is already
// narrow. Here too an empty result answers false.
bool apiWmGetObjectsByDisplayName(const ApiId& cell, const std::string& name, std::vector<ApiId>& ids) {
    return HostCallOn(
        "apiWmGetObjectsByDisplayName", cell,
        [&](const SceneObject&) {
            ids = ByDisplayName(cell, name);
            return !ids.empty();
        },
        name);
}

bool apitCellGetModelingScope(const ApiId& cell, ApiId& scope) {
    return HostCallOn("apitCellGetModelingScope", cell, [&](const SceneObject& o) {
        // No modeling scope is a failure, not a null id handed out as success.
        if (o.modelingScope.isNull()) return false;
        scope = o.modelingScope;
        return true;
    });
}

bool apiTbmGlobalGetOperationsRoot(ApiId& root) {
    return HostCallOf("apiTbmGlobalGetOperationsRoot", [&] {
        root = TheScene().operationsRoot;
        return !root.isNull();
    });
}

// The return value says whether the object exists; the output says only whether it is loaded. An
// existing but unloaded object therefore gives true with loaded set to false.
bool apiGlobalDoesObjectExist(const ApiId& id, bool& loaded) {
    return HostCallOn("apiGlobalDoesObjectExist", id, [&](const SceneObject& o) {
        loaded = o.loaded;
        return true;
    });
}

bool apiObjGetPersistenceState(const ApiId& id, bool& persistent) {
    return HostCallOn("apiObjGetPersistenceState", id, [&](const SceneObject& o) {
        persistent = o.persistent;
        return true;
    });
}

// Having no scope is a valid answer here: true, with has set to false. apiObjGetScope answers
// false for the same object, so callers can't treat the two return values alike.
bool apiObjDoesHaveScope(const ApiId& id, bool& has) {
    return HostCallOn("apiObjDoesHaveScope", id, [&](const SceneObject& o) {
        has = !o.scope.isNull();
        return true;
    });
}

bool apiObjGetScope(const ApiId& id, ApiId& scope) {
    return HostCallOn("apiObjGetScope", id, [&](const SceneObject& o) {
        if (o.scope.isNull()) return false;
        scope = o.scope;
        return true;
    });
}

bool apiWmComponentIsSubComponent(const ApiId& id, bool& isSub) {
    return HostCallOn("apiWmComponentIsSubComponent", id, [&](const SceneObject& o) {
        isSub = o.subComponent;
        return true;
    });
}

// The type is only logged; the answer comes from the object's flag whatever type is passed.
bool AppLowestLevelIsBlockUnderComponentScope(const ApiId& id, const ApiObjType& type, bool& isBlock) {
    return HostCallOn(
        "AppLowestLevelIsBlockUnderComponentScope", id,
        [&](const SceneObject& o) {
            isBlock = o.blockUnderScope;
            return true;
        },
        type);
}

bool apiPmObjIsConnected(const ApiId& id, bool& connected) {
    return HostCallOn("apiPmObjIsConnected", id, [&](const SceneObject& o) {
        connected = o.connected;
        return true;
    });
}

bool apitDeviceIsDeviceWithTCPF(const ApiId& id, bool& isDevice) {
    return HostCallOn("apitDeviceIsDeviceWithTCPF", id, [&](const SceneObject& o) {
        isDevice = o.deviceWithTCPF;
        return true;
    });
}

// As in the other flag queries, the return value tells whether the question could be answered, and
// the flag itself comes back in the output. The output is not written when the object doesn't
// exist.
bool apiTbmWeldLocationOperationIsProjected(const ApiId& id, bool& projected) {
    return HostCallOn("apiTbmWeldLocationOperationIsProjected", id, [&](const SceneObject& o) {
        projected = o.projected;
        return true;
    });
}

// The return value is the answer itself. False can therefore mean that the prototype isn't
// assigned, that the operation doesn't exist, or that a test switched the call to fail.
bool apiTbmOperationIsResourcePrototypeAssignedOrSimulated(const ApiId& op, const ApiId& obj) {
    return HostCallOn(
        "apiTbmOperationIsResourcePrototypeAssignedOrSimulated", op,
        [&](const SceneObject& o) { return Contains(o.resourcePrototypes, obj); }, obj);
}

// Asks only the operations above this one. A prototype assigned to the operation itself doesn't
// count here, while one assigned to its parent or grandparent does; the function above covers the
// operation's own list.
bool apiTbmOperationIsResourcePrototypeAssignedToAncestor(const ApiId& op, const ApiId& obj) {
    return HostCallOn(
        "apiTbmOperationIsResourcePrototypeAssignedToAncestor", op,
        [&](const SceneObject&) {
            return AnyAncestor(op, [&](const SceneObject& a) { return Contains(a.resourcePrototypes, obj); });
        },
        obj);
}

bool apiTbmOperationIsPartPrototypeAssignedOrSimulated(const ApiId& op, const ApiId& obj) {
    return HostCallOn(
        "apiTbmOperationIsPartPrototypeAssignedOrSimulated", op,
        [&](const SceneObject& o) { return Contains(o.partPrototypes, obj); }, obj);
}

// The part counterpart of the resource query: the same walk over the ancestors, but over their
// part prototypes.
bool apiTbmOperationIsPartPrototypeAssignedToAncestor(const ApiId& op, const ApiId& obj) {
    return HostCallOn(
        "apiTbmOperationIsPartPrototypeAssignedToAncestor", op,
        [&](const SceneObject&) {
            return AnyAncestor(op, [&](const SceneObject& a) { return Contains(a.partPrototypes, obj); });
        },
        obj);
}

bool apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment(const ApiId& op,
                                                                                    const ApiId& prototype, bool& can) {
    return HostCallOn(
        "apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment", op,
        [&](const SceneObject& o) {
            // Not being in the list is an answer, not a failure: the call returns true and sets
            // can to false.
            can = Contains(o.simulatedPrototypes, prototype);
            return true;
        },
        prototype);
}

bool apiTbmOperationCanCreateChildOperationOfType(const ApiId& target, const ApiObjType& type, bool& can) {
    return HostCallOn(
        "apiTbmOperationCanCreateChildOperationOfType", target,
        [&](const SceneObject& o) {
            // Compares exact type codes. A type derived from a listed one is not accepted unless
            // it is listed too.
            can = std::find(o.childTypes.begin(), o.childTypes.end(), type.value()) != o.childTypes.end();
            return true;
        },
        type);
}

bool apiTbmPartPhysicalAppearanceGetStaticLogicalAppearance(const ApiId& id, ApiId& logical) {
    return HostCallOn("apiTbmPartPhysicalAppearanceGetStaticLogicalAppearance", id, [&](const SceneObject& o) {
        if (o.logicalAppearance.isNull()) return false;
        logical = o.logicalAppearance;
        return true;
    });
}

// Goes from the appearance to its part and answers with the part's planning id and version, not
// with those of the appearance. It fails if the part doesn't exist or has no planning id, which
// the scene marks with 0.
bool apiTbmPartPhysicalAppearanceGetPartId(const ApiId& id, ApiPmExtendedId& partPmId) {
    return HostCallOn("apiTbmPartPhysicalAppearanceGetPartId", id, [&](const SceneObject& o) {
        const SceneObject* part = HostState::the().Existing(o.part);
        if (!part || part->pmId == 0) return false;
        partPmId = ApiPmExtendedId(ApiPmId(part->pmId), part->pmVersion);
        return true;
    });
}

bool apiPmGlobalConvertApiIdToPmId(const ApiId& id, ApiPmId& pmId) {
    return HostCallOn("apiPmGlobalConvertApiIdToPmId", id, [&](const SceneObject& o) {
        // 0 marks an object without a planning id, so it is never handed out as one.
        if (o.pmId == 0) return false;
        pmId = ApiPmId(o.pmId);
        return true;
    });
}

// The way back from apiPmGlobalConvertApiIdToPmId. If several objects carry the same planning id,
// the first in the scene is returned, so a round trip may end at another object.
bool apiPmGlobalConvertPmIdToApiId(const ApiPmId& pmId, ApiId& id) {
    return HostCallOf(
        "apiPmGlobalConvertPmIdToApiId",
        [&] {
            const SceneObject* o = ByPmId(pmId);
            if (!o) return false;
            id = o->id;
            return true;
        },
        pmId);
}

ApiQivToolsIdConverter& ApiQivToolsIdConverter::the() {
    // Created on first use and kept until the DLL goes; the other the() functions in this group
    // work the same way.
    static ApiQivToolsIdConverter converter;
    return converter;
}

// The internal id of a planning id is the same number.
bool ApiQivToolsIdConverter::apiPmIdToApiPmInternalId(const ApiPmId& pmId, ApiPmInternalId& internal, int mode) {
    return HostCallOf(
        "ApiQivToolsIdConverter::apiPmIdToApiPmInternalId",
        [&] {
            // Only ids that an object of the scene carries are converted. The mode is logged but
            // doesn't change the result.
            if (!ByPmId(pmId)) return false;
            internal.value = pmId.value();
            return true;
        },
        pmId, mode);
}

ApiQivToolsFieldsCache& ApiQivToolsFieldsCache::the() {
    static ApiQivToolsFieldsCache cache;
    return cache;
}

bool ApiQivToolsFieldsCache::getCaption(const ApiPmInternalId& internal, std::wstring& caption) {
    return HostCallOf(
        "ApiQivToolsFieldsCache::getCaption",
        [&] {
            // Turns the internal id back into a planning id by using the same number: 4711 from
            // the converter is looked up as planning id 4711.
            const SceneObject* o = ByPmId(ApiPmId(internal.value));
            if (!o || o->caption.empty()) return false;
            caption = o->caption;
            return true;
        },
        internal.value);
}

CQivObjServices& CQivObjServices::the() {
    static CQivObjServices services;
    return services;
}

bool CQivObjServices::getType(const ApiId& id, int& classType) {
    return HostCallOn("CQivObjServices::getType", id, [&](const SceneObject& o) {
        // The class type is optional in the scene. An object without one gives false, which keeps
        // it apart from an object whose class type is 0.
        if (!o.classType) return false;
        classType = *o.classType;
        return true;
    });
}

CNttPpClassTypesWrapper& CNttPpClassTypesWrapper::the() {
    static CNttPpClassTypesWrapper wrapper;
    return wrapper;
}

// Class names have their own table in the scene, separate from the object types that
// apiGlobalSetTypeFromTransientString searches.
bool CNttPpClassTypesWrapper::ClassNameToClassTypeId(const std::string& name, int& classType) {
    return HostCallOf(
        "CNttPpClassTypesWrapper::ClassNameToClassTypeId",
        [&] {
            const auto c = TheScene().classByName(name);
            if (c) classType = *c;
            return c.has_value();
        },
        name);
}

bool CNttPpClassTypesWrapper::IsDerivedFromClass(int classType, int listed) {
    return HostCallOf(
        "CNttPpClassTypesWrapper::IsDerivedFromClass", [&] { return TheScene().classDerives(classType, listed); },
        classType, listed);
}

bool ITApiObj2ApiId(ITApiObj* obj, ApiId& id) {
    // The null test comes first, so IdOf is never called with a null object. The pointer is logged
    // as an address only.
    return HostCallOf(
        "ITApiObj2ApiId", [&] { return obj && TApiObj::IdOf(obj, id); }, static_cast<const void*>(obj));
}

bool ApiId2ITApiObj(const ApiId& id, ITApiObj*& obj) {
    // Make runs only for an existing object, so an unknown id fails before any wrapper is
    // requested.
    return HostCallOn("ApiId2ITApiObj", id, [&](const SceneObject&) { return SUCCEEDED(TApiObj::Make(id, &obj)); });
}

// The leading :: is needed: without it the name would find this member itself, and the call would
// recurse without end. The same holds for the next one.
bool CApiObjIdTranslator::ITApiObj2ApiId(ITApiObj* obj, ApiId& id) { return ::ITApiObj2ApiId(obj, id); }
bool CApiObjIdTranslator::ApiId2ITApiObj(const ApiId& id, ITApiObj*& obj) { return ::ApiId2ITApiObj(id, obj); }

CSlwConvertor& CSlwConvertor::the() {
    static CSlwConvertor convertor;
    return convertor;
}

// Ordinary objects convert to their ITApiObj.
bool CSlwConvertor::convertItem(const ApiId& id, IMORBComparable*& comparable) {
    return HostCallOn("CSlwConvertor::convertItem", id, [&](const SceneObject&) {
        // Make delivers an ITApiObj pointer, which is then converted to its base interface by the
        // assignment. Going through a local also leaves the caller's pointer unchanged on failure.
        ITApiObj* obj = nullptr;
        if (FAILED(TApiObj::Make(id, &obj))) return false;
        comparable = obj;
        return true;
    });
}

bool CTskIdsTranslator::ITskBaseTask2ApiId(ITskBaseTask* task, ApiId& id) {
    return HostCallOf(
        "CTskIdsTranslator::ITskBaseTask2ApiId",
        [&] {
            BSTR text = nullptr;
            if (!task || FAILED(task->GetTaskId(&text))) return false;
            // A null BSTR is a valid empty string in COM, so it is replaced before the conversion.
            // The id is taken from the text as it is; whether the scene has such an object is not
            // checked.
            id = ApiId(fw::ToNarrow(text ? text : L""));
            ::SysFreeString(text);
            return !id.isNull();
        },
        static_cast<const void*>(task));
}

// Adding needs an existing object, and the registry decides whether the observer is accepted.
// Removing and finding go without that check, so an observer can still be taken off after its
// object is gone.
bool apitObjCreateObserver(const ApiId& id, const ApitObjObserverCreationData& data) {
    return HostCallOn(
        "apitObjCreateObserver", id,
        [&](const SceneObject&) { return HostState::the().observers.Add(id, data.observerId, data.observer); },
        data.observerId);
}

// Tells only whether an observer was removed; the pointer is not handed back. A caller that needs
// it must fetch it with apitObjGetObserver first.
bool apitObjRemoveObserver(const ApiId& id, const ApiObjObserverId& observerId) {
    return HostCallOf(
        "apitObjRemoveObserver", [&] { return HostState::the().observers.Remove(id, observerId) != nullptr; }, id,
        observerId);
}

bool apitObjGetObserver(const ApiId& id, const ApiObjObserverId& observerId, ApiBaseObserverAct*& observer) {
    return HostCallOf(
        "apitObjGetObserver",
        [&] {
            ApiBaseObserverAct* found = HostState::the().observers.Find(id, observerId);
            // The caller's pointer is written only when an observer was found.
            if (found) observer = found;
            return found != nullptr;
        },
        id, observerId);
}

// Uses the same registry as apitObjCreateObserver, keyed by object and observer id. An observer
// added here can therefore be found or removed through the other functions too.
bool apiObjCreateSpecificTypesObserver(const ApiId& id, const ApiBaseObserverCreationData& data) {
    return HostCallOn(
        "apiObjCreateSpecificTypesObserver", id,
        [&](const SceneObject&) { return HostState::the().observers.Add(id, data.observerId, data.observer); },
        data.observerId);
}

// Unlike apitObjRemoveObserver, it hands the removed observer back, so the caller can still reach
// it once the registry has dropped it. If none was registered, the answer is false and the
// caller's pointer keeps its value.
bool apiObjRemoveSpecificTypesObserver(const ApiId& id, const ApiObjObserverId& observerId,
                                       ApiBaseObserverAct*& observer) {
    return HostCallOf(
        "apiObjRemoveSpecificTypesObserver",
        [&] {
            ApiBaseObserverAct* removed = HostState::the().observers.Remove(id, observerId);
            if (removed) observer = removed;
            return removed != nullptr;
        },
        id, observerId);
}
