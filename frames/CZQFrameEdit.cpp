/*
 * Makes the control's frame from one of three sources: text typed into the cell, a pick in the
 * display, or an object passed to SetObject. Typed text goes from ApplyTypedText to
 * MakeFrameFromName, and a pick goes to MakePickedFrame, which returns the text for the cell. The
 * type validator is consulted on each path, and a refused pick can still give a locator frame when
 * it carries a graphic point. The validator and the relative flag are the state these paths share.
 */
#include "frames/CZQFrameEdit.h"

#include "frames/CZQFrameControlImpl.h"
#include "frames/CZQFrameEditWnd.h"

template class CZQFrameControl<CZQFrameEdit, IZQFrameEdit>;

namespace {

// The id of an object that names one: false when it does not.
bool ValidIdOf(IMORBComparable* object, ApiId& id) {
    fw::ComPtr<ITApiObj> reference;
    if (!object || FAILED(object->QueryInterface(IID_ITApiObj, reference.put_void()))) return false;
    // Conversion alone is not enough: a reference may convert and still carry an id that is not
    // valid.
    return ITApiObj2ApiId(reference.get(), id) && id.isValid();
}

}  // namespace

CZQFrameEdit::CZQFrameEdit() : CZQFrameControl(CLSID_ZQFrameEdit, DIID__IZQFrameEditEvents) {}

std::unique_ptr<CGXGridWnd> CZQFrameEdit::MakeCell() {
    auto cell = std::make_unique<CZQFrameEditWnd>();
    // The new object takes over the grid item already in the dialog, so the control's window must
    // exist by now. On failure the unique_ptr frees the object and the caller gets null.
    if (!cell->SubclassDlgItem(kPolicy.gridItem, WindowHandle())) return nullptr;
    cell->Initialize(this);
    return cell;
}

// A failed creation is not reported. The pointer stays empty and names and objects are refused
// until SetTypeValidator supplies a validator.
void CZQFrameEdit::InitOwnParts() {
    // A validator given before the control was placed stays.
    if (!m_pValidator && FAILED(::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_ALL, IID_IZQTypeValidator,
                                                   m_pValidator.put_void())))
        m_pValidator.reset();
}

void CZQFrameEdit::FocusCell() {
    if (CGXGridWnd* grid = Grid()) FocusOneEditCell(*grid);
}

bool CZQFrameEdit::Accepts(IMORBComparable* object) {
    // Starts at 0, so a validator that succeeds without writing the flag counts as a refusal; only
    // exactly 1 accepts.
    long valid = 0;
    fw::Bstr error;
    return m_pValidator && object && SUCCEEDED(m_pValidator->ValidateObject(object, &valid, error.receive())) &&
           valid == 1;
}

std::string CZQFrameEdit::ValidName(IMORBComparable* object) {
    fw::Bstr name;
    if (!m_pValidator || FAILED(m_pValidator->CreateValidName(object, name.receive()))) return {};
    return name.ToNarrow();
}

// The name has to pass twice: the validator must accept the text, and the object it then creates
// must carry a valid id, since the self frame is built on that id.
bool CZQFrameEdit::MakeFrameFromName(const std::string& text) {
    if (!m_pValidator) return false;
    const fw::Bstr name = fw::Bstr::FromNarrow(text);
    long valid = 0;
    fw::Bstr error;  // not shown
    if (FAILED(m_pValidator->ValidateName(name.get(), &valid, error.receive())) || valid != 1) return false;
    fw::ComPtr<IMORBComparable> object;
    if (FAILED(m_pValidator->CreateValidObject(name.get(), object.put()))) return false;
    ApiId id;
    return ValidIdOf(object.get(), id) && MakeSelfFrame(id);
}

void CZQFrameEdit::ApplyTypedText() {
    if (MakeFrameFromName(GetCellText())) {
        Publish();  // the text stays as typed
        return;
    }
    // Refused text does not keep the earlier frame: the event fires first, then the frame is set
    // to null and the dialog is closed.
    FireInvalidFrame();
    ReplaceFrame(nullptr);
    CloseDialog();
}

