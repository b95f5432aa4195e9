// The fixture composite control inside a real container (atl.dll's AtlAxWin under Wine):
// creation by CLSID, in-place activation, the child dialog's layout, resizing, focus rules,
// events, class info, extent persistence and teardown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AxHost.h"
#include "AxTest.h"
#include "AxTestRes.h"
#include "CAxFixture.h"
#include "CAxOuter.h"
#include "framework/ClassFactory.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "gridkit/GXKit.h"
#include "support/Counted.h"
#include "support/RecordingSink.h"
#include "support/StaticObject.h"
#include "support/TestContainer.h"

namespace {

using fw::ComPtr;
using ::testing::ElementsAre;
using zqtest::DrawnColour;

// Must be the text form of CLSID_AxFixture: AxHost creates the control from this string, and it
// has to reach the class object that OleEnvironment registers under that id.
constexpr wchar_t kFixtureClsid[] = L"{6B0F3C41-2E57-4A0B-9D6E-3A51C2F7E104}";

// OLE for the whole run, and the fixture's class object registered in the process.
class OleEnvironment : public ::testing::Environment {
public:
    // COM has to be up before the factories are registered. A failed ASSERT leaves SetUp at once,
    // so later steps can count on the earlier ones.
    void SetUp() override {
        ASSERT_EQ(::OleInitialize(nullptr), S_OK);
        ASSERT_TRUE(GXInit());  // the fixture's dialog holds a grid window
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(fw::ClassFactory::Create(fw::CreatorFor<CAxFixture>, false, factory.put()), S_OK);
        // Registering in the process lets CoCreateInstance find the factory without a registry
        // entry; multiple use lets one factory serve repeated creations.
        ASSERT_EQ(::CoRegisterClassObject(CLSID_AxFixture, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                          &m_cookies[0]),
                  S_OK);
        ComPtr<IClassFactory> outer;
        ASSERT_EQ(fw::ClassFactory::Create(fw::CreatorFor<CAxOuter>, false, outer.put()), S_OK);
        ASSERT_EQ(::CoRegisterClassObject(CLSID_AxOuter, outer.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                          &m_cookies[1]),
                  S_OK);
    }
    void TearDown() override {
        // The class objects go before OLE shuts down, because revoking them needs COM still
        // running.
        for (DWORD cookie : m_cookies) ::CoRevokeClassObject(cookie);
        ::OleUninitialize();
    }

private:
    DWORD m_cookies[2] = {};
};
// Runs at static initialisation, before the tests start. GoogleTest takes ownership of the
// environment; the variable exists just to make the call happen.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

// Gives null when the control has no IOleWindow or GetWindow sets no handle, so the tests use it
// to ask whether the control is in-place active.
HWND DialogOf(IUnknown* control) {
    ComPtr<IOleWindow> window;
    HWND hwnd = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.put()))))
        window->GetWindow(&hwnd);
    return hwnd;
}

// The window rectangle comes in screen coordinates; mapping the RECT as two points moves both
// corners into the dialog's client coordinates.
RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Scales the four fields independently, so callers may pass a width and height in the right and
// bottom fields. Rounding makes the difference: with a base unit 13 pixels high, y = 4 and height
// 14 give 7 and 23, a sum of 30, while mapping the edge 18 would give 29.
RECT DialogUnits(HWND dialog, RECT r) {
    ::MapDialogRect(dialog, &r);
    return r;
}

// An inch is 2540 himetric units. At 96 pixels an inch, 180 pixels are 4762.5 units, which MulDiv
// rounds to 4763; plain integer division would give 4762.
SIZEL HimetricOf(SIZE pixels) {
    const HDC screen = ::GetDC(nullptr);
    const SIZEL s{::MulDiv(pixels.cx, 2540, ::GetDeviceCaps(screen, LOGPIXELSX)),
                  ::MulDiv(pixels.cy, 2540, ::GetDeviceCaps(screen, LOGPIXELSY))};
    ::ReleaseDC(nullptr, screen);
    return s;
}

class CompositeControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log and the flag are static and outlive a test, so what one test leaves would show
        // up in the next.
        CAxFixture::Log().clear();
        CAxFixture::OwnFocusWork() = false;
    }
    // Runs after the test body's locals are gone, so a count above 0 means that something still
    // holds a reference.
    void TearDown() override { EXPECT_EQ(CAxFixture::LiveCount(), 0) << "a fixture outlived its test"; }
};

