#pragma once

// A planning-model id; 0 is none.
class ApiPmId {
public:
    ApiPmId() = default;
    explicit ApiPmId(long long value) : value_(value) {}
    long long value() const { return value_; }
    bool isNull() const { return value_ == 0; }
    friend bool operator==(const ApiPmId&, const ApiPmId&) = default;

private:
    long long value_ = 0;
};

// A planning id with the version it was read in; it passes wherever a planning id goes.
class ApiPmExtendedId : public ApiPmId {
public:
    ApiPmExtendedId() = default;
    ApiPmExtendedId(ApiPmId id, int version) : ApiPmId(id), version_(version) {}
    int version() const { return version_; }

private:
    int version_ = 0;
};

// The field cache's key for a planning id.
struct ApiPmInternalId {
    long long value = 0;
    friend bool operator==(const ApiPmInternalId&, const ApiPmInternalId&) = default;
};
