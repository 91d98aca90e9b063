// A fresh stand-in host for every test, and typed acquisition.
#pragma once
#include <gtest/gtest.h>

#include "standin_host.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ResetHost(); }
    void TearDown() override { standin::ResetHost(); }

    // The suite record at `version`, or nullptr when the host refuses it.
    template <class Suite>
    static const Suite* Acquire(int32_t version = Suite::kVersion) {
        const void* suite = nullptr;
        if (standin::GetBasicSuite()->AcquireSuite(Suite::kName, version, &suite) != hostsdk::kNoError) return nullptr;
        return static_cast<const Suite*>(suite);
    }
};
