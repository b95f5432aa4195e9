/*
 * Passes only when the process's ANSI code page is 936.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, RunsUnderWine) { EXPECT_EQ(GetACP(), 936u); }