// An empty optional means that no frame was made; otherwise the frame exists and the string is its
// display text.
std::optional<std::string> CZQFrameEdit::MakePickedFrame(const CZQFramePick& pick) {
    fw::ComPtr<IMORBComparable> object;
    // The raw pointer's reference is taken over by attach. With an invalid id the object stays
    // null, which Accepts refuses.
    if (ITApiObj* raw = nullptr; pick.id.isValid() && ApiId2ITApiObj(pick.id, raw))
        object = fw::ComPtr<IMORBComparable>::attach(raw);
    const bool accepted = Accepts(object.get());
    const std::string name = accepted ? ValidName(object.get()) : std::string();

    // With no graphic point the object itself must serve as the frame, so it has to be both
    // accepted and a location transformation.
    if (!pick.graphic) {
        bool isLocation = false;
        if (!accepted || !IsObjectLocationTransformation(pick.id, isLocation) || !isLocation) return std::nullopt;
        if (!MakeSelfFrame(pick.id)) return std::nullopt;
        return name;
    }
    // An accepted object with a graphic point gives a frame relative to that object. A refused one
    // falls through to a free locator at the point, named by the IDS_FRAME text.
    if (accepted) {
        if (!MakeSelfRelativeFrame(pick.id, pick.at)) return std::nullopt;
        return name;
    }
    QFTran3D at = pick.at;
    // The picked point with the working frame's orientation.
    if (m_nRelative && !ApplyWorkingFrameRotation(at)) return std::nullopt;
    if (!MakeLocatorFrame(at)) return std::nullopt;
    return fw::LoadString(IDS_FRAME);
}

void CZQFrameEdit::ShowObjectName(ITApiObj* object) {
    fw::Bstr name;
    if (m_pValidator && SUCCEEDED(m_pValidator->CreateValidName(object, name.receive()))) SetCellText(name.ToNarrow());
}

STDMETHODIMP CZQFrameEdit::SetObject(IMORBComparable* pObj) {
    return fw::ComCall([&]() -> HRESULT {
        ApiId id;
        // The checks all come before MakeSelfFrame, so an object refused here leaves frame and
        // cell text as they were.
        if (m_bReadOnly || !ValidIdOf(pObj, id) || !Accepts(pObj)) return E_FAIL;
        bool isLocation = false;
        if (!IsObjectLocationTransformation(id, isLocation) || !isLocation) return E_FAIL;
        if (!MakeSelfFrame(id)) return E_FAIL;
        SetCellText(ValidName(pObj));
        Publish();
        return S_OK;
    });
}

STDMETHODIMP CZQFrameEdit::SetTypeValidator(IZQTypeValidator* pValidator) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pValidator);
    return fw::ComCall([&]() -> HRESULT {
        // Only later checks use the new validator; the present frame is not validated again.
        if (pValidator != m_pValidator.get()) m_pValidator = fw::ComPtr<IZQTypeValidator>(pValidator);
        return S_OK;
    });
}

STDMETHODIMP CZQFrameEdit::EnablePickOnDisplayObjects(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        EnablePickOfTransient(bEnable);
        return S_OK;
    });
}

STDMETHODIMP CZQFrameEdit::get_EnableRelativeToWorkingFrameCoordinates(long* pVal) {
    FW_RETURN_HR_IF_NULL(E_POINTER, pVal);
    *pVal = m_nRelative;
    return S_OK;
}

STDMETHODIMP CZQFrameEdit::put_EnableRelativeToWorkingFrameCoordinates(long newVal) {
    return fw::ComCall([&]() -> HRESULT {
        // Compared as truth values: going from 1 to -1 stores -1 for the getter but is no change,
        // so the dialog is left alone.
        const bool changed = (newVal != 0) != (m_nRelative != 0);
        m_nRelative = newVal;
        // An open dialog shows its values in the new frame of reference at once.
        if (changed) SynchroniseDialog();
        return S_OK;
    });
}
