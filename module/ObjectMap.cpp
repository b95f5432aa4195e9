/*
 * Builds the tables from which the COM server registers its classes and makes their objects. A row
 * of g_map joins a CLSID to the number of its registration script, the aggregation rule and the
 * function that creates an instance. CZQControlsApp::InitInstance passes both tables and the type
 * library's id to the module's Init, and the DLL exports then work through that module. The tables
 * are not const and last as long as the DLL, because the module works on the entries themselves
 * and not on copies.
 */
#include "ObjectMap.h"

#include "ZQControls.h"

#include "frames/CCoZQCreateFrame.h"
#include "frames/CCoZQGeometricCenterFrame.h"
#include "frames/CCoZQLocatorFrame.h"
#include "frames/CCoZQSelfFrame.h"
#include "frames/CCoZQSelfRelativeFrame.h"
#include "frames/CCoZQWorkingFrame.h"
#include "multilist/CZQColumnParams.h"
#include "multilist/CZQColumnParamsCollection.h"
#include "multilist/CZQMultiList.h"
#include "multilist/CZQMultiListDescription.h"
#include "naming/CZQNameCombo.h"
#include "naming/CZQNameEdit.h"
#include "naming/CZQNameList.h"
#include "naming/CZQOpNameCombo.h"
#include "naming/CZQPickControler.h"
#include "validators/CZQMirvexValidator.h"
#include "validators/CZQNewMirvexObjValidator.h"
#include "validators/CZQAlwaysValidator.h"
#include "validators/CZQWeldLocationTaskValidator.h"
#include "validators/CZQLocationOperationValidator.h"
#include "validators/CZQGunValidator.h"
#include "vectors/CZQGridVec1D.h"
#include "vectors/CZQGridVec3D.h"
#include "validators/CCoZQOperationRelationValidator.h"
#include "validators/CZQConnectedObjectTypeValidator.h"
#include "validators/CZQNewOpTarValidator.h"
#include "validators/CZQObjectTypeValidator.h"
#include "validators/CZQQivObjectTypeValidator.h"
#include "validators/CZQSimulatedObjectForNewOperationValidator.h"
#include "validators/CZQUnloadedObjectTypeValidator.h"

// A built class joins the map by replacing `nullptr` in its row with fw::CreatorFor<CClass>
// (and including the class's header here). The CLSIDs are the type library's.