TEST_F(CompositeControlTest, AtlAxWinInPlaceActivatesTheDialogWithItsLayout) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    ASSERT_TRUE(host.control);
    const HWND dialog = DialogOf(host.control.get());
    // A handle here shows that creation in the container was enough to activate the control: the
    // test itself calls no verb.
    ASSERT_TRUE(dialog) << "not in-place active";
    EXPECT_TRUE(::IsChild(host.axWindow, dialog));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_THAT(CAxFixture::Log(), ::testing::Contains("init"));

    // The items stand where the dialog resource puts them.
    // Positions and sizes are mapped apart, as the dialog manager does.
    const RECT button = ChildRect(dialog, IDC_AXFIXTURE_BUTTON);
    const RECT buttonPlace = DialogUnits(dialog, {4, 22, 40, 14});
    EXPECT_EQ(button.left, buttonPlace.left);
    EXPECT_EQ(button.top, buttonPlace.top);
    EXPECT_EQ(button.right - button.left, buttonPlace.right);
    EXPECT_EQ(button.bottom - button.top, buttonPlace.bottom);
    const RECT edit = ChildRect(dialog, IDC_AXFIXTURE_EDIT);
    const RECT editPlace = DialogUnits(dialog, {4, 4, 112, 14});
    EXPECT_EQ(edit.left, editPlace.left);
    EXPECT_EQ(edit.top, editPlace.top);
    // The edit's width is left out: OnSize fits it to the client width, so it need not match the
    // resource.
    EXPECT_EQ(edit.bottom - edit.top, editPlace.bottom);
    const HWND grid = ::GetDlgItem(dialog, IDC_AXFIXTURE_GRID);
    char gridClass[16] = {};
    ::GetClassNameA(grid, gridClass, sizeof gridClass);
    // The class name shows that the dialog got a real grid window and not just an item with the
    // right id.
    EXPECT_STREQ(gridClass, "GXWND");
    const RECT gridRect = ChildRect(dialog, IDC_AXFIXTURE_GRID);
    const RECT gridPlace = DialogUnits(dialog, {4, 40, 112, 20});
    EXPECT_EQ(gridRect.left, gridPlace.left);
    EXPECT_EQ(gridRect.top, gridPlace.top);
    EXPECT_EQ(gridRect.right - gridRect.left, gridPlace.right);
    EXPECT_EQ(gridRect.bottom - gridRect.top, gridPlace.bottom);

    // The dialog fills the container's window.
    RECT hostClient{}, dialogClient{};
    ::GetClientRect(host.axWindow, &hostClient);
    ::GetClientRect(dialog, &dialogClient);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    EXPECT_EQ(dialogClient.right, hostClient.right);
    EXPECT_EQ(dialogClient.bottom, hostClient.bottom);
}

TEST_F(CompositeControlTest, ResizingTheHostWindowResizesTheDialog) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    const HWND dialog = DialogOf(host.control.get());
    ASSERT_TRUE(dialog);
    // One size is larger and one smaller than AxHost's initial 300 x 120, so growing and shrinking
    // are both covered. The AtlAxWin child has no border style, so its client size equals the size
    // set here.
    for (const SIZE size : {SIZE{360, 150}, SIZE{200, 60}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        ::SetWindowPos(host.axWindow, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        RECT client{};
        ::GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.cx);
        EXPECT_EQ(client.bottom, size.cy);
        // The fixture's own WM_SIZE entry ran: its edit keeps its margins.
        const RECT edit = ChildRect(dialog, IDC_AXFIXTURE_EDIT);
        EXPECT_EQ(edit.right, size.cx - edit.left);
    }
}

