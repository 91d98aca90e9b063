// A started plug-in whose suites are held, for tests of the dialog code: the
// language file of the build, a language table of the test's own on demand,
// and modeless dialogs built straight from an init proc.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/localize.h"
#include "support/dialog_actions.h"
#include "support/language_entries.h"
#include "support/plugin_fixture.h"

namespace plexant::testing {

class DialogTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        StartHoldingSuites();
        standin::ClearAlerts();
    }
    void TearDown() override {
        if (gSettings != nullptr && usingOwnLanguage_) gSettings->languageTable = savedTable_;
        if (gSettings != nullptr && usingOwnLanguage_) gSettings->languageCount = savedCount_;
        PluginTest::TearDown();
    }

    // The language table as start-up loaded it.
    std::vector<LanguageEntry> LoadedLanguage() const {
        const auto* entries =
            static_cast<const LanguageEntry*>(usingOwnLanguage_ ? savedTable_ : gSettings->languageTable);
        const int32_t count = usingOwnLanguage_ ? savedCount_ : gSettings->languageCount;
        return std::vector<LanguageEntry>(entries, entries + count);
    }

    void UseLanguage(std::vector<LanguageEntry> entries) {
        if (!usingOwnLanguage_) {
            savedTable_ = gSettings->languageTable;
            savedCount_ = gSettings->languageCount;
            usingOwnLanguage_ = true;
        }
        language_ = std::move(entries);
        gSettings->languageTable = language_.data();
        gSettings->languageCount = static_cast<int32_t>(language_.size());
    }

    // The state an ended dialog showed for one of its items.
    static const standin::DialogItemState& ItemOf(const standin::DialogRun& run, int32_t id) {
        for (const auto& item : run.items)
            if (item.id == id) return item;
        static const standin::DialogItemState none{};
        ADD_FAILURE() << "no item " << id << " in " << run.name;
        return none;
    }

    std::vector<LanguageEntry> language_;
    hostsdk::HostBlock savedTable_ = nullptr;
    int32_t savedCount_ = 0;
    bool usingOwnLanguage_ = false;
};

}  // namespace plexant::testing
