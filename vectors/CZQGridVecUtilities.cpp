/*
 * Numbers come in as internal units, are divided by the cell's unit factor, rounded and written to
 * the grid as text; reading parses that text and multiplies the factor back in. The unit kind,
 * bounds and step live in the cell's style as user attributes, while the digit count, message
 * text, recorded kind and last bounds are one set shared by the cells of the object. The calls
 * build on each other: bind the grid, register the spin control, initialise a cell, set its unit
 * kind, then its bounds and step, which are scaled by that kind when stored. Validation works on
 * the displayed number and leaves its reason in the shared message.
 */
#include "vectors/CZQGridVecUtilities.h"

#include <cmath>
#include <memory>

#include "HostServices.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "vectors/CZQGridBase.h"
#include "vectors/CZQSpinControl.h"

namespace {

// String resource ids, loaded in SetMessage. The number of values passed there has to match the
// conversions in the text.
constexpr UINT kRangeMessageTwoDigits = 127;  // "值超出范围（%.2f 到 %.2f）。"
constexpr UINT kInvalidNumber = 128;          // "数字无效"
constexpr UINT kRangeMessage = 144;           // "值超出范围（%s 到 %s）。"
constexpr UINT kLowerBoundMessage = 149;      // "值必须大于 %s。"

// The message's conversions ("%.2f", "%s") replaced in order by `values`, "%%" by "%":
// the texts are never handed to a formatting function.
std::string Substitute(const std::string& pattern, std::initializer_list<std::string> values) {
    // With the values "1.00" and "5.00", a text "%.2f to %.2f" becomes "1.00 to 5.00". The
    // precision in the pattern has no effect, so callers format the numbers beforehand.
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign that ends the text starts no conversion and is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A conversion ends at its first letter, so a text must use one-letter conversions: "%ld"
        // would leave its "d" behind. The cast matters because isalpha is undefined for negative
        // char values, which non-ASCII text can contain.
        size_t end = i + 1;
        while (end < pattern.size() && !std::isalpha(static_cast<unsigned char>(pattern[end]))) ++end;
        // A conversion with no value left is dropped from the output.
        if (next != values.end()) out += *next++;
        i = end;
    }
    return out;
}

}  // namespace

// COM has to be initialised on this thread by now, otherwise the creation fails and the object
// works without host units.
CZQGridVecUtilities::CZQGridVecUtilities() {
    // Without the options object factors are 1 and there are no decimals.
    if (FAILED(::CoCreateInstance(CLSID_HostOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IHostOptions,
                                  m_pOptions.put_void())))
        m_pOptions.reset();
}

CZQGridVecUtilities::~CZQGridVecUtilities() = default;

// ---------------------------------------------------------------- cells

void CZQGridVecUtilities::SetGrid(CZQGridBase* grid) {
    // The pointer is borrowed, so the grid must stay alive while cells are used. With null, the
    // cell writes do nothing and reads give empty text.
    m_pGrid = grid;
    // A digit count given before the grid existed holds for it too.
    if (m_pGrid) m_pGrid->SetIntegerOnly(m_nDigits == 0);
}

void CZQGridVecUtilities::RegisterSpinControl(bool arrowsFollowCurrentCell) {
    if (!m_pGrid) return;
    auto spin = std::make_unique<CZQSpinControl>(m_pGrid, kZQSpinControlId);
    spin->SetArrowsFollowCurrentCell(arrowsFollowCurrentCell);
    // release() hands the control over to the grid. The id has to be the one InitCell puts in the
    // cell style, or the cell would not find its spin control.
    m_pGrid->RegisterControl(kZQSpinControlId, spin.release(), FALSE, TRUE);
}

