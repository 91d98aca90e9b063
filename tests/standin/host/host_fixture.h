// A fresh stand-in host for every test, and typed acquisition.
#pragma once
#include <gtest/gtest.h>

#include "host/face/standin_host.h"
#include "host/runtime/room.h"

// The dialog manager's suites, as the dialog tests use them.
struct DialogManagerSuites {
    const hostsdk::ADMBasicSuite* basic = nullptr;
    const hostsdk::ADMDialogSuite* dialog = nullptr;
    const hostsdk::ADMItemSuite* item = nullptr;
    const hostsdk::ADMListSuite* list = nullptr;
    const hostsdk::ADMEntrySuite* entry = nullptr;
    const hostsdk::ADMDrawerSuite* drawer = nullptr;
    const hostsdk::ADMImageSuite* image = nullptr;
    const hostsdk::ADMNotifierSuite* notifier = nullptr;
    const hostsdk::ADMTrackerSuite* tracker = nullptr;
    bool All() const { return basic && dialog && item && list && entry && drawer && image && notifier && tracker; }
};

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
    static DialogManagerSuites AcquireDialogManager() {
        return {Acquire<hostsdk::ADMBasicSuite>(),  Acquire<hostsdk::ADMDialogSuite>(),
                Acquire<hostsdk::ADMItemSuite>(),   Acquire<hostsdk::ADMListSuite>(),
                Acquire<hostsdk::ADMEntrySuite>(),  Acquire<hostsdk::ADMDrawerSuite>(),
                Acquire<hostsdk::ADMImageSuite>(),  Acquire<hostsdk::ADMNotifierSuite>(),
                Acquire<hostsdk::ADMTrackerSuite>()};
    }
};

// A host of version 15 whose dialog-manager suites each test starts with,
// acquired into the record the test file's dialog call-backs read.
class DialogHostTest : public HostTest {
protected:
    explicit DialogHostTest(DialogManagerSuites* suites) : suites_(suites) {}
    void SetUp() override {
        HostTest::SetUp();
        standin::SetHostVersion(15, 0);
        *suites_ = AcquireDialogManager();
        ASSERT_TRUE(suites_->All());
    }

private:
    DialogManagerSuites* suites_;
};