TEST_F(CompositeControlTest, CloseAndReleaseLeaveNoWindowAndNoObject) {
    HWND dialog = nullptr;
    {
        // The inner scope ends the host and the local references, so the checks after it see the
        // final state.
        AxHost host(kFixtureClsid);
        ASSERT_EQ(host.created, S_OK);
        dialog = DialogOf(host.control.get());
        ASSERT_TRUE(dialog);
        ComPtr<IOleObject> object;
        ASSERT_EQ(host.control.query(object), S_OK);
        // Close destroys the window but not the object: the host and the local pointers still hold
        // references, hence the live count of 1 below.
        EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
        EXPECT_FALSE(::IsWindow(dialog));
        EXPECT_EQ(DialogOf(host.control.get()), nullptr);
        EXPECT_EQ(CAxFixture::LiveCount(), 1);
    }
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(CAxFixture::LiveCount(), 0);
}

TEST_F(CompositeControlTest, DestroyingTheContainerTearsTheControlDown) {
    HWND dialog = nullptr;
    {
        AxHost host(kFixtureClsid);
        ASSERT_EQ(host.created, S_OK);
        dialog = DialogOf(host.control.get());
        // Dropping both pointers first leaves the container window as the one holder of the
        // control; ~AxHost then destroys that window, which has to release it.
        host.control.reset();
        host.container.reset();
    }
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(CAxFixture::LiveCount(), 0);
}

TEST_F(CompositeControlTest, ExtentIsTheDialogSizeAndPersistsAsTwelveBytes) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    const HWND dialog = DialogOf(host.control.get());
    ASSERT_TRUE(dialog);
    // The resource's size of 120 x 64 dialog units becomes pixels here and himetric below, the
    // unit GetExtent answers in.
    const RECT size = DialogUnits(dialog, {0, 0, 120, 64});
    const SIZEL expected = HimetricOf({size.right, size.bottom});

    ComPtr<IOleObject> object;
    ASSERT_EQ(host.control.query(object), S_OK);
    SIZEL extent{};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // The container may have set the extent from its window; a fresh object has the dialog's.
    ComPtr<IOleObject> fresh;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                 reinterpret_cast<void**>(fresh.put())),
              S_OK);
    ASSERT_EQ(fresh->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, expected.cx);
    EXPECT_EQ(extent.cy, expected.cy);

    SIZEL wanted{5000, 1200};
    ASSERT_EQ(fresh->SetExtent(DVASPECT_CONTENT, &wanted), S_OK);
    ComPtr<IPersistStreamInit> persist;
    ASSERT_EQ(fresh.query(persist), S_OK);
    // S_OK means changed and S_FALSE unchanged. Both count as success codes, so SUCCEEDED could
    // not tell them apart.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ComPtr<IStream> stream;
    // TRUE frees the memory block together with the last stream reference.
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 12u);
    DWORD words[3] = {};
    LARGE_INTEGER zero{};
    // Save leaves the position at the end of the data, so reading needs a rewind. The read moves
    // it again, hence the second rewind before Load.
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Read(words, sizeof words, nullptr), S_OK);
    // Pins the stored format: three DWORDs, 0x0E00 first, then width and height. If this check has
    // to change, data saved earlier may no longer load.
    EXPECT_THAT(words, ElementsAre(0x0E00u, 5000u, 1200u));

    // Loaded into a control hosted in the container, the extent comes back.
    ComPtr<IPersistStreamInit> other;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStreamInit,
                                 reinterpret_cast<void**>(other.put())),
              S_OK);
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(other->Load(stream.get()), S_OK);
    ComPtr<IOleObject> otherObject;
    ASSERT_EQ(other.query(otherObject), S_OK);
    ASSERT_EQ(otherObject->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 5000);
    EXPECT_EQ(extent.cy, 1200);
}

