#pragma once
// The host's object model: ids, types, names, look-ups, states, planning ids,
// object references and observers. Every function answers a success flag;
// out arguments are written only on success.
#include <windows.h>
#include <ole2.h>
#include <string>
#include <vector>
#include "ApiId.h"
#include "ApiName.h"
#include "ApiObjType.h"
#include "ApiObjTypeFilter.h"
#include "ApiObserver.h"
#include "ApiPmId.h"
#include "HostExport.h"
#include "host.h"

// Types
HOST_API bool apiObjGetType(const ApiId& id, ApiObjType& type);
HOST_API bool apiGlobalSetTypeFromTransientString(const std::string& name, ApiObjType& type);
HOST_API bool apiGlobalGetTypeAsTransientString(const ApiObjType& type, std::string& name);

// Names: one display name per object behind the three display-name functions.
HOST_API bool apitObjGetDisplayName(const ApiId& id, ApiName& name);
HOST_API bool apiObjGetDisplayName(const ApiId& id, std::string& name);
HOST_API bool apiWmObjGetDisplayName(const ApiId& id, std::string& name);
HOST_API bool apiPmNodeGetName(const ApiPmId& pmId, std::wstring& name);

class HOST_API REPrivateName {
public:
    // The existing object whose private name is `name`.
    static bool setForExistObj(const std::string& name, ApiId& id);
    // True when no object of the collection `parent` has the private name `name`.
    static bool setForNewObjUnderCollection(const ApiId& parent, const std::string& name);
};

// Look-up
HOST_API bool apiGlobalGetCurrentRootDatabase(ApiId& root);
HOST_API bool apiDatabaseGetObjectsByDisplayName(const ApiId& root, const std::wstring& name, std::vector<ApiId>& ids);
HOST_API bool apiWmGlobalGetCurrentCell(ApiId& cell);
HOST_API bool apiWmGetObjectsByDisplayName(const ApiId& cell, const std::string& name, std::vector<ApiId>& ids);
HOST_API bool apitCellGetModelingScope(const ApiId& cell, ApiId& scope);
HOST_API bool apiTbmGlobalGetOperationsRoot(ApiId& root);

// States
HOST_API bool apiGlobalDoesObjectExist(const ApiId& id, bool& loaded);
HOST_API bool apiObjGetPersistenceState(const ApiId& id, bool& persistent);
HOST_API bool apiObjDoesHaveScope(const ApiId& id, bool& has);
HOST_API bool apiObjGetScope(const ApiId& id, ApiId& scope);
HOST_API bool apiWmComponentIsSubComponent(const ApiId& id, bool& isSub);
HOST_API bool AppLowestLevelIsBlockUnderComponentScope(const ApiId& id, const ApiObjType& type, bool& isBlock);
HOST_API bool apiPmObjIsConnected(const ApiId& id, bool& connected);
HOST_API bool apitDeviceIsDeviceWithTCPF(const ApiId& id, bool& isDevice);
HOST_API bool apiTbmWeldLocationOperationIsProjected(const ApiId& id, bool& projected);

// Prototype assignment of operations (answers, not success flags).
HOST_API bool apiTbmOperationIsResourcePrototypeAssignedOrSimulated(const ApiId& op, const ApiId& obj);
HOST_API bool apiTbmOperationIsResourcePrototypeAssignedToAncestor(const ApiId& op, const ApiId& obj);
HOST_API bool apiTbmOperationIsPartPrototypeAssignedOrSimulated(const ApiId& op, const ApiId& obj);
HOST_API bool apiTbmOperationIsPartPrototypeAssignedToAncestor(const ApiId& op, const ApiId& obj);
HOST_API bool apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment(const ApiId& op,
                                                                                             const ApiId& prototype,
                                                                                             bool& can);
HOST_API bool apiTbmOperationCanCreateChildOperationOfType(const ApiId& target, const ApiObjType& type, bool& can);

// Part appearances
HOST_API bool apiTbmPartPhysicalAppearanceGetStaticLogicalAppearance(const ApiId& id, ApiId& logical);
HOST_API bool apiTbmPartPhysicalAppearanceGetPartId(const ApiId& id, ApiPmExtendedId& partPmId);

// Planning ids and captions
HOST_API bool apiPmGlobalConvertApiIdToPmId(const ApiId& id, ApiPmId& pmId);
HOST_API bool apiPmGlobalConvertPmIdToApiId(const ApiPmId& pmId, ApiId& id);

class HOST_API ApiQivToolsIdConverter {
public:
    static ApiQivToolsIdConverter& the();
    bool apiPmIdToApiPmInternalId(const ApiPmId& pmId, ApiPmInternalId& internal, int mode);
};

class HOST_API ApiQivToolsFieldsCache {
public:
    static ApiQivToolsFieldsCache& the();
    bool getCaption(const ApiPmInternalId& internal, std::wstring& caption);
};

// Class types
class HOST_API CQivObjServices {
public:
    static CQivObjServices& the();
    bool getType(const ApiId& id, int& classType);
};

class HOST_API CNttPpClassTypesWrapper {
public:
    static CNttPpClassTypesWrapper& the();
    bool ClassNameToClassTypeId(const std::string& name, int& classType);
    // True when classType is `listed` or derives from it.
    bool IsDerivedFromClass(int classType, int listed);
};

// Object references. Out interface pointers are AddRef'd; the caller releases them.
HOST_API bool ITApiObj2ApiId(ITApiObj* obj, ApiId& id);
HOST_API bool ApiId2ITApiObj(const ApiId& id, ITApiObj*& obj);

class HOST_API CApiObjIdTranslator {
public:
    static bool ITApiObj2ApiId(ITApiObj* obj, ApiId& id);
    static bool ApiId2ITApiObj(const ApiId& id, ITApiObj*& obj);
};

class HOST_API CSlwConvertor {
public:
    static CSlwConvertor& the();
    bool convertItem(const ApiId& id, IMORBComparable*& comparable);
};

class HOST_API CTskIdsTranslator {
public:
    static bool ITskBaseTask2ApiId(ITskBaseTask* task, ApiId& id);
};

// Observers. apitObj* register object observers; apiObj*SpecificTypes* register on the
// global frame for its location. Both live in one registry keyed by (object, observer id),
// and apitObjGetObserver finds either family, handing back the base pointer.
HOST_API bool apitObjCreateObserver(const ApiId& id, const ApitObjObserverCreationData& data);
HOST_API bool apitObjRemoveObserver(const ApiId& id, const ApiObjObserverId& observerId);
HOST_API bool apitObjGetObserver(const ApiId& id, const ApiObjObserverId& observerId, ApiBaseObserverAct*& observer);
HOST_API bool apiObjCreateSpecificTypesObserver(const ApiId& id, const ApiBaseObserverCreationData& data);
HOST_API bool apiObjRemoveSpecificTypesObserver(const ApiId& id, const ApiObjObserverId& observerId,
                                                ApiBaseObserverAct*& observer);
