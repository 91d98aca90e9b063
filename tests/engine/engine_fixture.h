// A started plug-in on a fresh stand-in host, its suites held, the per-user
// folder in a temporary folder of the test's own, and the port layer put back
// to its load state afterwards; the settings presets the engine tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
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
#include "shell/model_capabilities.h"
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
        UnlockSpool();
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

    // A text setting of the record set to text, cut to the field's size.
    template <size_t N>
    static void SetText(char (&field)[N], const char* text) {
        std::snprintf(field, N, "%s", text);
    }
    static void SetModel(const char* key) { SetText(gSettings->plotter, key); }
    static void SetModel(ModelKey model) { SetModel(ModelKeyText(model)); }
    static void SetDialect(const char* key) { SetText(gSettings->command, key); }

    // A roll model (Rova) with its origin on the left, a 2000 x 1000 pt
    // sheet, separation by layer, sorting over all paths, outside
    // register-mark mode, no preview pass, no optimisation of start points
    // or directions, no conditions assigned per entry; the plot at the origin.
    static void UsePlainRollPlot() {
        SettingsBlock& s = *gSettings;
        SetModel(ModelKey::Rova);
        s.originOnLeft = 1;
        s.sheetWidth = 2000;
        s.sheetHeight = 1000;
        s.separation = 1;
        s.sortFlg = 1;
        s.sortType = 0;
        s.tomboState = 0;
        s.tomboReverseMode = 0;
        s.previewPass = 0;
        s.previewOutput = 0;
        s.optimizeStart = 0;
        s.optimizeCutDirect = 0;
        s.layerAssignMode = 0;
        SetPlotOrigin(0, 0);
    }

    TempFolder userData_;
};

}  // namespace plexant::testing