TEST_F(CompositeControlTest, FocusGoesToTheFirstOrRememberedChildAndEndsThere) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    const HWND dialog = DialogOf(host.control.get());
    ASSERT_TRUE(dialog);
    const HWND edit = ::GetDlgItem(dialog, IDC_AXFIXTURE_EDIT);
    const HWND button = ::GetDlgItem(dialog, IDC_AXFIXTURE_BUTTON);

    // Activation has already logged entries. Moving the focus to the frame first makes SetFocus on
    // the dialog a real change, which sends WM_SETFOCUS.
    CAxFixture::Log().clear();
    ::SetFocus(host.frame.get());
    ::SetFocus(dialog);
    EXPECT_EQ(::GetFocus(), edit);
    // The base ended WM_SETFOCUS; WM_KILLFOCUS (the dialog handing the focus on) went past it.
    EXPECT_THAT(CAxFixture::Log(), ElementsAre("killfocus"));

    // UI deactivation remembers the child that had the focus.
    ComPtr<IOleObject> object;
    ASSERT_EQ(host.control.query(object), S_OK);
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(site.put()), S_OK);
    RECT where{};
    ::GetClientRect(host.axWindow, &where);
    // UIDeactivate has a state to end only when the control is UI active, so the verb comes first.
    ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.get(), 0, host.axWindow, &where), S_OK);
    ::SetFocus(button);
    ComPtr<IOleInPlaceObject> inPlace;
    ASSERT_EQ(host.control.query(inPlace), S_OK);
    // Must run while the button still has the focus, since that is the child to be remembered.
    ASSERT_EQ(inPlace->UIDeactivate(), S_OK);
    ::SetFocus(host.frame.get());
    ::SetFocus(dialog);
    EXPECT_EQ(::GetFocus(), button);

    // A control's own entry before the base does its own focus work instead.
    CAxFixture::OwnFocusWork() = true;
    CAxFixture::Log().clear();
    ::SetFocus(host.frame.get());
    ::SetFocus(dialog);
    // The remembered child is the button too, so this check alone could not tell the base's work
    // from the fixture's own; the log below does.
    EXPECT_EQ(::GetFocus(), button);
    EXPECT_THAT(CAxFixture::Log(), ElementsAre("own-setfocus", "killfocus"));
}

// The fixture's events, recorded by a sink on the stack that counts its references.
constexpr zqtest::EventName kFixtureEvents[] = {{1, "Tick"}};
using EventSink = zqtest::Counted<zqtest::RecordingSink>;
using Log = std::vector<std::string>;

TEST_F(CompositeControlTest, ConnectionPointsClassInfoAndEvents) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    ComPtr<IConnectionPointContainer> cpc;
    ASSERT_EQ(host.control.query(cpc), S_OK);
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(cpc->EnumConnectionPoints(points.put()), S_OK);
    std::vector<IID> order;
    for (;;) {
        ComPtr<IConnectionPoint> point;
        // Next answers S_FALSE at the end. The pointer is declared inside the loop, so each
        // reference is released before the next one is fetched.
        if (points->Next(1, point.put(), nullptr) != S_OK) break;
        IID iid{};
        ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
        order.push_back(iid);
    }
    // ElementsAre checks order and number, so an added or moved connection point fails here.
    EXPECT_THAT(order, ElementsAre(IID_IPropertyNotifySink, DIID__IAxFixtureEvents));

    ComPtr<IProvideClassInfo2> classInfo;
    ASSERT_EQ(host.control.query(classInfo), S_OK);
    GUID source{};
    ASSERT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, DIID__IAxFixtureEvents);
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(classInfo->GetClassInfo(coclass.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    EXPECT_EQ(attr->guid, CLSID_AxFixture);
    // The attributes belong to the type info and go back through it while coclass is still held.
    coclass->ReleaseTypeAttr(attr);

    EventSink sink(DIID__IAxFixtureEvents, kFixtureEvents);
    ComPtr<IConnectionPoint> events;
    ASSERT_EQ(cpc->FindConnectionPoint(DIID__IAxFixtureEvents, events.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(events->Advise(static_cast<IDispatch*>(&sink), &cookie), S_OK);
    ComPtr<IAxFixture> fixture;
    ASSERT_EQ(host.control.query(fixture), S_OK);
    ASSERT_EQ(fixture->FireTick(7), S_OK);
    // The sink lies on the stack and, being declared after host, goes before it. The connection
    // must therefore end here, or the control would keep a dead pointer.
    EXPECT_EQ(events->Unadvise(cookie), S_OK);
    ASSERT_EQ(fixture->FireTick(8), S_OK);
    // Tick(8) was fired after Unadvise, so it must be absent.
    EXPECT_EQ(sink.Log(), Log{"Tick(7)"});
    // Zero means that the references taken on the sink have been given back.
    EXPECT_EQ(sink.refs, 0);
}

TEST_F(CompositeControlTest, InterfaceSetAnswersOneIdentity) {
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(unknown.put())),
              S_OK);
    // Base interfaces are listed beside the derived ones because QueryInterface compares ids and
    // knows nothing of C++ inheritance: IViewObject needs its own answer even when IViewObjectEx
    // has one.
    const IID* iids[] = {&IID_IViewObjectEx,
                         &IID_IViewObject2,
                         &IID_IViewObject,
                         &IID_IOleInPlaceObjectWindowless,
                         &IID_IOleInPlaceObject,
                         &IID_IOleWindow,
                         &IID_IOleInPlaceActiveObject,
                         &IID_IOleControl,
                         &IID_IOleObject,
                         &IID_IPersistStreamInit,
                         &IID_IPersist,
                         &IID_IConnectionPointContainer,
                         &IID_ISpecifyPropertyPages,
                         &IID_IQuickActivate,
                         &IID_IPersistStorage,
                         &IID_IDataObject,
                         &IID_IProvideClassInfo,
                         &IID_IProvideClassInfo2,
                         &IID_IDispatch,
                         &IID_IAxFixture};
    for (const IID* iid : iids) {
        ComPtr<IUnknown> p;
        ASSERT_EQ(unknown->QueryInterface(*iid, reinterpret_cast<void**>(p.put())), S_OK);
        ComPtr<IUnknown> back;
        // COM's identity rule: asking for IUnknown through any interface of an object must give
        // the same pointer, since clients compare it to tell objects apart.
        ASSERT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(back.put())), S_OK);
        EXPECT_EQ(back.get(), unknown.get());
    }
    ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_EQ(unknown.query(pages), S_OK);
    // Starts with a wrong count and pointer, so the checks pass only if GetPages overwrites both.
    // The test itself never dereferences the pointer.
    CAUUID none{5, reinterpret_cast<GUID*>(1)};
    EXPECT_EQ(pages->GetPages(&none), S_OK);
    EXPECT_EQ(none.cElems, 0u);
    EXPECT_EQ(none.pElems, nullptr);
}

}  // namespace

