#pragma once
#include "HostExport.h"

// A value of the host's type enumeration. Types form a hierarchy kept by the host.
class HOST_API ApiObjType {
public:
    enum Type : int { Unknown = 0 };

    ApiObjType() = default;
    ApiObjType(Type type) : type_(type) {}
    explicit ApiObjType(int code) : type_(static_cast<Type>(code)) {}

    Type value() const { return type_; }
    // True when this type is `ancestor` or lies below it in the host's type hierarchy.
    bool isOfType(Type ancestor) const;

    friend bool operator==(const ApiObjType&, const ApiObjType&) = default;

private:
    Type type_ = Unknown;
};
