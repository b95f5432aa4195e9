#pragma once
// The host object of a frame that is computed from one object (its own frame, its
// geometric centre): kept as an id, handed out as a new host object reference.
#include "HostApi.h"
#include "ZQControls.h"

class CZQObjectFrameBase : public IZQFrameObject {
public:
    // A null object answers E_POINTER; a reference the host cannot convert, or one that
    // names no object, answers `refused`. A refused call keeps the earlier object.
    STDMETHODIMP SetObject(ITApiObj* pObj) override;
    // A new reference carrying the stored id (the empty id when none is set).
    STDMETHODIMP GetObject(ITApiObj** ppObj) override;

protected:
    explicit CZQObjectFrameBase(HRESULT refused) : m_refused(refused) {}
    ~CZQObjectFrameBase() = default;

    const ApiId& ObjectId() const { return m_idObject; }

private:
    HRESULT m_refused;
    ApiId m_idObject;
};
