#include "frames/CZQFrameCombo.h"

#include "ApiName.h"
#include "frames/CZQFrameComboWnd.h"
#include "frames/CZQFrameControlImpl.h"

template class CZQFrameControl<CZQFrameCombo, IZQFrameCombo>;

namespace {

// Dispid 7: a choice from the list, after its ValidFrame; not declared in the event interface.
constexpr DISPID kListChoice = 7;

// A name the three lists can all hold: one line of the choice list, one entry.
bool IsListableName(const std::string& name) { return !name.empty() && name.find('\n') == std::string::npos; }

}  // namespace

CZQFrameCombo::CZQFrameCombo() : CZQFrameControl(CLSID_ZQFrameCombo, DIID__IZQFrameComboEvents) {
    m_frames.reserve(64);
    m_names.reserve(64);
}

CZQFrameComboWnd* CZQFrameCombo::Cell() const { return static_cast<CZQFrameComboWnd*>(Grid()); }

std::unique_ptr<CGXGridWnd> CZQFrameCombo::MakeCell() {
    auto cell = std::make_unique<CZQFrameComboWnd>();
    if (!cell->SubclassDlgItem(kPolicy.gridItem, WindowHandle())) return nullptr;
    cell->Initialize(this);
    return cell;
}

void CZQFrameCombo::InitOwnParts() {
    // Entries added before the control was placed.
    WriteChoiceList();
    if (CZQFrameComboWnd* cell = Cell())
        for (const std::string& name : m_names) cell->AddString(name);
}

void CZQFrameCombo::WriteChoiceList() {
    std::string list;
    for (const std::string& name : m_names) list += (list.empty() ? "" : "\n") + name;
    ApplyCellStyle(CGXStyle().SetChoiceList(list));
}

int CZQFrameCombo::IndexOf(const std::string& text) const {
    if (text.empty()) return -1;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == text) return static_cast<int>(i);
    return -1;
}

void CZQFrameCombo::TakeEntry(int index) {
    ReplaceFrame(m_frames[static_cast<size_t>(index)].get());
    Publish();
}

void CZQFrameCombo::ApplyTypedText() {
    const std::string text = GetCellText();
    if (const int index = IndexOf(text); index >= 0) {
        TakeEntry(index);  // the text and the list's selection stay
        return;
    }
    if (ApiId id; !text.empty() && REPrivateName::setForExistObj(text, id) && MakeSelfFrame(id)) {
        Publish();
        return;
    }
    ReplaceFrame(nullptr);
    CloseDialog();
    FireInvalidFrame();
}

void CZQFrameCombo::OnSelChange(int index, const std::string& text) {
    fw::ModuleState state;
    ReplaceFrame(nullptr);
    if (index < 0 || static_cast<size_t>(index) >= m_frames.size()) return;
    m_pFrame = m_frames[static_cast<size_t>(index)];
    SetCellText(text);
    if (CZQFrameComboWnd* cell = Cell()) cell->SelectEntry(index);
    Publish();
    Point(1).FireEvent(kListChoice);
}

std::optional<std::string> CZQFrameCombo::MakePickedFrame(const CZQFramePick& pick) {
    std::string text;
    if (ApiName name; apitObjGetDisplayName(pick.id, name)) text = name.getName();
    if (pick.graphic) {
        if (text.empty()) text = fw::LoadString(IDS_FRAME);
        bool persistent = false;
        if (pick.id.isValid() && apiObjGetPersistenceState(pick.id, persistent) && persistent) {
            if (!MakeSelfRelativeFrame(pick.id, pick.at)) return std::nullopt;
            return text;
        }
        // The picked point with the working frame's orientation.
        QFTran3D at = pick.at;
        if (!ApplyWorkingFrameRotation(at) || !MakeLocatorFrame(at)) return std::nullopt;
        return std::string("FRAME");
    }
    // A self frame only where the object's location can serve as a frame: another one
    // could not give its transform.
    bool isLocation = false;
    if (!IsObjectLocationTransformation(pick.id, isLocation) || !isLocation || !MakeSelfFrame(pick.id))
        return std::nullopt;
    return text;
}

void CZQFrameCombo::ShowObjectName(ITApiObj* object) {
    ApiId id;
    ApiName name;
    if (ITApiObj2ApiId(object, id) && apitObjGetDisplayName(id, name)) SetCellText(name.getName());
}

STDMETHODIMP CZQFrameCombo::AddFrame(BSTR displayName, IZQFrame* pFrame) {
    if (!pFrame) return S_OK;
    return fw::ComCall([&]() -> HRESULT {
        const std::string name = fw::NarrowFromBstr(displayName);
        // An empty name or one with a line break would put the lists out of step.
        if (!IsListableName(name)) return E_INVALIDARG;
        m_frames.emplace_back(pFrame);
        m_names.push_back(name);
        WriteChoiceList();
        if (CZQFrameComboWnd* cell = Cell()) cell->AddString(name);
        return S_OK;
    });
}

STDMETHODIMP CZQFrameCombo::RemoveFrame(BSTR str) {
    return fw::ComCall([&]() -> HRESULT {
        const std::string name = fw::NarrowFromBstr(str);
        CZQFrameComboWnd* cell = Cell();
        for (size_t i = 0; i < m_names.size();) {
            if (m_names[i] != name) {
                ++i;
                continue;
            }
            m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
            m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(i));
            if (cell) cell->DeleteString(static_cast<int>(i));
        }
        WriteChoiceList();
        return S_OK;  // the value stays, even when it was a removed frame
    });
}

STDMETHODIMP CZQFrameCombo::Clear() {
    return fw::ComCall([&]() -> HRESULT {
        if (CZQFrameComboWnd* cell = Cell())
            for (size_t i = 0; i < m_names.size(); ++i) cell->DeleteString(0);
        m_names.clear();
        m_frames.clear();
        WriteChoiceList();
        return setString(nullptr);
    });
}

STDMETHODIMP CZQFrameCombo::SelectString(int nStartAfter, BSTR lpszString, int* rc) {
    FW_RETURN_HR_IF_NULL(E_POINTER, rc);
    return fw::ComCall([&]() -> HRESULT {
        const std::string text = fw::NarrowFromBstr(lpszString);
        *rc = IndexOf(text);
        // The search starts at the first entry; nStartAfter only decides whether it is taken.
        if (*rc != -1 && *rc > nStartAfter) {
            SetCellText(text);
            if (CZQFrameComboWnd* cell = Cell()) cell->SelectEntry(*rc);
            TakeEntry(*rc);
        }
        return S_OK;
    });
}

STDMETHODIMP CZQFrameCombo::EnablePickOfTransientObj(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        EnablePickOfTransient(bEnable);
        return S_OK;
    });
}
