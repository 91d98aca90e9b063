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
#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {

class EngineTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        StartHoldingSuites();
        ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
    }

    void TearDown() override {
        ResetPortLayer();
        DiscardPlotFile();
        CloseSpool();
        ResetOutputBuffer();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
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
};

}  // namespace plexant::testing
