/*
 * Stores, copies and merges sets of optional cell attributes. ChangeStyle is the centre of it: it
 * sends the value through Value::Change and the rest through ChangeAttributes, both under the same
 * GXModifyType. ForEachField walks the plain optional fields, while the font and the user
 * attributes are handled beside it because they merge in their own way. The style owns its user
 * attributes, so copying or merging clones them and two styles do not share one.
 */
#include "gridkit/CGXStyle.h"

#include "gridkit/CGXUserAttribute.h"

namespace {
const std::string kEmpty;

class CEmptyAttribute : public CGXAbstractUserAttribute {
public:
    std::unique_ptr<CGXAbstractUserAttribute> Clone() const override { return std::make_unique<CEmptyAttribute>(); }
    std::string GetValue() const override { return {}; }
};
// Returned for an id the style does not have, so GetUserAttribute can hand out a reference without
// a null case.
const CEmptyAttribute kEmptyAttribute;
}  // namespace

// Every optional field but the value once, so merging cannot forget one.
template <typename F>
void CGXStyle::ForEachField(F&& f) {
    // m_font is not listed because it merges piece by piece through ChangeFont. A new optional
    // field must be added here, or copying, merging, excluding and HasAttributes would pass over
    // it.
    f(&CGXStyle::m_control);
    f(&CGXStyle::m_readOnly);
    f(&CGXStyle::m_enabled);
    f(&CGXStyle::m_interior);
    f(&CGXStyle::m_textColor);
    f(&CGXStyle::m_hAlign);
    f(&CGXStyle::m_vAlign);
    f(&CGXStyle::m_wrapText);
    f(&CGXStyle::m_allowEnter);
    f(&CGXStyle::m_format);
    f(&CGXStyle::m_places);
    f(&CGXStyle::m_choiceList);
}

CGXStyle::CGXStyle(const CGXStyle& other) { *this = other; }

CGXStyle& CGXStyle::operator=(const CGXStyle& other) {
    // Without this check, clearing m_userAttributes below would empty the source before it is
    // cloned.
    if (this == &other) return *this;
    m_value = other.m_value;
    ForEachField([&](auto member) { this->*member = other.*member; });
    m_font = other.m_font;
    m_userAttributes.clear();
    for (const auto& [id, attribute] : other.m_userAttributes) m_userAttributes.emplace(id, attribute->Clone());
    return *this;
}

CGXStyle& CGXStyle::SetValue(const char* text) {
    // A null pointer counts as an empty text, and the value is then still included.
    m_value = {text ? text : "", GX_VT_STRING};
    return *this;
}

CGXStyle& CGXStyle::SetValue(double number) {
    m_value = {GXNumberToText(number), GX_VT_NUMERIC};
    return *this;
}

const std::string& CGXStyle::GetValue() const { return m_value.text ? *m_value.text : kEmpty; }

CGXStyle& CGXStyle::SetIncludeValue(bool include) {
    // Switching off drops the type along with the text. Switching on keeps a text already there,
    // or else includes an empty one and leaves the type alone.
    if (!include) m_value = {};
    else if (!m_value.text) m_value.text = std::string();
    return *this;
}

void CGXStyle::Value::Change(const Value& source, GXModifyType mt) {
    switch (mt) {
    case gxCopy: *this = source; return;
    case gxOverride:
        // A value and its type travel together.
        if (source.text) *this = source;
        else if (source.type) type = source.type;
        return;
    case gxApplyNew:
        // Text and type are filled in separately here: a target with only the type GX_VT_NUMERIC,
        // given a source with text "5" and type GX_VT_STRING, ends up with "5" and stays numeric.
        if (source.text && !text) text = source.text;
        if (source.type && !type) type = source.type;
        return;
    case gxExclude:
        // What matters is that the source sets a part, not whether its content equals this one's.
        if (source.text) text.reset();
        if (source.type) type.reset();
        return;
    }
}

CGXStyle& CGXStyle::SetFont(const CGXFont& font) {
    if (!m_font) m_font = CGXFont();
    m_font->ChangeFont(font, true);
    return *this;
}

const std::string& CGXStyle::GetChoiceList() const { return m_choiceList ? *m_choiceList : kEmpty; }

CGXStyle& CGXStyle::SetUserAttribute(WORD id, const CGXAbstractUserAttribute& attribute) {
    return SetUserAttributePtr(id, attribute.Clone());
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, const char* text) {
    return SetUserAttributePtr(id, std::make_unique<CGXUserAttribute>(std::string(text ? text : "")));
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, double number) {
    return SetUserAttributePtr(id, std::make_unique<CGXUserAttribute>(number));
}

CGXStyle& CGXStyle::SetUserAttributePtr(WORD id, std::unique_ptr<CGXAbstractUserAttribute> attribute) {
    // A null pointer removes the entry, which keeps null out of the map; GetUserAttribute
    // dereferences what it finds there.
    if (attribute) m_userAttributes[id] = std::move(attribute);
    else m_userAttributes.erase(id);
    return *this;
}

const CGXAbstractUserAttribute& CGXStyle::GetUserAttribute(WORD id) const {
    auto it = m_userAttributes.find(id);
    if (it == m_userAttributes.end()) return kEmptyAttribute;
    return *it->second;
}

void CGXStyle::ChangeStyle(const CGXStyle& source, GXModifyType mt) {
    if (mt == gxCopy) {
        *this = source;
        return;
    }
    m_value.Change(source.m_value, mt);
    ChangeAttributes(source, mt);
}

void CGXStyle::ChangeAttributes(const CGXStyle& source, GXModifyType mt) {
    switch (mt) {
    case gxCopy: {
        // The assignment below replaces the whole style, so the value is set aside first and put
        // back afterwards.
        Value value = std::move(m_value);
        *this = source;
        m_value = std::move(value);
        return;
    }
    case gxOverride:
    case gxApplyNew: {
        const bool overrideSet = mt == gxOverride;
        ForEachField([&](auto member) {
            const auto& from = source.*member;
            auto& to = this->*member;
            // With a text colour set on both sides, gxOverride takes the source's and gxApplyNew
            // keeps this one's; a field unset in the source changes nothing.
            if (from && (overrideSet || !to)) to = from;
        });
        if (source.m_font) {
            // ChangeFont merges into an existing font, so an empty one has to be there first.
            if (!m_font) m_font = CGXFont();
            m_font->ChangeFont(*source.m_font, overrideSet);
        }
        for (const auto& [id, attribute] : source.m_userAttributes)
            if (overrideSet || !m_userAttributes.count(id)) m_userAttributes[id] = attribute->Clone();
        return;
    }
    case gxExclude:
        ForEachField([&](auto member) {
            if (source.*member) (this->*member).reset();
        });
        // The font goes as a whole, whichever of its attributes the source sets.
        if (source.m_font) m_font.reset();
        for (const auto& [id, attribute] : source.m_userAttributes) m_userAttributes.erase(id);
        return;
    }
}

bool CGXStyle::IsEmpty() const { return !m_value.text && !m_value.type && !HasAttributes(); }

bool CGXStyle::HasAttributes() const {
    bool any = false;
    ForEachField([&](auto member) { any = any || (this->*member).has_value(); });
    return any || m_font || !m_userAttributes.empty();
}
