// SendBytes on a recording fake port: 10240-byte blocks for USB and LAN, the
// bytes as they come for serial and the Tarn3 models, call order kept, and
// the plot file in file mode.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/output_buffer.h"
#include "engine_fixture.h"
#include "fake_port_library.h"
#include "fake_serial.h"

namespace plexant {
namespace {

using testing::EngineTest;
using testing::FakePortLibrary;
using testing::InstallFakePortLibrary;

// A block of n bytes that shows where each byte came from.
std::string Bytes(int n, char first) {
    // The characters run through seven consecutive letters, so 'a' gives abcdefgabc and so on.
    // 10240 is not a multiple of 7, so a block that is dropped or sent twice shifts the pattern
    // and the comparison of the text fails.
    std::string s(static_cast<size_t>(n), first);
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>(first + i % 7);
    return s;
}

struct SendCall {
    int length;
    char first;
    // With 0 the call also sends whatever is pending. With 1 the bytes may wait for a full block
    // where the port and model collect them.
    int buffered;
};

struct BufferCase {
    const char* name;
    int32_t portType;
    const char* plotter;
    std::vector<SendCall> calls;
    std::vector<int> writeLengths;  // of the port write calls, in order
    int pendingAfter;
};

class OutputBufferTest : public EngineTest {};

// Three calls of 4000 make 12000 bytes: one block of 10240 goes out and 1760 stay. A block that is
// exactly full waits for the next call. 100 + 25000 bytes give two blocks and a rest of 4620.
TEST_F(OutputBufferTest, CollectsOrPassesBytesByPortAndModel) {
    // clang-format off
    const BufferCase cases[] = {
        {"usb three 4000s", UsbPortType, "<kRovaNSeries>", {{4000, 'a', 1}, {4000, 'b', 1}, {4000, 'c', 1}}, {10240}, 1760},
        {"usb exact fill waits", UsbPortType, "<kRovaNSeries>", {{10240, 'a', 1}}, {}, 10240},
        {"usb exact fill then any call", UsbPortType, "<kRovaNSeries>", {{10240, 'a', 1}, {1, 'z', 1}}, {10240}, 1},
        {"lan unbuffered flushes first", LanPortType, "<kRovaT3Series>", {{300, 'a', 1}, {5, 'x', 0}}, {300, 5}, 0},
        {"flush request", LanPortType, "<kRovaT3Series>", {{300, 'a', 1}, {0, 0, 0}}, {300}, 0},
        {"flush with nothing pending", UsbPortType, "<kRovaNSeries>", {{0, 0, 0}}, {}, 0},
        {"serial at once", SerialPortType, "<kRovaNSeries>", {{40, 'a', 1}, {30, 'b', 1}}, {40, 30}, 0},
        {"tarn3 milling on lan at once", LanPortType, "<kTarn3Milling>", {{40, 'a', 1}}, {40}, 0},
        {"tarn3 cut on usb at once", UsbPortType, "<kTarn3Cut>", {{40, 'a', 1}}, {40}, 0},
        {"longer than a block", UsbPortType, "<kRovaNSeries>", {{100, 'a', 1}, {25000, 'b', 1}}, {10240, 10240}, 4620},
    };
    // clang-format on
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortLibrary& port = InstallFakePortLibrary();
        gSettings->portType = c.portType;
        SetModel(c.plotter);
        testing::FakeSerialState& serial = testing::InstallFakeSerial();
        // Serial bytes go through an opened port and are recorded by the serial fake, so the
        // lengths below are read from there and not from the port library.
        if (c.portType == SerialPortType) {
            ASSERT_EQ(OpenPort(), 0);
        }
        // Each case counts its pending bytes from zero, whatever the case before it left behind.
        ResetOutputBuffer();
        std::string sent;
        for (const SendCall& call : c.calls) {
            const std::string data = Bytes(call.length, call.first);
            sent += data;
            ASSERT_EQ(SendBytes(call.length, call.length > 0 ? data.data() : nullptr, call.buffered), 0);
        }
        std::vector<int> lengths;
        const std::vector<std::string>& writes = c.portType == SerialPortType ? serial.writes : port.writes;
        for (const std::string& w : writes) lengths.push_back(static_cast<int>(w.size()));
        std::string written;
        for (const std::string& w : writes) written += w;
        EXPECT_EQ(lengths, c.writeLengths);
        EXPECT_EQ(gPlotJob.pendingBytes, c.pendingAfter);
        // Whatever went out is the start of what was sent, in order.
        EXPECT_EQ(written, sent.substr(0, written.size()));
        // Bytes are either written or still pending, so none is lost or counted twice: 10240 +
        // 1760 = 12000 in the first case.
        EXPECT_EQ(written.size() + static_cast<size_t>(gPlotJob.pendingBytes), sent.size());
        ResetPortLayer();
    }
}

TEST_F(OutputBufferTest, AFailingBlockWriteKeepsWhatWasPending) {
    FakePortLibrary& port = InstallFakePortLibrary();
    gSettings->portType = UsbPortType;
    ResetOutputBuffer();
    // 8000 bytes fit in a block, so this call has no reason to write and succeeds.
    ASSERT_EQ(SendBytes(8000, Bytes(8000, 'a').data(), 1), 0);
    // From here the port refuses. The next 4000 bytes would make 12000, more than a block, so that
    // call has to write and meets the error.
    port.writeCode = PlotOutError;
    EXPECT_EQ(SendBytes(4000, Bytes(4000, 'b').data(), 1), PlotOutError);
    // The refused call leaves none of its own bytes behind. The flush after it fails as well and
    // still keeps the 8000.
    EXPECT_EQ(gPlotJob.pendingBytes, 8000);
    EXPECT_EQ(SendBytes(0, nullptr, 0), PlotOutError);
    EXPECT_EQ(gPlotJob.pendingBytes, 8000);
}

TEST_F(OutputBufferTest, FileModeWritesEveryCallToThePlotFileInOrder) {
    FakePortLibrary& port = InstallFakePortLibrary();
    // A USB port is set on purpose: in file mode it must stay untouched, which the empty write
    // list shows at the end.
    gSettings->portType = UsbPortType;
    gSettings->outputToFile = 1;
    gSettings->previewOutput = 1;
    ASSERT_EQ(OpenPlotFile(), 0);
    ASSERT_EQ(SendBytes(3, "IN;", 1), 0);
    ASSERT_EQ(SendBytes(4, "PU;;", 0), 0);
    ASSERT_EQ(SendBytes(0, nullptr, 0), 0);
    // The file is closed before it is read, so that nothing is still held in a stream buffer.
    ASSERT_EQ(ClosePlotFile(), 0);
    std::ifstream file(gSettings->previewFilePath, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "IN;PU;;");
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(gPlotJob.pendingBytes, 0);
}

}  // namespace
}  // namespace plexant