// The new cell has no unit kind, so its factor is 1 and its step of 1.0 is in plain numbers until
// SetUnitType and SetStepSize are called.
void CZQGridVecUtilities::InitCell(const std::string& type, ROWCOL row, ROWCOL col) {
    if (!m_pGrid) return;
    m_pGrid->WriteUnlocked([&] {
        m_pGrid->SetStyleRange(CGXRange(row, col),
                               CGXStyle()
                                   .SetWrapText(FALSE)
                                   .SetAllowEnter(FALSE)
                                   .SetVerticalAlignment(DT_VCENTER)
                                   .SetHorizontalAlignment(DT_LEFT)
                                   .SetControl(kZQSpinControlId)
                                   .SetUserAttribute(kZQAttrCellType, type)
                                   .SetFormat(kZQNumericFormat)
                                   .SetPlaces(0)
                                   .SetUserAttribute(kZQAttrStep, 1.0)
                                   .SetUserAttribute(kZQAttrRepeatDelay, 75.0),
                               gxOverride, GX_SMART);
    });
}

void CZQGridVecUtilities::SetCellAttribute(ROWCOL row, ROWCOL col, WORD id, double value) {
    if (!m_pGrid) return;
    m_pGrid->WriteUnlocked([&] {
        m_pGrid->SetStyleRange(CGXRange(row, col), CGXStyle().SetUserAttribute(id, value), gxOverride, GX_SMART);
    });
}

void CZQGridVecUtilities::SetCellAttribute(ROWCOL row, ROWCOL col, WORD id, const std::string& text) {
    if (!m_pGrid) return;
    m_pGrid->WriteUnlocked([&] {
        m_pGrid->SetStyleRange(CGXRange(row, col), CGXStyle().SetUserAttribute(id, text), gxOverride, GX_SMART);
    });
}

std::string CZQGridVecUtilities::GetCellText(ROWCOL row, ROWCOL col) {
    if (!m_pGrid) return {};
    std::string text;
    // While the cell is being edited the grid's stored value lags behind the keystrokes, so an
    // active editor takes precedence. This lets validation judge the text as it is typed.
    CGXControl* editor = m_pGrid->IsCurrentCell(row, col) ? m_pGrid->GetCurrentCellControl() : nullptr;
    if (editor && editor->IsActive()) editor->GetValue(text);
    else text = m_pGrid->GetValueRowCol(row, col);
    m_pGrid->CleanNumberText(text);
    return text;
}

bool CZQGridVecUtilities::IsCellValidNumber(ROWCOL row, ROWCOL col) {
    return m_pGrid && m_pGrid->IsValidNumber(GetCellText(row, col), false);
}

// ---------------------------------------------------------------- units and digits

CZQGridVecUtilities::Quantity CZQGridVecUtilities::QuantityOf(ROWCOL row, ROWCOL col) {
    if (!m_pGrid) return Quantity::Other;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(row, col);
    // A missing attribute counts as Other, as does "Scalar": factor 1 and, unless a digit count
    // was stored, no decimals.
    if (!style.GetIncludeUserAttribute(kZQAttrUnitType)) return Quantity::Other;
    const std::string kind = style.GetUserAttribute(kZQAttrUnitType).GetValue();
    if (kind == "Length") return Quantity::Length;
    if (kind == "Angle") return Quantity::Angle;
    if (kind == "Time") return Quantity::Time;
    return Quantity::Other;
}

double CZQGridVecUtilities::GetUnitFactor(ROWCOL row, ROWCOL col) {
    double factor = 1.0;
    if (!m_pOptions) return factor;
    switch (QuantityOf(row, col)) {
    case Quantity::Length: (void)m_pOptions->GetLengthUnitFactor(&factor); break;
    case Quantity::Angle: (void)m_pOptions->GetAngleUnitFactor(&factor); break;
    case Quantity::Time: (void)m_pOptions->GetTimeUnitFactor(&factor); break;
    case Quantity::Other: break;
    }
    return factor;
}

int CZQGridVecUtilities::GetDigitsForCell(ROWCOL row, ROWCOL col) {
    int digits = 0;
    if (!m_pOptions) return digits;
    switch (QuantityOf(row, col)) {
    case Quantity::Length: (void)m_pOptions->GetLengthDecimals(&digits); break;
    case Quantity::Angle: (void)m_pOptions->GetAngleDecimals(&digits); break;
    case Quantity::Time: (void)m_pOptions->GetTimeDecimals(&digits); break;
    case Quantity::Other: break;
    }
    return digits;
}

