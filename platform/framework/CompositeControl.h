// The base a composite control derives from:
//
//   class CZQThing : public fw::Dispatch<IZQThing>, public fw::CompositeControl<CZQThing> {
//   public:
//       using Interfaces = fw::InterfaceTable<fw::Iface<IZQThing, IDispatch>, fw::ControlInterfaces>;
//       CZQThing() : CompositeControl(CLSID_ZQThing, IDD_ZQTHING, &DIID__IZQThingEvents) {}
//       static std::span<const fw::MessageEntry<CZQThing>> MessageMap();   // optional
//   };
//
// Messages of the control's dialog run through T::MessageMap() in order; its
// fw::BaseMap<T>() entry stands for the base's entries (CompositeControlBase::BaseMessage).
// Without a map the base's entries alone run. The base is the object root.
#pragma once
#include "framework/ComObject.h"
#include "framework/CompositeControlBase.h"
#include "framework/MessageMap.h"

namespace fw {

template <class T>
class CompositeControl : public CompositeControlBase {
protected:
    template <class... Events>
    CompositeControl(const CLSID& clsid, UINT dialogId, const Events*... events)
        : CompositeControlBase(clsid, dialogId, {&IID_IPropertyNotifySink, events...}) {}
    ~CompositeControl() = default;

    std::optional<LRESULT> ProcessMessage(UINT message, WPARAM wp, LPARAM lp) override {
        if constexpr (requires { T::MessageMap(); }) {
            return RunMessageMap<T>(static_cast<T&>(*this), T::MessageMap(), message, wp, lp,
                                    [this](UINT m, WPARAM w, LPARAM l) { return BaseMessage(m, w, l); });
        } else {
            return BaseMessage(message, wp, lp);
        }
    }
};

// The control interface rows, in the order every composite control lists them after its
// own interfaces.
struct ControlInterfaces {
    using Rows = InterfaceTable<Iface<IViewObjectEx, IViewObject2, IViewObject>,
                                Iface<IOleInPlaceObjectWindowless, IOleInPlaceObject, IOleWindow>,
                                Iface<IOleInPlaceActiveObject>, Iface<IOleControl>, Iface<IOleObject>,
                                Iface<IPersistStreamInit, IPersist>, Iface<IConnectionPointContainer>,
                                Iface<ISpecifyPropertyPages>, Iface<IQuickActivate>, Iface<IPersistStorage>,
                                Iface<IDataObject>, Iface<IProvideClassInfo2, IProvideClassInfo>>;
    template <class T>
    static void* Match(T* obj, REFIID riid) noexcept {
        return Rows::Find(obj, riid);
    }
    template <class T>
    static IUnknown* Identity(T* obj) noexcept {
        return static_cast<IOleObject*>(obj);
    }
};

}  // namespace fw
