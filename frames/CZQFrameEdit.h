#pragma once
// The frame edit: the frame control whose cell takes a typed object name. A type validator
// decides which names and objects are acceptable; an accepted object becomes a self frame
// on it. The locator dialog works relative to the working frame while the relative flag
// is on (the default), in absolute values otherwise.
#include <memory>
#include <optional>
#include <string>

#include "frames/CZQFrameControl.h"
#include "resources/resource.h"

class CZQFrameEdit : public CZQFrameControl<CZQFrameEdit, IZQFrameEdit> {
public:
    using Interfaces =
        fw::InterfaceTable<fw::Iface<IZQFrameEdit, IDispatch>, fw::ControlInterfaces, fw::Iface<IZQLocatorDlgParent>,
                           fw::Iface<IZQPickControlerEvents>, fw::Iface<IFrameHandlerEvents>>;
    static constexpr CZQFrameControlPolicy kPolicy{
        .dialog = IDD_ZQFRAMEEDIT,
        .gridItem = IDC_FRAMEEDIT_GRID,
        .toggleItem = IDC_FRAMEEDIT_TOGGLE,
        .optionsItem = IDC_FRAMEEDIT_OPTIONS,
        .observerPrefix = "ZQFrameEdit_observer_ ",
        .firesDialogClosed = false,
        .freezesDisplayOnChange = false,
        .enableRelocksWithFlag = false,
    };

    CZQFrameEdit();

    // IZQFrameEdit's own
    STDMETHODIMP EnablePickOnDisplayObjects(long bEnable) override;
    STDMETHODIMP get_EnableRelativeToWorkingFrameCoordinates(long* pVal) override;
    STDMETHODIMP put_EnableRelativeToWorkingFrameCoordinates(long newVal) override;
    STDMETHODIMP SetObject(IMORBComparable* pObj) override;
    STDMETHODIMP SetTypeValidator(IZQTypeValidator* pValidator) override;

private:
    friend class CZQFrameControl<CZQFrameEdit, IZQFrameEdit>;

    std::unique_ptr<CGXGridWnd> MakeCell();
    void InitOwnParts();
    void ApplyTypedText();
    std::optional<std::string> MakePickedFrame(const CZQFramePick& pick);
    void ShowObjectName(ITApiObj* object);
    void FocusCell();

    // Without a validator no name and no object is acceptable.
    bool Accepts(IMORBComparable* object);
    std::string ValidName(IMORBComparable* object);
    bool MakeFrameFromName(const std::string& text);

    fw::ComPtr<IZQTypeValidator> m_pValidator;
};
