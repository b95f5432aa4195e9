// Run by the tests' registration fixture: the TreatAs entries a test process left behind
// when it died inside a ClassUnavailable scope go before the next tests start.
#include <cstdio>

#include "framework/TextConv.h"
#include "support/ClassUnavailable.h"

int main() {
    std::vector<std::wstring> freed;
    const LONG rc = zqtest::ClearStaleTreatAs(freed);
    for (const std::wstring& clsid : freed) std::printf("stale TreatAs removed: %s\n", fw::ToNarrow(clsid).c_str());
    if (rc != ERROR_SUCCESS) std::printf("stale TreatAs entries: registry error %ld\n", rc);
    return rc == ERROR_SUCCESS ? 0 : 1;
}