namespace zq {

using fw::Aggregatable;
using fw::NotAggregatable;

namespace {

// Row 29 is also the automatic entry: both take this creator.
constexpr fw::CreatorFn kNewOpTarCreator = fw::CreatorFor<CZQNewOpTarValidator>;

// Row order is the order of registration and of class-object look-up.
fw::ObjectMapEntry g_map[] = {
    /*  0 CZQGridVec1D */ {CLSID_ZQGridVec1D, 103, Aggregatable, fw::CreatorFor<CZQGridVec1D>},
    /*  1 CZQGridVec3D */ {CLSID_ZQGridVec3D, 106, Aggregatable, fw::CreatorFor<CZQGridVec3D>},
    /*  2 CZQNameCombo */ {CLSID_ZQNameCombo, 112, Aggregatable, fw::CreatorFor<CZQNameCombo>},
    /*  3 CZQNameEdit */ {CLSID_ZQNameEdit, 114, Aggregatable, fw::CreatorFor<CZQNameEdit>},
    /*  4 CZQPickControler */ {CLSID_ZQPickControler, 116, Aggregatable, fw::CreatorFor<CZQPickControler>},
    /*  5 CZQFrameCombo */ {CLSID_ZQFrameCombo, 118, NotAggregatable, nullptr},
    /*  6 CCoZQWorkingFrame */ {CLSID_CoZQWorkingFrame, 120, NotAggregatable, fw::CreatorFor<CCoZQWorkingFrame>},
    /*  7 CCoZQSelfFrame */ {CLSID_CoZQSelfFrame, 122, NotAggregatable, fw::CreatorFor<CCoZQSelfFrame>},
    /*  8 CCoZQGeometricCenterFrame */
    {CLSID_CoZQGeometricCenterFrame, 123, NotAggregatable, fw::CreatorFor<CCoZQGeometricCenterFrame>},
    /*  9 CCoZQLocatorFrame */ {CLSID_CoZQLocatorFrame, 124, NotAggregatable, fw::CreatorFor<CCoZQLocatorFrame>},
    /* 10 CCoZQCreateFrame */ {CLSID_CoZQCreateFrame, 125, NotAggregatable, fw::CreatorFor<CCoZQCreateFrame>},
    /* 11 CZQMirvexValidator */ {CLSID_ZQMirvexValidator, 126, NotAggregatable, fw::CreatorFor<CZQMirvexValidator>},
    /* 12 CZQNameList */ {CLSID_ZQNameList, 128, NotAggregatable, fw::CreatorFor<CZQNameList>},
    /* 13 CZQFrameEdit */ {CLSID_ZQFrameEdit, 131, NotAggregatable, nullptr},
    /* 14 CZQNewMirvexObjValidator */
    {CLSID_ZQNewMirvexObjValidator, 133, NotAggregatable, fw::CreatorFor<CZQNewMirvexObjValidator>},
    /* 15 CCoZQSelfRelativeFrame */
    {CLSID_CoZQSelfRelativeFrame, 134, NotAggregatable, fw::CreatorFor<CCoZQSelfRelativeFrame>},
    /* 16 CZQColumnParams */ {CLSID_ZQColumnParams, 135, NotAggregatable, fw::CreatorFor<CZQColumnParams>},
    /* 17 CZQColumnParamsCollection */
    {CLSID_ZQColumnParamsCollection, 137, NotAggregatable, fw::CreatorFor<CZQColumnParamsCollection>},
    /* 18 CZQMultiListDescription */
    {CLSID_ZQMultiListDescription, 138, NotAggregatable, fw::CreatorFor<CZQMultiListDescription>},
    /* 19 CZQMultiList */ {CLSID_ZQMultiList, 146, NotAggregatable, fw::CreatorFor<CZQMultiList>},
    /* 20 CZQAlwaysValidator */ {CLSID_ZQAlwaysValidator, 148, Aggregatable, fw::CreatorFor<CZQAlwaysValidator>},
    /* 21 CZQWeldLocationTaskValidator */
    {CLSID_ZQWeldLocationTaskValidator, 149, NotAggregatable, fw::CreatorFor<CZQWeldLocationTaskValidator>},
    /* 22 CZQLocationOperationValidator */
    {CLSID_ZQLocationOperationValidator, 150, NotAggregatable, fw::CreatorFor<CZQLocationOperationValidator>},
    /* 23 CZQGunValidator */ {CLSID_ZQGunValidator, 151, NotAggregatable, fw::CreatorFor<CZQGunValidator>},
    /* 24 CZQObjectTypeValidator */
    {CLSID_ZQObjectTypeValidator, 154, Aggregatable, fw::CreatorFor<CZQObjectTypeValidator>},
    /* 25 CZQQivObjectTypeValidator */
    {CLSID_ZQQivObjectTypeValidator, 155, Aggregatable, fw::CreatorFor<CZQQivObjectTypeValidator>},
    /* 26 CZQUnloadedObjectTypeValidator */
    {CLSID_ZQUnloadedObjectTypeValidator, 161, Aggregatable, fw::CreatorFor<CZQUnloadedObjectTypeValidator>},
    /* 27 CZQConnectedObjectTypeValidator */
    {CLSID_ZQConnectedObjectTypeValidator, 156, Aggregatable, fw::CreatorFor<CZQConnectedObjectTypeValidator>},
    /* 28 CCoZQOperationRelationValidator */
    {CLSID_CoZQOperationRelationValidator, 158, Aggregatable, fw::CreatorFor<CCoZQOperationRelationValidator>},
    /* 29 CZQNewOpTarValidator */ {CLSID_ZQNewOpTarValidator, 160, NotAggregatable, kNewOpTarCreator},
    /* 30 CZQOpNameCombo */ {CLSID_ZQOpNameCombo, 248, Aggregatable, fw::CreatorFor<CZQOpNameCombo>},
    /* 31 CZQSimulatedObjectForNewOperationValidator */
    {CLSID_ZQSimulatedObjectForNewOperationValidator, 253, NotAggregatable,
     fw::CreatorFor<CZQSimulatedObjectForNewOperationValidator>},
};
// The row numbers in the comments rely on this count. A row added at the end becomes number 32,
// and the figure here then has to become 33. The check runs at compile time, so a row dropped or
// doubled by mistake stops the build; two rows that changed places do not. Rows 5 and 13 count as
// well, although their creator is null.
static_assert(std::size(g_map) == 32);

// Row 29 once more: same CLSID, creator and script.
fw::ObjectMapEntry g_auto[] = {
    {CLSID_ZQNewOpTarValidator, 160, NotAggregatable, kNewOpTarCreator},
};

// The module has no tables until InitInstance calls Init, and ExitInstance ends its work with
// Term. The unnamed namespace hides it from other sources, which reach it through ComServer().
fw::ComModule g_module;

}  // namespace

// A view of g_map and not a copy: what the module writes into an entry stays in the table for the
// next look-up. The span takes its length, 32, from the array.
std::span<fw::ObjectMapEntry> ObjectMap() noexcept { return g_map; }
// One entry for a class that g_map already lists as row 29. It is an element of its own, so the
// two do not share a factory. A change of the CLSID, the script number or the aggregation rule has
// to be made in both places; the creator is common to them through kNewOpTarCreator.
std::span<fw::ObjectMapEntry> AutoObjectEntries() noexcept { return g_auto; }
// Gives the same object at each call, so the exports for unloading, class objects and registration
// act on the very module that InitInstance set up.
fw::ComModule& ComServer() noexcept { return g_module; }

}  // namespace zq