double CZQGridVecUtilities::GetLengthUnitFactor() {
    double factor = 1.0;
    if (m_pOptions) (void)m_pOptions->GetLengthUnitFactor(&factor);
    return factor;
}

double CZQGridVecUtilities::ToDisplayUnits(double value) { return value / GetUnitFactor(1, 1); }

int CZQGridVecUtilities::Digits(ROWCOL row, ROWCOL col) {
    // A stored count overrides the host's decimals, even when it is 0; the initial -1 leaves the
    // choice to the cell's unit kind.
    return m_nDigits < 0 ? GetDigitsForCell(row, col) : m_nDigits;
}

// The smallest step the cell can show, in display units: 2 digits give 0.01. Without decimals the
// result is 0.0, not 1.
double CZQGridVecUtilities::GetEpsilon(ROWCOL row, ROWCOL col) {
    const int d = Digits(row, col);
    if (d < 1) return 0.0;
    double epsilon = 1.0;
    for (int i = 0; i < d; ++i) epsilon *= 0.1;
    return epsilon;
}

bool CZQGridVecUtilities::SetDigitsAfterDecPoint(int digits) {
    // More than a double holds would only format noise, and a huge count a huge text.
    if (digits < 0 || digits > 15) return false;
    m_nDigits = digits;
    if (m_pGrid) m_pGrid->SetIntegerOnly(digits == 0);
    return true;
}

void CZQGridVecUtilities::RoundToDigits(double& value, int digits) {
    if (digits < 0) return;
    const double s = std::pow(10.0, digits);
    // Worked case with one digit: 1.25 scales to 12.5, whose fraction of 0.5 rounds away from zero
    // to 13, giving 1.3; -1.25 gives -1.3 the same way.
    const double x = value * s;
    // Beyond 2^52 a double holds no fraction: rounding could only overflow.
    if (!std::isfinite(s) || !std::isfinite(x) || std::fabs(x) >= 4503599627370496.0) return;
    const double f = x - std::trunc(x);
    double r;
    if (std::fabs(f) >= 0.5) r = x > 0 ? std::ceil(x) : std::floor(x);
    else r = x > 0 ? std::floor(x) : std::ceil(x);
    // -0.04 at one digit reaches this point as -0.0. Formatted with its sign, it would be turned
    // down by the signed-zero test in IsDataValid.
    if (r == 0) r = 0.0;  // no negative zero
    value = r / s;
}

int CZQGridVecUtilities::RoundForCell(double& value, ROWCOL row, ROWCOL col) {
    const int d = Digits(row, col);
    RoundToDigits(value, d);
    // The caller formats with this same count, so the rounding and the text agree.
    return d;
}

// ---------------------------------------------------------------- the eight operations

long CZQGridVecUtilities::SetOnlyLowerBound(bool onlyLower) {
    m_bOnlyLowerBound = onlyLower;
    return 0;
}

long CZQGridVecUtilities::SetUpperBound(double value, ROWCOL row, ROWCOL col) {
    // The limit is compared in display units. With a factor of 1000, 5e10 becomes 5e7, is cut to
    // 1e7 and the result is 1. Kinds outside 0 to 2 are not clamped.
    double v = value / GetUnitFactor(row, col);
    long clamped = 0;
    if (HasDefaultBounds() && v > m_nUpperLimit) {
        v = m_nUpperLimit;
        clamped = 1;
    }
    SetCellAttribute(row, col, GX_IDS_UA_SPINBOUND_MAX, v);
    // This copy is the one IsWithinBounds reads; the attribute above is the spin control's own
    // bound.
    SetCellAttribute(row, col, GX_IDS_UA_VALID_MAX, v);
    // Kept for the range message, which therefore quotes the bound set last, whichever cell it was
    // for.
    m_dUpperBound = v;
    // An upper bound now exists, so the message names both ends. SetOnlyLowerBound(true) has to
    // come after this call to have an effect.
    m_bOnlyLowerBound = false;
    return clamped;
}

