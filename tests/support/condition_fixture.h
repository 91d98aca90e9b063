// A started plug-in whose cut-condition lists the test builds itself, a
// temporary folder for files, and the outside XML checks.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "conditions/condition_list.h"
#include "conditions/dom_tree.h"
#include "support/files.h"
#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {

// xmllint's exit status on the file: well-formedness only, or against our schema.
inline int XmlLint(const std::string& path, bool withSchema) {
    std::string command = "xmllint --noout ";
    if (withSchema) command += "--schema " PLEXANT_SOURCE_DIR "/tests/conditions/condition.xsd ";
    command += "'" + path + "' 2>/dev/null";
    return std::system(command.c_str());
}

class ConditionTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_EQ(Start(), 0);
        for (int i = 0; i < kConditionListCount; ++i) FreeConditionList(i);
        std::strcpy(gSettings->command, "<Korvel-2>");
        gSettings->plotter[0] = '\0';
    }
    void TearDown() override {
        for (int i = 0; i < kConditionListCount; ++i) FreeConditionList(i);
        PluginTest::TearDown();
    }

    // List i saved to a file of the scratch folder; its bytes.
    std::string Saved(int index, const std::string& name = "list.xml") {
        const std::string path = scratch_.File(name);
        EXPECT_EQ(SaveConditionList(index, path.c_str()), 0);
        return ReadFile(path);
    }

    // Replaces list i by the document in the file; the load's code.
    int32_t LoadList(int index, const std::string& path) {
        FreeConditionList(index);
        auto* list = new DOMTree;
        gSettings->conditionLists[index] = list;
        int32_t code = list->Create();
        if (code == 0) code = list->Load(path.c_str());
        if (code != 0) FreeConditionList(index);
        return code;
    }

    // A list i holding the entries of the given names, each with the defaults.
    void MakeList(int index, std::initializer_list<const char*> names) {
        ASSERT_EQ(NewConditionList(index), 0);
        for (const char* name : names) ASSERT_EQ(AddConditionWithDefaults(index, ConditionCount(index), name), 0);
    }

    std::string Names(int index) {
        std::string names;
        for (int n = 0; n < ConditionCount(index); ++n) {
            char name[kConditionTextSize];
            names += std::string(n ? "," : "") + ConditionName(index, n, name, sizeof name);
        }
        return names;
    }

    TempFolder scratch_{"plexant-cond"};
};

}  // namespace plexant::testing
