#pragma once
// A value a style carries under a numeric id. Styles own their attributes and
// clone them on every copy, so derived attributes must implement Clone.
#include <memory>
#include <string>

class CGXAbstractUserAttribute {
public:
    virtual ~CGXAbstractUserAttribute() = default;
    virtual std::unique_ptr<CGXAbstractUserAttribute> Clone() const = 0;
    // The attribute as text; numbers in the C locale.
    virtual std::string GetValue() const = 0;
    virtual bool IsEmpty() const { return GetValue().empty(); }
    virtual bool IsEqual(const CGXAbstractUserAttribute& other) const { return GetValue() == other.GetValue(); }

protected:
    CGXAbstractUserAttribute() = default;
    CGXAbstractUserAttribute(const CGXAbstractUserAttribute&) = default;
    CGXAbstractUserAttribute& operator=(const CGXAbstractUserAttribute&) = default;
};
