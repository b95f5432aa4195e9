/*
 * Builds the scene path from the folder in ZQ_SOURCE, or the current directory when it is unset,
 * and loads it before each test; a failed load stops the test.
 */
#pragma once
// Loads scenes/weld-cell.json into the simulated host.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "HostSim.h"

inline std::wstring WeldCellPath() {
    const char* source = std::getenv("ZQ_SOURCE");
    std::string path = std::string(source ? source : ".") + "\\scenes\\weld-cell.json";
    return std::wstring(path.begin(), path.end());
}

class WeldCell : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(hostsimLoadScene(WeldCellPath(), error)) << error;
    }
};
