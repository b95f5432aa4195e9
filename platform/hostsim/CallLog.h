#pragma once
// What the host was asked, and which operations are switched to failure.
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "ApiId.h"
#include "ApiObjType.h"
#include "ApiObserver.h"
#include "ApiPmId.h"
#include "HostSim.h"
#include "QFTran3D.h"

std::string Describe(const ApiId& id);
std::string Describe(const std::string& text);
std::string Describe(const std::wstring& text);
std::string Describe(const char* text);
std::string Describe(bool value);
std::string Describe(long long value);
inline std::string Describe(int value) { return Describe(static_cast<long long>(value)); }
inline std::string Describe(long value) { return Describe(static_cast<long long>(value)); }
inline std::string Describe(unsigned long value) { return Describe(static_cast<long long>(value)); }
std::string Describe(double value);
std::string Describe(const ApiObjType& type);
std::string Describe(const ApiPmId& id);
std::string Describe(const ApiObjObserverId& id);
std::string Describe(const QFVec3D& v);
std::string Describe(const QFTran3D& t);
std::string Describe(const GUID& guid);
std::string Describe(const void* pointer);

class CallLog {
public:
    // Records the call (while recording); true when the operation is switched to failure.
    template <class... Args>
    bool Enter(const char* op, const Args&... args) {
        if (recording_) {
            std::string text;
            ((text += (text.empty() ? "" : ", ") + Describe(args)), ...);
            calls_.push_back({op, std::move(text)});
        }
        return !failing_.empty() && failing_.contains(std::string_view(op));
    }
    // Off, calls are no longer recorded (a benchmark's many calls); failure switches still hold.
    void SetRecording(bool on) { recording_ = on; }

    void SetFailure(const std::string& op, bool fail) { fail ? (void)failing_.insert(op) : (void)failing_.erase(op); }
    void ClearFailures() { failing_.clear(); }
    // Whether the operation is switched to failure, without recording a call.
    bool IsFailing(const std::string& op) const { return failing_.contains(op); }
    const std::vector<HostCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<HostCall> calls_;
    std::set<std::string, std::less<>> failing_;
    bool recording_ = true;
};
