#pragma once
#include <algorithm>
#include <initializer_list>
#include <vector>
#include "ApiObjType.h"

// A set of types. Filters compare types exactly; they do not follow the hierarchy
// (that is ApiObjType::isOfType). An empty filter passes nothing.
class ApiObjBaseTypeFilter {
public:
    ApiObjBaseTypeFilter() = default;
    ApiObjBaseTypeFilter(std::initializer_list<ApiObjType::Type> types) : types_(types) {}
    explicit ApiObjBaseTypeFilter(std::vector<ApiObjType::Type> types) : types_(std::move(types)) {}
    virtual ~ApiObjBaseTypeFilter() = default;

    void addType(ApiObjType::Type type) { types_.push_back(type); }
    void getTypesLength(int& count) const { count = static_cast<int>(types_.size()); }
    const std::vector<ApiObjType::Type>& types() const { return types_; }

    virtual bool isPassFilter(ApiObjType::Type type) const { return listed(type); }

protected:
    bool listed(ApiObjType::Type type) const { return std::find(types_.begin(), types_.end(), type) != types_.end(); }

private:
    std::vector<ApiObjType::Type> types_;
};

// Passes the listed types.
class ApiObjTypeFilter : public ApiObjBaseTypeFilter {
public:
    using ApiObjBaseTypeFilter::ApiObjBaseTypeFilter;
};

// Passes every type that is none of the listed ones.
class ApiObjTypeExcludingFilter : public ApiObjBaseTypeFilter {
public:
    using ApiObjBaseTypeFilter::ApiObjBaseTypeFilter;
    bool isPassFilter(ApiObjType::Type type) const override { return !listed(type); }
};
