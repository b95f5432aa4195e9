#pragma once
// The attributes of a cell, a row, a column or the standard style. Every
// attribute may be unset; a composed cell style takes each attribute from the
// first of cell -> row -> column -> standard style that sets it.
#include "gridkit/CGXAbstractUserAttribute.h"
#include "gridkit/CGXBrush.h"
#include "gridkit/CGXFont.h"
#include "gridkit/GXTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class CGXStyle {
public:
    // A value with its type. A model may keep it apart from the other attributes.
    struct Value {
        std::optional<std::string> text;
        std::optional<int> type;
        // Merges `source` as ChangeStyle merges the value of a whole style.
        void Change(const Value& source, GXModifyType mt);
    };

    CGXStyle() = default;
    CGXStyle(const CGXStyle& other);
    CGXStyle& operator=(const CGXStyle& other);
    CGXStyle(CGXStyle&&) noexcept = default;
    CGXStyle& operator=(CGXStyle&&) noexcept = default;
    ~CGXStyle() = default;

    // Value. A text value has type GX_VT_STRING, a number GX_VT_NUMERIC.
    CGXStyle& SetValue(const char* text);
    CGXStyle& SetValue(const std::string& text) { return SetValue(text.c_str()); }
    CGXStyle& SetValue(double number);
    CGXStyle& SetValueType(int type) {
        m_value.type = type;
        return *this;
    }
    const std::string& GetValue() const;
    int GetValueType() const { return m_value.type.value_or(GX_VT_STRING); }
    bool GetIncludeValue() const { return m_value.text.has_value(); }
    CGXStyle& SetIncludeValue(bool include);
    const Value& GetValuePart() const { return m_value; }
    CGXStyle& ChangeValue(const Value& source, GXModifyType mt) {
        m_value.Change(source, mt);
        return *this;
    }

    CGXStyle& SetControl(WORD id) {
        m_control = id;
        return *this;
    }
    WORD GetControl() const { return m_control.value_or(GX_IDS_CTRL_EDIT); }
    bool GetIncludeControl() const { return m_control.has_value(); }

    CGXStyle& SetReadOnly(BOOL on) {
        m_readOnly = on != FALSE;
        return *this;
    }
    BOOL GetReadOnly() const { return m_readOnly.value_or(false); }
    bool GetIncludeReadOnly() const { return m_readOnly.has_value(); }

    CGXStyle& SetEnabled(BOOL on) {
        m_enabled = on != FALSE;
        return *this;
    }
    BOOL GetEnabled() const { return m_enabled.value_or(true); }
    bool GetIncludeEnabled() const { return m_enabled.has_value(); }

    CGXStyle& SetInterior(COLORREF color) {
        m_interior = CGXBrush(color);
        return *this;
    }
    CGXStyle& SetInterior(const CGXBrush& brush) {
        m_interior = brush;
        return *this;
    }
    CGXBrush GetInterior() const { return m_interior.value_or(CGXBrush()); }
    bool GetIncludeInterior() const { return m_interior.has_value(); }

    CGXStyle& SetTextColor(COLORREF color) {
        m_textColor = color;
        return *this;
    }
    COLORREF GetTextColor() const { return m_textColor.value_or(RGB(0, 0, 0)); }
    bool GetIncludeTextColor() const { return m_textColor.has_value(); }

    // Font attributes merge: setting a face keeps a size set elsewhere.
    CGXStyle& SetFont(const CGXFont& font);
    CGXFont GetFont() const { return m_font.value_or(CGXFont()); }
    bool GetIncludeFont() const { return m_font.has_value(); }

    // DT_LEFT / DT_CENTER / DT_RIGHT and DT_TOP / DT_VCENTER / DT_BOTTOM.
    CGXStyle& SetHorizontalAlignment(DWORD align) {
        m_hAlign = align;
        return *this;
    }
    DWORD GetHorizontalAlignment() const { return m_hAlign.value_or(DT_LEFT); }
    CGXStyle& SetVerticalAlignment(DWORD align) {
        m_vAlign = align;
        return *this;
    }
    DWORD GetVerticalAlignment() const { return m_vAlign.value_or(DT_TOP); }

    CGXStyle& SetWrapText(BOOL on) {
        m_wrapText = on != FALSE;
        return *this;
    }
    BOOL GetWrapText() const { return m_wrapText.value_or(true); }
    CGXStyle& SetAllowEnter(BOOL on) {
        m_allowEnter = on != FALSE;
        return *this;
    }
    BOOL GetAllowEnter() const { return m_allowEnter.value_or(false); }

    CGXStyle& SetFormat(int format) {
        m_format = format;
        return *this;
    }
    int GetFormat() const { return m_format.value_or(GX_FMT_DEFAULT); }
    bool GetIncludeFormat() const { return m_format.has_value(); }
    CGXStyle& SetPlaces(int places) {
        m_places = places;
        return *this;
    }
    int GetPlaces() const { return m_places.value_or(2); }

    // Entries separated by "\n".
    CGXStyle& SetChoiceList(const std::string& list) {
        m_choiceList = list;
        return *this;
    }
    const std::string& GetChoiceList() const;
    bool GetIncludeChoiceList() const { return m_choiceList.has_value(); }

    // User attributes: the style keeps a clone of what it is given.
    CGXStyle& SetUserAttribute(WORD id, const CGXAbstractUserAttribute& attribute);
    CGXStyle& SetUserAttribute(WORD id, const char* text);
    CGXStyle& SetUserAttribute(WORD id, const std::string& text) { return SetUserAttribute(id, text.c_str()); }
    CGXStyle& SetUserAttribute(WORD id, double number);
    CGXStyle& SetUserAttribute(WORD id, int number) { return SetUserAttribute(id, double(number)); }
    // Takes ownership.
    CGXStyle& SetUserAttributePtr(WORD id, std::unique_ptr<CGXAbstractUserAttribute> attribute);
    // An empty attribute when the style has none under `id`.
    const CGXAbstractUserAttribute& GetUserAttribute(WORD id) const;
    bool GetIncludeUserAttribute(WORD id) const { return m_userAttributes.count(id) != 0; }
    CGXStyle& RemoveUserAttribute(WORD id) {
        m_userAttributes.erase(id);
        return *this;
    }

    // Merges `source` into this style.
    void ChangeStyle(const CGXStyle& source, GXModifyType mt);
    // The same for every attribute but the value and its type, which stay as they are.
    void ChangeAttributes(const CGXStyle& source, GXModifyType mt);
    bool IsEmpty() const;
    // Whether any attribute but the value and its type is set.
    bool HasAttributes() const;
    void Free() { *this = CGXStyle(); }

private:
    template <typename F>
    static void ForEachField(F&& f);

    Value m_value;
    std::optional<WORD> m_control;
    std::optional<bool> m_readOnly;
    std::optional<bool> m_enabled;
    std::optional<CGXBrush> m_interior;
    std::optional<COLORREF> m_textColor;
    std::optional<CGXFont> m_font;
    std::optional<DWORD> m_hAlign;
    std::optional<DWORD> m_vAlign;
    std::optional<bool> m_wrapText;
    std::optional<bool> m_allowEnter;
    std::optional<int> m_format;
    std::optional<int> m_places;
    std::optional<std::string> m_choiceList;
    std::map<WORD, std::unique_ptr<CGXAbstractUserAttribute>> m_userAttributes;
};