namespace {

// A client site with an ambient back colour, and a property-notify sink that only connects.
class AmbientSite : public IOleClientSite, public IDispatch {
public:
    // Differs from the colorBack given to QuickActivate, so the first drawn colour tells which of
    // the two was used.
    OLE_COLOR backColor = 0x00112233;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // The class has two IUnknown bases, and the IOleClientSite one serves as its identity. No
        // AddRef follows, because the counts below are constants.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    // The site lives on the test's stack, so the counts are fixed and Release deletes nothing.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        // The back colour is the one ambient property on offer; a control that asks for another
        // must cope with the not-found answer.
        if (id != DISPID_AMBIENT_BACKCOLOR) return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(backColor);
        return S_OK;
    }
};

class PropertySink : public zqtest::StaticObject<IPropertyNotifySink> {
public:
    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

TEST_F(CompositeControlTest, QuickActivationAmbientBackColourAndDrawing) {
    // The sinks outlive the control, which holds them until it goes.
    AmbientSite site;
    PropertySink properties;
    EventSink events(DIID__IAxFixtureEvents, kFixtureEvents);
    ComPtr<IQuickActivate> quick;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IQuickActivate,
                                 reinterpret_cast<void**>(quick.put())),
              S_OK);
    // The first field is the structure's size. Aggregate initialisation zeroes the rest, so fields
    // not set below are null or 0.
    QACONTAINER container{sizeof container};
    container.pClientSite = &site;
    container.pPropertyNotifySink = &properties;
    container.pUnkEventSink = static_cast<IDispatch*>(&events);
    container.colorBack = RGB(0x33, 0x66, 0x99);
    QACONTROL answer{sizeof answer};
    ASSERT_EQ(quick->QuickActivate(&container, &answer), S_OK);
    // The container needs these cookies to disconnect later; zero would mean that no connection
    // was made.
    EXPECT_NE(answer.dwPropNotifyCookie, 0u);
    EXPECT_NE(answer.dwEventCookie, 0u);
    EXPECT_TRUE(answer.dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST);
    EXPECT_TRUE(answer.dwMiscStatus & OLEMISC_ACTIVATEWHENVISIBLE);

    // The event sink the container handed over is connected.
    ComPtr<IAxFixture> fixture;
    ASSERT_EQ(quick.query(fixture), S_OK);
    ASSERT_EQ(fixture->FireTick(3), S_OK);
    EXPECT_EQ(events.Log(), Log{"Tick(3)"});

    // Drawn in the container's colour; a changed ambient back colour (DISPID -701) is read anew.
    EXPECT_EQ(DrawnColour(quick.get()), RGB(0x33, 0x66, 0x99));
    site.backColor = RGB(0x10, 0x20, 0x30);
    ComPtr<IOleControl> control;
    ASSERT_EQ(quick.query(control), S_OK);
    // The site changed its colour without telling anyone; this call is how the control learns of
    // it.
    ASSERT_EQ(control->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR), S_OK);
    EXPECT_EQ(DrawnColour(quick.get()), RGB(0x10, 0x20, 0x30));

    ComPtr<IOleObject> object;
    ASSERT_EQ(quick.query(object), S_OK);
    // Makes the control let go of the site while the site is still alive. Locals then die in
    // reverse order, so the control's pointers go before the sinks.
    ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
}

}  // namespace