long CZQGridVecUtilities::SetLowerBound(double value, ROWCOL row, ROWCOL col) {
    double v = value / GetUnitFactor(row, col);
    long clamped = 0;
    if (HasDefaultBounds() && v < m_nLowerLimit) {
        v = m_nLowerLimit;
        clamped = 1;
    }
    SetCellAttribute(row, col, GX_IDS_UA_SPINBOUND_MIN, v);
    SetCellAttribute(row, col, GX_IDS_UA_VALID_MIN, v);
    m_dLowerBound = v;
    return clamped;
}

long CZQGridVecUtilities::SetStepSize(double value, ROWCOL row, ROWCOL col) {
    // The step is stored in display units by the factor of this moment, so the unit kind has to be
    // set first.
    SetCellAttribute(row, col, kZQAttrStep, value / GetUnitFactor(row, col));
    return 0;
}

long CZQGridVecUtilities::SetUnitType(long kind, ROWCOL row, ROWCOL col) {
    static const char* const names[] = {"Length", "Angle", "Time"};
    if (kind >= 0 && kind <= 2) {
        // The attribute goes first because both bound calls below divide by the factor it selects.
        // They replace bounds set earlier, so a caller's own bounds belong after this call.
        SetCellAttribute(row, col, kZQAttrUnitType, std::string(names[kind]));
        // The limits as internal values; clamped by the kind recorded before this call.
        SetUpperBound(m_nUpperLimit, row, col);
        SetLowerBound(m_nLowerLimit, row, col);
    } else {
        SetCellAttribute(row, col, kZQAttrUnitType, std::string("Scalar"));
    }
    m_nUnitKind = kind;
    return 0;
}

long CZQGridVecUtilities::SetValue(double value, ROWCOL row, ROWCOL col) {
    if (!m_pGrid) return 0;
    double v = value / GetUnitFactor(row, col);
    // Rounding happens after the division: with a factor of 25.4, 50.8 is stored as 2. Digits
    // beyond the count are lost, so GetValue may return a slightly different number than was set.
    const int d = RoundForCell(v, row, col);
    const std::string text = m_pGrid->FormatValue(v, d);
    m_pGrid->WriteUnlocked([&] { m_pGrid->SetValueRange(CGXRange(row, col), text, gxOverride, GX_SMART); });
    return 0;
}

long CZQGridVecUtilities::GetValue(double* value, ROWCOL row, ROWCOL col) {
    if (!value) return 0;
    // The fallback of -1.0 cannot be told from a real -1, so callers need IsDataValid or
    // IsCellValidNumber as well.
    const std::string t = GetCellText(row, col);
    *value = m_pGrid && m_pGrid->IsValidNumber(t, false) ? GetUnitFactor(row, col) * m_pGrid->ParseValue(t) : -1.0;
    return 0;
}

bool CZQGridVecUtilities::IsWithinBounds(double value, ROWCOL row, ROWCOL col) {
    if (!m_pGrid) return true;
    const CGXStyle& style = m_pGrid->LookupStyleRowCol(row, col);
    auto bound = [&](WORD id) -> std::optional<double> {
        if (!style.GetIncludeUserAttribute(id)) return std::nullopt;
        return CZQGridBase::ToNumber(style.GetUserAttribute(id).GetValue());
    };
    const std::optional<double> min = bound(GX_IDS_UA_VALID_MIN), max = bound(GX_IDS_UA_VALID_MAX);
    // A bound may be overstepped by 0.01 percent of itself, which absorbs rounding: with a maximum
    // of 100, 100.005 passes and 100.02 fails. A bound of 0 has no such margin, and a missing
    // bound limits nothing.
    const bool below = min && *min - value > 0 && std::fabs(*min - value) > std::fabs(*min * 0.0001);
    const bool above = max && *max - value <= 0 && std::fabs(*max - value) > std::fabs(*max * 0.0001);
    return !below && !above;
}

