#pragma once
// The selection info of a selection event and its pick.
#include <vector>
#include "framework/ComObject.h"
#include "ApiId.h"
#include "QFVec3D.h"
#include "host.h"

class PickInfo : public fw::ObjectRoot, public IHBXPickInfo {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXPickInfo>>;
    void Init(ApiId id, bool graphic, QFVec3D point) {
        id_ = std::move(id);
        graphic_ = graphic;
        point_ = point;
    }
    STDMETHODIMP GetObj(IMORBComparable** obj) override;
    STDMETHODIMP HasGraphicInfo(long* has) override;
    STDMETHODIMP GetPickedPoint(double* x, double* y, double* z) override;

private:
    ApiId id_;
    bool graphic_ = false;
    QFVec3D point_;
};

class SelectionInfo : public fw::ObjectRoot, public IHBXSelectionInfo {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXSelectionInfo>>;
    // `pick` may be null: a selection without a last pick.
    static HRESULT Make(IHBXPickInfo* pick, const std::vector<ApiId>& selected, IHBXSelectionInfo** out) noexcept;

    STDMETHODIMP GetLastPickInfo(IHBXPickInfo** pick) override;
    STDMETHODIMP GetCount(long* count) override;
    STDMETHODIMP GetObjAt(long index, IMORBComparable** obj) override;

private:
    fw::ComPtr<IHBXPickInfo> pick_;
    std::vector<ApiId> selected_;
    // Made at the first GetObjAt and kept: the selection wrapper lends them out.
    std::vector<fw::ComPtr<IMORBComparable>> items_;
};