namespace {

TEST_F(CompositeControlTest, StoragePersistsTheExtentInItsContentsStream) {
    ComPtr<IOleObject> saved;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                 reinterpret_cast<void**>(saved.put())),
              S_OK);
    SIZEL wanted{4321, 987};
    ASSERT_EQ(saved->SetExtent(DVASPECT_CONTENT, &wanted), S_OK);
    ComPtr<IPersistStorage> persist;
    ASSERT_EQ(saved.query(persist), S_OK);
    ComPtr<IStorage> storage;
    // Without a name the storage is a temporary file, and STGM_DELETEONRELEASE removes it with the
    // last reference.
    ASSERT_EQ(::StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                                 storage.put()),
              S_OK);
    // InitNew comes after SetExtent, so the values checked at the end also need it to keep an
    // extent that is already set.
    ASSERT_EQ(persist->InitNew(storage.get()), S_OK);
    ASSERT_EQ(persist->Save(storage.get(), TRUE), S_OK);
    // After Save an object may not write to its storage until SaveCompleted; null means that it
    // goes on with the same storage.
    ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);

    ComPtr<IStream> contents;
    ASSERT_EQ(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put()), S_OK);
    STATSTG stat{};
    ASSERT_EQ(contents->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 12u);
    // The stream was opened for exclusive use, so it has to be closed before Load can open it
    // again.
    contents.reset();

    ComPtr<IPersistStorage> loaded;
    ASSERT_EQ(::CoCreateInstance(CLSID_AxFixture, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage,
                                 reinterpret_cast<void**>(loaded.put())),
              S_OK);
    // A second object does the loading, so the extent can reach it through the storage and not
    // through memory left from the first.
    ASSERT_EQ(loaded->Load(storage.get()), S_OK);
    ComPtr<IOleObject> object;
    ASSERT_EQ(loaded.query(object), S_OK);
    SIZEL extent{};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 4321);
    EXPECT_EQ(extent.cy, 987);
}

TEST_F(CompositeControlTest, SetObjectRectsPlacesTheDialog) {
    AxHost host(kFixtureClsid);
    ASSERT_EQ(host.created, S_OK);
    const HWND dialog = DialogOf(host.control.get());
    ASSERT_TRUE(dialog);
    ComPtr<IOleInPlaceObject> inPlace;
    ASSERT_EQ(host.control.query(inPlace), S_OK);
    // Neither the origin nor the size matches the initial 300 x 120 at 0,0, so the checks need the
    // call to have moved the dialog. The same rectangle serves as the clip, so nothing is cut off.
    const RECT position{7, 5, 7 + 150, 5 + 40};
    ASSERT_EQ(inPlace->SetObjectRects(&position, &position), S_OK);
    // SetObjectRects takes coordinates of the parent's client area, so the screen rectangle is
    // mapped back to the parent before comparing.
    RECT placed{};
    ::GetWindowRect(dialog, &placed);
    ::MapWindowPoints(nullptr, ::GetParent(dialog), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, position.left);
    EXPECT_EQ(placed.top, position.top);
    EXPECT_EQ(placed.right - placed.left, 150);
    EXPECT_EQ(placed.bottom - placed.top, 40);
}

}  // namespace