long CZQGridVecUtilities::IsDataValid(long* result, ROWCOL row, ROWCOL col) {
    if (!result) return 0;
    const std::string t = GetCellText(row, col);
    *result = 0;
    // Empty text is not acceptable, but it leaves no message to show.
    if (t.empty()) {
        ClearMessage();
        return 0;
    }
    if (!m_pGrid || !m_pGrid->IsValidNumber(t, false)) {
        SetMessage(kInvalidNumber, {});
        return 0;
    }
    // No unit factor here: the bounds are stored in display units too.
    const double value = CZQGridBase::ToNumber(t);
    if (!IsWithinBounds(value, row, col)) {
        FormatRangeMessage();
        return 0;
    }
    // With zero digits even "3.0" is refused, since the test is on the decimal point and not on
    // the value.
    if (m_nDigits == 0 && t.find('.') != std::string::npos) {
        SetMessage(kInvalidNumber, {});
        return 0;
    }
    if (t.size() == 1) {
        *result = 1;
        return 0;
    }
    // Refuses a signed zero such as "-0" or "-0.00", although it parses as a number within bounds.
    if (value == 0 && t.find('-') != std::string::npos) {
        SetMessage(kInvalidNumber, {});
        return 0;
    }
    *result = 1;
    return 0;
}

// ---------------------------------------------------------------- messages

void CZQGridVecUtilities::SetMessage(UINT id, std::initializer_list<std::string> values) {
    m_strMessage = Substitute(fw::LoadString(id), values);
}

void CZQGridVecUtilities::FormatRangeMessage() {
    if (!m_pGrid) return;
    if (HasDefaultBounds()) {
        SetMessage(kRangeMessageTwoDigits,
                   {m_pGrid->FormatValue(m_dLowerBound, 2), m_pGrid->FormatValue(m_dUpperBound, 2)});
    } else if (m_nUnitKind == -1) {
        double lower = m_dLowerBound, upper = m_dUpperBound;
        RoundToDigits(lower, m_nDigits);
        RoundToDigits(upper, m_nDigits);
        const std::string lowerText = m_pGrid->FormatValue(lower, m_nDigits);
        if (m_bOnlyLowerBound) SetMessage(kLowerBoundMessage, {lowerText});
        else SetMessage(kRangeMessage, {lowerText, m_pGrid->FormatValue(upper, m_nDigits)});
    } else {
        ClearMessage();
    }
}

bool CZQGridVecUtilities::GetMessage(std::string& out) const {
    // On false, out keeps its old content. Reading does not empty the message; ClearMessage does.
    if (m_strMessage.empty()) return false;
    out = m_strMessage;
    return true;
}

// ---------------------------------------------------------------- working frame

bool CZQGridVecUtilities::ToWorkingFrameRelative(QFVec3D& v) {
    const CGXStyle* style = m_pGrid ? &m_pGrid->LookupStyleRowCol(1, 1) : nullptr;
    const std::string kind = style && style->GetIncludeUserAttribute(kZQAttrUnitType)
                                 ? style->GetUserAttribute(kZQAttrUnitType).GetValue()
                                 : std::string("Length");
    // The result goes through a local, so v is unchanged when the host fails. A missing grid or
    // unit kind is treated as a length.
    if (kind == "Length") {
        QFVec3D out;
        if (!appGetLocationRelativeToWorkingFrame(v, out)) return false;
        v = out;
        return true;
    }
    // Angles are converted as a whole rotation: roll, pitch and yaw cannot be made relative one by
    // one, so they pass through a transform and are read back from it.
    if (kind == "Angle") {
        QFTran3D out;
        if (!appGetLocationRelativeToWorkingFrame(QFTran3D(v, QFTran3D::RotationRPY), out)) return false;
        v = out.getRotationRPY();
        return true;
    }
    return false;
}
