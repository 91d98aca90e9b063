// A started plug-in on a fresh stand-in host, its suites held, the per-user
// folder in a temporary folder of the test's own, and the port layer put back
// to its load state afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/output_buffer.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_ports.h"
#include "os/library_loader.h"
#include "os/os_version.h"
#include "os/serial_port.h"
#include "shell/errors.h"
#include "shell/plugin_fixture.h"

namespace plexant::testing {

// A temporary folder removed with everything in it at the end of its scope.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/plexant-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class EngineTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        standin::SetPluginFilePath(std::string(PLEXANT_BIN_DIR) + "/OrventoPlexantAI" +
                                   std::to_string(PLEXANT_HOST_VERSION) + ".so");
        ASSERT_EQ(Start(), 0);
        held_ = std::make_unique<SuitesHeld>(message_.basicSuite);
        ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
    }

    void TearDown() override {
        ResetPortLayer();
        DiscardPlotFile();
        CloseSpool();
        ResetOutputBuffer();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        held_.reset();
        PluginTest::TearDown();
    }

    // Closes the serial port, frees loaded libraries and restores the real
    // operating-system seams.
    static void ResetPortLayer() {
        CloseSerialPort();
        const LibraryLoader& loader = CurrentLibraryLoader();
        if (gPortLibraries.usbModule != nullptr) loader.Free(gPortLibraries.usbModule);
        if (gPortLibraries.lanModule != nullptr) loader.Free(gPortLibraries.lanModule);
        gPortLibraries = PortLibraryTable{};
        SetLibraryLoader(nullptr);
        SetSerialApi(nullptr);
        SetOsVersionForTesting(-1, 0);
    }

    TempFolder userData_;
    std::unique_ptr<SuitesHeld> held_;
};

}  // namespace plexant::testing
