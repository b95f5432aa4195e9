#pragma once
// Turns cells of a CZQGridBase grid into numeric fields with a unit, bounds, a spin step
// and a number of digits. Numbers cross this interface in internal (host) units; cells
// show display units: internal = unit factor x displayed. Factors and decimals are asked
// of the host's options object at each use, never cached.
#include <string>

#include "QFTran3D.h"
#include "framework/ComPtr.h"
#include "gridkit/GXTypes.h"
#include "host.h"

class CZQGridBase;

// Attributes of numeric cells (grid-kit user attributes), and their control and format.
inline constexpr WORD kZQAttrCellType = 101;  // "1DVec", "3DVec", "Locator"
inline constexpr WORD kZQAttrPrefix = 102;    // text shown before the number
inline constexpr WORD kZQAttrUnitType = 104;  // "Length", "Angle", "Time", "Scalar"
inline constexpr WORD kZQAttrStep = 107;      // spin step, display units
inline constexpr WORD kZQAttrRepeatDelay = 118;
inline constexpr WORD kZQSpinControlId = 103;
inline constexpr int kZQNumericFormat = 19;

class CZQGridVecUtilities {
public:
    CZQGridVecUtilities();
    virtual ~CZQGridVecUtilities();
    CZQGridVecUtilities(const CZQGridVecUtilities&) = delete;
    CZQGridVecUtilities& operator=(const CZQGridVecUtilities&) = delete;

    // Results are 0, or 1 where a bound was clamped to the limit.
    virtual long SetOnlyLowerBound(bool onlyLower);
    virtual long SetUpperBound(double value, ROWCOL row, ROWCOL col);
    virtual long SetLowerBound(double value, ROWCOL row, ROWCOL col);
    // *result: whether the cell holds an acceptable number; the message says why not.
    virtual long IsDataValid(long* result, ROWCOL row, ROWCOL col);
    virtual long SetStepSize(double value, ROWCOL row, ROWCOL col);
    // 0 Length, 1 Angle, 2 Time (with the default bounds), any other kind Scalar.
    virtual long SetUnitType(long kind, ROWCOL row, ROWCOL col);
    virtual long SetValue(double value, ROWCOL row, ROWCOL col);
    // *value: the cell's number in internal units; -1.0 when it is not a number.
    virtual long GetValue(double* value, ROWCOL row, ROWCOL col);

    // Binds the cells' grid; precedes every cell operation.
    void SetGrid(CZQGridBase* grid);
    // The grid's spin control under id 103; once per grid.
    void RegisterSpinControl(bool arrowsFollowCurrentCell);
    void InitCell(const std::string& type, ROWCOL row, ROWCOL col);
    // False, nothing changed, for a count below 0 or above 15; 0 makes the grid integer-only.
    bool SetDigitsAfterDecPoint(int digits);
    bool IsCellValidNumber(ROWCOL row, ROWCOL col);
    // The text being typed in the edited cell, otherwise the stored one, as plain number text.
    std::string GetCellText(ROWCOL row, ROWCOL col);
    double GetUnitFactor(ROWCOL row, ROWCOL col);
    int GetDigitsForCell(ROWCOL row, ROWCOL col);
    double GetLengthUnitFactor();
    double ToDisplayUnits(double value);
    double GetEpsilon(ROWCOL row, ROWCOL col);
    // Rounds to the stored digits (the cell's when none are stored); answers the digits used.
    int RoundForCell(double& value, ROWCOL row, ROWCOL col);
    // Half away from zero; no negative zero; values too large to hold a fraction stay.
    static void RoundToDigits(double& value, int digits);
    bool IsWithinBounds(double value, ROWCOL row, ROWCOL col);
    void FormatRangeMessage();
    bool GetMessage(std::string& out) const;
    void ClearMessage() { m_strMessage.clear(); }
    // An absolute vector relative to the host's working frame, by the unit kind of (1, 1).
    bool ToWorkingFrameRelative(QFVec3D& v);

private:
    enum class Quantity { Length, Angle, Time, Other };
    Quantity QuantityOf(ROWCOL row, ROWCOL col);
    int Digits(ROWCOL row, ROWCOL col);
    void SetCellAttribute(ROWCOL row, ROWCOL col, WORD id, double value);
    void SetCellAttribute(ROWCOL row, ROWCOL col, WORD id, const std::string& text);
    void SetMessage(UINT id, std::initializer_list<std::string> values);
    bool HasDefaultBounds() const { return m_nUnitKind >= 0 && m_nUnitKind <= 2; }

    bool m_bOnlyLowerBound = true;
    double m_dUpperBound = 0.0;
    double m_dLowerBound = 0.0;
    std::string m_strMessage;
    long m_nUnitKind = -1;
    int m_nDigits = -1;  // negative: the cell's unit decimals
    int m_nLowerLimit = -10000000;
    int m_nUpperLimit = 10000000;
    fw::ComPtr<IHostOptions> m_pOptions;
    CZQGridBase* m_pGrid = nullptr;  // not owned
};
