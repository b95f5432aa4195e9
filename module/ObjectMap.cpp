#include "ObjectMap.h"

#include "framework/GuidLiteral.h"
#include "multilist/CZQColumnParams.h"
#include "multilist/CZQColumnParamsCollection.h"
#include "multilist/CZQMultiListDescription.h"

// A built class joins the map by replacing `nullptr` in its row with fw::CreatorFor<CClass>
// (and including the class's header here).

namespace zq {

using fw::Aggregatable;
using fw::Guid;
using fw::NotAggregatable;

constexpr GUID kLibId = Guid("{3F2BAD82-C4FB-11D2-94FF-00104B1615FE}");

namespace {

// Row 29 is also the automatic entry: both take these.
constexpr GUID kNewOpTarValidator = Guid("{D5F69BF7-7F2A-49B3-A167-6563C53E3482}");
constexpr fw::CreatorFn kNewOpTarCreator = nullptr;

// Row order is the order of registration and of class-object look-up.
fw::ObjectMapEntry g_map[] = {
    /*  0 CZQGridVec1D */ {Guid("{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}"), 103, Aggregatable, nullptr},
    /*  1 CZQGridVec3D */ {Guid("{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}"), 106, Aggregatable, nullptr},
    /*  2 CZQNameCombo */ {Guid("{1959D115-D084-11D2-9501-00104B1615FE}"), 112, Aggregatable, nullptr},
    /*  3 CZQNameEdit */ {Guid("{8A9AE88E-D136-11D2-9502-00104B1615FE}"), 114, Aggregatable, nullptr},
    /*  4 CZQPickControler */ {Guid("{C242F403-DD18-11D2-9509-00104B1615FE}"), 116, Aggregatable, nullptr},
    /*  5 CZQFrameCombo */ {Guid("{DB53B25B-A8B9-11D3-A492-00104B17FDD6}"), 118, NotAggregatable, nullptr},
    /*  6 CCoZQWorkingFrame */ {Guid("{84975EB2-AAF4-11D3-A493-00104B17FDD6}"), 120, NotAggregatable, nullptr},
    /*  7 CCoZQSelfFrame */ {Guid("{84975EB5-AAF4-11D3-A493-00104B17FDD6}"), 122, NotAggregatable, nullptr},
    /*  8 CCoZQGeometricCenterFrame */ {Guid("{84975EB7-AAF4-11D3-A493-00104B17FDD6}"), 123, NotAggregatable, nullptr},
    /*  9 CCoZQLocatorFrame */ {Guid("{84975EBC-AAF4-11D3-A493-00104B17FDD6}"), 124, NotAggregatable, nullptr},
    /* 10 CCoZQCreateFrame */ {Guid("{84975EC0-AAF4-11D3-A493-00104B17FDD6}"), 125, NotAggregatable, nullptr},
    /* 11 CZQMirvexValidator */ {Guid("{84503657-FF17-11D3-A40F-00D0B716A910}"), 126, NotAggregatable, nullptr},
    /* 12 CZQNameList */ {Guid("{8450365B-FF17-11D3-A40F-00D0B716A910}"), 128, NotAggregatable, nullptr},
    /* 13 CZQFrameEdit */ {Guid("{10306269-0FB4-11D4-A4B7-00104B17FDD6}"), 131, NotAggregatable, nullptr},
    /* 14 CZQNewMirvexObjValidator */ {Guid("{6DD86C31-3FB6-11D4-A4D6-00104B1614E9}"), 133, NotAggregatable, nullptr},
    /* 15 CCoZQSelfRelativeFrame */ {Guid("{ADE3324C-C8FD-11D4-A521-00104B17FDD6}"), 134, NotAggregatable, nullptr},
    /* 16 CZQColumnParams */ {Guid("{A0D9B3D6-7C43-49D8-8A7F-E7ADC2144CD8}"), 135, NotAggregatable, fw::CreatorFor<CZQColumnParams>},
    /* 17 CZQColumnParamsCollection */ {Guid("{FB4F1124-A12E-406F-B9D4-9B09A4FC6C3A}"), 137, NotAggregatable, fw::CreatorFor<CZQColumnParamsCollection>},
    /* 18 CZQMultiListDescription */ {Guid("{29168635-2F65-4F6D-B4E3-75AC7AE95CB9}"), 138, NotAggregatable, fw::CreatorFor<CZQMultiListDescription>},
    /* 19 CZQMultiList */ {Guid("{22FF78E1-42A3-429C-89B8-F482DC36FE38}"), 146, NotAggregatable, nullptr},
    /* 20 CZQAlwaysValidator */ {Guid("{514006D4-AA4A-405A-A85F-C0E5E3BA0625}"), 148, Aggregatable, nullptr},
    /* 21 CZQWeldLocationTaskValidator */ {Guid("{1AB2EB47-F1EB-4943-974F-69B6D7196158}"), 149, NotAggregatable, nullptr},
    /* 22 CZQLocationOperationValidator */ {Guid("{922F28AB-B737-4290-A394-BB19380CE74D}"), 150, NotAggregatable, nullptr},
    /* 23 CZQGunValidator */ {Guid("{08CCD741-F313-4BE6-8701-BEFBC5F2A598}"), 151, NotAggregatable, nullptr},
    /* 24 CZQObjectTypeValidator */ {Guid("{0CE73C4C-AFC6-487F-A7B2-C8718EC49233}"), 154, Aggregatable, nullptr},
    /* 25 CZQQivObjectTypeValidator */ {Guid("{FC2C5690-AEEC-4C37-8EB7-DCFEBFE525E9}"), 155, Aggregatable, nullptr},
    /* 26 CZQUnloadedObjectTypeValidator */ {Guid("{B4409B99-61CC-407D-9CCE-C8D229EB43C9}"), 161, Aggregatable, nullptr},
    /* 27 CZQConnectedObjectTypeValidator */ {Guid("{F42C6213-C8A7-4075-837C-F3956BD6B2D8}"), 156, Aggregatable, nullptr},
    /* 28 CCoZQOperationRelationValidator */ {Guid("{9A0CDD64-BDFF-42E8-A3B1-3FFEDFBB8058}"), 158, Aggregatable, nullptr},
    /* 29 CZQNewOpTarValidator */ {kNewOpTarValidator, 160, NotAggregatable, kNewOpTarCreator},
    /* 30 CZQOpNameCombo */ {Guid("{9360A7EC-0EDE-432E-BDB2-5BC2D5E92ACF}"), 248, Aggregatable, nullptr},
    /* 31 CZQSimulatedObjectForNewOperationValidator */
    {Guid("{7AB13DCB-414D-4928-ABA8-BA8E7C3073C2}"), 253, NotAggregatable, nullptr},
};
static_assert(std::size(g_map) == 32);

// Row 29 once more: same CLSID, creator and script.
fw::ObjectMapEntry g_auto[] = {
    {kNewOpTarValidator, 160, NotAggregatable, kNewOpTarCreator},
};

fw::ComModule g_module;

}  // namespace

std::span<fw::ObjectMapEntry> ObjectMap() noexcept { return g_map; }
std::span<fw::ObjectMapEntry> AutoObjectEntries() noexcept { return g_auto; }
fw::ComModule& ComServer() noexcept { return g_module; }

}  // namespace zq
