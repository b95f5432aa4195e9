#pragma once
// The frame combo: the frame control whose cell holds a drop-down list of named frames the
// host fills. The user chooses an entry, types an entry's name or an object's name, or
// picks; the locator dialog always works relative to the working frame, and a change made
// there or by a frame handler is reported with FrameHandlerDialogClosed when it ends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frames/CZQFrameControl.h"
#include "resources/resource.h"

class CZQFrameComboWnd;

class CZQFrameCombo : public CZQFrameControl<CZQFrameCombo, IZQFrameCombo> {
public:
    using Interfaces =
        fw::InterfaceTable<fw::Iface<IZQFrameCombo, IDispatch>, fw::ControlInterfaces, fw::Iface<IZQLocatorDlgParent>,
                           fw::Iface<IZQPickControlerEvents>, fw::Iface<IFrameHandlerEvents>>;
    static constexpr CZQFrameControlPolicy kPolicy{
        .dialog = IDD_ZQFRAMECOMBO,
        .gridItem = IDC_FRAMECOMBO_GRID,
        .toggleItem = IDC_FRAMECOMBO_TOGGLE,
        .optionsItem = IDC_FRAMECOMBO_OPTIONS,
        .observerPrefix = "ZQFrameCombo_observer_ ",
        .firesDialogClosed = true,
        .freezesDisplayOnChange = true,
        .enableRelocksWithFlag = true,
    };

    CZQFrameCombo();

    // IZQFrameCombo's own
    STDMETHODIMP AddFrame(BSTR displayName, IZQFrame* pFrame) override;
    STDMETHODIMP SelectString(int nStartAfter, BSTR lpszString, int* rc) override;
    STDMETHODIMP RemoveFrame(BSTR str) override;
    STDMETHODIMP Clear() override;
    STDMETHODIMP EnablePickOfTransientObj(long bEnable) override;

    // The user chose entry `index` of the drop-down list.
    void OnSelChange(int index, const std::string& text);

private:
    friend class CZQFrameControl<CZQFrameCombo, IZQFrameCombo>;

    std::unique_ptr<CGXGridWnd> MakeCell();
    void InitOwnParts();
    void ApplyTypedText();
    std::optional<std::string> MakePickedFrame(const CZQFramePick& pick);
    void ShowObjectName(ITApiObj* object);
    void FocusCell() {}

    CZQFrameComboWnd* Cell() const;
    // The first entry named exactly `text`; -1 for none or an empty text.
    int IndexOf(const std::string& text) const;
    // The cell's choice list written from the entries.
    void WriteChoiceList();
    // The value becomes entry `index`'s frame (the same object), published.
    void TakeEntry(int index);

    // Entry i: m_frames[i] named m_names[i], line i of the choice list, item i of the list.
    std::vector<fw::ComPtr<IZQFrame>> m_frames;
    std::vector<std::string> m_names;
};
