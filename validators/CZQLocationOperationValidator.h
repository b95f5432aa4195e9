#pragma once
// Location operations, with typed names looked up among the current cell's display names.
#include "ApiId.h"
#include "ApiObjTypeFilter.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Dispatch.h"

class CZQLocationOperationValidator : public fw::ObjectRoot,
                                      public IZQTypeValidator,
                                      public fw::Dispatch<IZQWeldLocationTaskValidator> {
public:
    // The coclass names IZQLocationOperationValidator as its default; the object does not answer it.
    using Interfaces =
        fw::InterfaceTable<fw::Iface<IZQTypeValidator>, fw::Iface<IZQWeldLocationTaskValidator, IDispatch>>;

    CZQLocationOperationValidator();

    // Refuses type-9 objects from now on.
    STDMETHODIMP FilterUnprojectWeldLocationTask() override;
    // Nothing to filter here.
    STDMETHODIMP FilterOutViaLocations() override;

    STDMETHODIMP ValidateName(BSTR name, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) override;
    STDMETHODIMP CreateValidObject(BSTR name, IMORBComparable** ppObj) override;
    STDMETHODIMP CreateValidName(IMORBComparable* pObj, BSTR* pName) override;

private:
    bool IsLocationOperation(const ApiId& id) const;

    ApiObjTypeFilter m_typeFilter;
    bool m_refuseType9 = false;
};
