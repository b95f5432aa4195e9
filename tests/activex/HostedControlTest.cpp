// A composite control hosting a child ActiveX control from its dialog resource: created by
// CLSID, loaded from the dialog-init data, in-place active in its item's place, its
// interface reachable, its events relayed, and all of it gone with the outer control.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "AxHost.h"
#include "AxTest.h"
#include "AxTestRes.h"
#include "CAxFixture.h"
#include "CAxOuter.h"
#include "support/Counted.h"
#include "support/RecordingSink.h"

namespace {

using fw::ComPtr;

constexpr wchar_t kOuterClsid[] = L"{6B0F3C41-2E57-4A0B-9D6E-3A51C2F7E105}";

constexpr zqtest::EventName kFixtureEvents[] = {{1, "Tick"}};

TEST(HostedControl, CreatedFromDialogInitDataAndRelaysEvents) {
    HWND innerDialog = nullptr;
    {
        AxHost host(kOuterClsid);
        ASSERT_EQ(host.created, S_OK);
        ComPtr<IAxFixture> outerItf;
        ASSERT_EQ(host.control.query(outerItf), S_OK);
        auto* outer = static_cast<CAxOuter*>(outerItf.get());
        const HWND outerDialog = outer->WindowHandle();
        ASSERT_TRUE(outerDialog);
        EXPECT_EQ(CAxFixture::LiveCount(), 1);

        // The inner control fills its item's place.
        const HWND item = ::GetDlgItem(outerDialog, IDC_AXOUTER_INNER);
        ASSERT_TRUE(item);
        ComPtr<IAxFixture> inner;
        ASSERT_EQ(outer->QueryHostedControl(IDC_AXOUTER_INNER, IID_IAxFixture, reinterpret_cast<void**>(inner.put())),
                  S_OK);
        long handle = 0;
        ASSERT_EQ(inner->DialogWindow(&handle), S_OK);
        innerDialog = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
        ASSERT_TRUE(innerDialog);
        EXPECT_EQ(::GetParent(innerDialog), item);
        RECT itemClient{}, innerClient{}, place{0, 0, 120, 20};
        ::GetClientRect(item, &itemClient);
        ::GetClientRect(innerDialog, &innerClient);
        ::MapDialogRect(outerDialog, &place);
        EXPECT_EQ(itemClient.right, place.right);
        EXPECT_EQ(innerClient.right, itemClient.right);
        EXPECT_EQ(innerClient.bottom, itemClient.bottom);

        // Loaded from the init data, not made new.
        ComPtr<IOleObject> innerObject;
        ASSERT_EQ(inner.query(innerObject), S_OK);
        SIZEL extent{};
        ASSERT_EQ(innerObject->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
        EXPECT_EQ(extent.cx, 3466);
        EXPECT_EQ(extent.cy, 609);

        // The inner control's events reach the outer control's sink, which fires its own.
        EXPECT_EQ(outer->InnerAdviseResult(), S_OK);
        zqtest::Counted<zqtest::RecordingSink> ticks(DIID__IAxFixtureEvents, kFixtureEvents);
        ASSERT_EQ(ticks.Advise(host.control.get()), S_OK);
        ASSERT_EQ(inner->FireTick(5), S_OK);
        ASSERT_EQ(outerItf->FireTick(6), S_OK);
        EXPECT_EQ(ticks.Log(), (std::vector<std::string>{"Tick(1005)", "Tick(6)"}));
        EXPECT_EQ(ticks.Unadvise(), S_OK);
        EXPECT_EQ(ticks.refs, 0);

        // Closing the outer control takes the inner one with it.
        inner.reset();
        innerObject.reset();
        ComPtr<IOleObject> outerObject;
        ASSERT_EQ(host.control.query(outerObject), S_OK);
        EXPECT_EQ(outerObject->Close(OLECLOSE_NOSAVE), S_OK);
        EXPECT_FALSE(::IsWindow(innerDialog));
        EXPECT_EQ(CAxFixture::LiveCount(), 0);
    }
    EXPECT_EQ(CAxOuter::LiveCount(), 0);
}

}  // namespace
