// Creation and placement beside what the list holds: null arguments, what a host gives
// before the control is placed, a placement without validator or controller.
#include <functional>

#include "MultiListSupport.h"

namespace multilist {
namespace {

using PlacementTest = MultiListTest;

// Every out pointer and every collection the list reads: E_POINTER, and nothing written.
TEST_F(PlacementTest, NullArgumentsAreRefusedWithEPointer) {
    const fw::ComPtr<IMORBComparable> gun = SceneObject("gun_1");
    const auto collection = Collection({"gun_1"});
    // 7 is a value that a call under test would have no reason to write, so a changed variable
    // shows up.
    long rc = 7;
    fw::Variant value;
    fw::ComPtr<IMORBComparable> object;
    tColumnType type = STATIC_COLUMN;
    int index = 7;
    // The lambdas capture by reference and run only in the loop below, so the table can be built
    // before the list has columns or rows. Each label names the call, and where needed the
    // argument, that a failure message should point to.
    const struct {
        const char* call;
        std::function<HRESULT()> run;
    } cases[] = {
        {"GetColumnType", [&] { return list->GetColumnType(0, nullptr); }},
        {"GetItemsCount", [&] { return list->GetItemsCount(nullptr); }},
        {"IsDataValid", [&] { return list->IsDataValid(nullptr); }},
        {"IsWindowEnabled", [&] { return list->IsWindowEnabled(nullptr); }},
        {"SetObject rc", [&] { return list->SetObject(0, gun.get(), nullptr); }},
        {"AppendObject rc", [&] { return list->AppendObject(gun.get(), nullptr); }},
        {"GetObject object", [&] { return list->GetObject(0, nullptr, &rc); }},
        {"GetObject rc", [&] { return list->GetObject(0, object.put(), nullptr); }},
        {"SetValue rc", [&] { return list->SetValue(0, 0, value.get(), nullptr); }},
        {"GetValue value", [&] { return list->GetValue(0, 0, nullptr, &rc); }},
        {"GetValue rc", [&] { return list->GetValue(0, 0, value.receive(), nullptr); }},
        {"SetTextValue rc", [&] { return list->SetTextValue(0, 0, nullptr, nullptr); }},
        {"SetBitmapValue rc", [&] { return list->SetBitmapValue(0, 1, 0, nullptr); }},
        {"SetCheckBoxValue rc", [&] { return list->SetCheckBoxValue(0, 2, 1, nullptr); }},
        {"SetCoordinateValue rc", [&] { return Ex()->SetCoordinateValue(0, 3, 1.0, nullptr); }},
        {"GetCurrentRowCol row", [&] { return list->GetCurrentRowCol(nullptr, &rc, &rc); }},
        {"GetCurrentRowCol col", [&] { return list->GetCurrentRowCol(&rc, nullptr, &rc); }},
        {"GetCurrentRowCol rc", [&] { return list->GetCurrentRowCol(&rc, &rc, nullptr); }},
        {"IsCellValidNumber", [&] { return list->IsCellValidNumber(0, 3, nullptr); }},
        {"AppendObjects", [&] { return list->AppendObjects(nullptr); }},
        {"SetSelectedObjects", [&] { return list->SetSelectedObjects(nullptr); }},
        {"SetTypeValidator", [&] { return list->SetTypeValidator(nullptr); }},
        {"FindObject object", [&] { return list->FindObject(nullptr, &index); }},
        {"FindObject index", [&] { return list->FindObject(gun.get(), nullptr); }},
    };
    // With columns set and one row present, row 0 is a real target for the calls, so a bad index
    // cannot be what makes them fail.
    InitEveryKind();
    ASSERT_EQ(Append("gun_1"), 1);
    ClearEvents();
    // EXPECT lets the remaining cases run after a failure.
    for (const auto& c : cases) EXPECT_EQ(c.run(), E_POINTER) << c.call;
    EXPECT_EQ(type, STATIC_COLUMN);
    EXPECT_EQ(index, -1);  // FindObject writes -1 before it looks at the object
    // The setters received usable values beside the null result pointer. One row, the same object
    // and an empty log show that they refused before changing anything.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"gun_1"}));
    EXPECT_EQ(Events(), Seq{});
}

// What the host gives before the control is placed stays when its dialog is made.
TEST_F(PlacementTest, AValidatorAndAControllerGivenBeforePlacementAreKept) {
    fw::ComPtr<IUnknown> unknown;
    // Created without a container, so the calls up to AttachToContainer reach a control that has
    // no window yet.
    ASSERT_EQ(::CoCreateInstance(CLSID_ZQMultiList, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, unknown.put_void()),
              S_OK);
    fw::ComPtr<IZQMultiList> early;
    ASSERT_EQ(unknown.query(early), S_OK);
    fw::ObjectPtr<nameedit::FakeValidator> refusing;
    // Refuses everything, unlike the default validator, which takes gun_1; the outcome below
    // therefore tells which of the two is in use.
    ASSERT_EQ(fw::MakeObject<nameedit::FakeValidator>(refusing, nameedit::FakeValidator::Mode::RefuseAll), S_OK);
    ASSERT_EQ(early->SetTypeValidator(refusing.get()), S_OK);
    fw::ComPtr<IDispatchCollection> providers;
    ASSERT_EQ(::CoCreateInstance(CLSID_DispatchCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatchCollection,
                                 providers.put_void()),
              S_OK);
    ASSERT_EQ(early->SetPickProviders(providers.get()), S_OK);
    ASSERT_EQ(early->setApplication(app.get()), S_OK);
    auto where = std::make_unique<AxHost>(L"");  // a frame and an empty AtlAxWin
    fw::ComPtr<IUnknown> container;
    {
        // A controller the placement would make cannot be made: the one made before serves.
        ClassUnavailable gone(CLSID_ZQPickControler);
        // If the class could still be created, the placement might make a fresh controller and the
        // test would prove nothing.
        ASSERT_EQ(gone.result, S_OK);
        ASSERT_EQ(nameedit::AttachToContainer(unknown.get(), where->axWindow, container), S_OK);
    }
    where->control = unknown;
    where->container = container;
    ASSERT_TRUE(WindowOf(unknown.get()));
    ASSERT_EQ(early->Init(EveryKind().get()), S_OK);
    long rc = 7;
    // A refused object is no error: the call succeeds and reports 0 through rc, which held 7
    // before.
    EXPECT_EQ(early->AppendObject(SceneObject("gun_1").get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    // Shows that the refusal came from the validator given before placement and not from some
    // other check.
    EXPECT_GT(refusing->objectCalls, 0);
    EXPECT_EQ(early->setFocus(), S_OK);
    // A non-zero cookie means that pick mode has started, which needs the controller that survived
    // the placement.
    EXPECT_NE(hostsimFocusCookie(), 0u);
    // Mirroring of the selection was never switched on here, and the call still succeeds.
    EXPECT_EQ(early->restoreSelection(), S_OK);
}

// Without a default validator every object is refused; without a controller no pick mode.
TEST_F(PlacementTest, PlacedWithoutValidatorOrControllerItRefusesObjectsAndPicksNothing) {
    // Drops the list from the fixture's setup, then its host, so that Create() can place a new one
    // under the conditions below.
    list.reset();
    host.reset();
    {
        // Both classes are missing only while the control is placed. The validator's is available
        // again after this block, yet objects are still refused further down: the list does not
        // look for it a second time.
        ClassUnavailable noValidator(CLSID_ZQMirvexValidator);
        ClassUnavailable noControler(CLSID_ZQPickControler);
        Create();
    }
    ASSERT_EQ(list->setApplication(app.get()), S_OK);
    {
        // Hidden again for this call, so that no controller can be made at the moment of focusing
        // either; setFocus then fails and the cookie stays 0.
        ClassUnavailable noControler(CLSID_ZQPickControler);
        EXPECT_TRUE(FAILED(list->setFocus()));
        EXPECT_EQ(hostsimFocusCookie(), 0u);
    }
    InitEveryKind();
    // A single object is turned down with a result of 0, while AppendObjects, having placed none
    // of its two, answers with E_FAIL.
    EXPECT_EQ(Append("gun_1"), 0);
    EXPECT_EQ(list->AppendObjects(Collection({"gun_1", "robot_1"}).get()), E_FAIL);
    EXPECT_EQ(Count(), 0);
    // Refused objects leave no trace: neither a row nor an event.
    EXPECT_EQ(Events(), Seq{});
}

}  // namespace
}  // namespace multilist
