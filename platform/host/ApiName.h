#pragma once
#include <string>

// A display name handed out by the host.
class ApiName {
public:
    ApiName() = default;
    explicit ApiName(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};
