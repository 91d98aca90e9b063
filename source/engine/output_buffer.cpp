// The output buffer and SendBytes.
#include "engine/output_buffer.h"

#include <cstring>

#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_ports.h"
#include "shell/error_frames.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

int32_t WriteBytes(int length, const unsigned char* data) {
    return WritePort(length, reinterpret_cast<const char*>(data));
}

}  // namespace

// A failure raised inside the CatchErrors body ends it there and comes back as the return value.
int32_t SendBytes(int length, const void* data, int buffered) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A plot file takes the bytes directly, so the collected count plays no part on this path.
    if (gSettings->outputToFile != 0) return WritePlotFile(length, bytes);
    PlotJobState& job = gPlotJob;
    // A zero length still goes on when bytes are pending, since that call is the flush.
    if (length < 1 && job.pendingBytes < 1) return 0;
    return CatchErrors([&] {
        if (buffered != 0 && gSettings->portType != SerialPortType && !IsTarn3Model()) {
            // Full blocks go out while the data does not fit, so that no length overruns the buffer.
            while (length > kOutputBufferSize - job.pendingBytes) {
                // With 10000 bytes pending and 500 new ones, 240 fill the block and 260 stay for
                // the buffer; after an exact fill, space is 0.
                const int space = kOutputBufferSize - job.pendingBytes;
                std::memcpy(job.outputBuffer + job.pendingBytes, bytes, static_cast<size_t>(space));
                const int32_t code = WriteBytes(kOutputBufferSize, job.outputBuffer);
                if (code != 0) RaiseIfError(code);  // pendingBytes keeps its old value
                job.pendingBytes = 0;
                bytes += space;
                length -= space;
            }
            if (length > 0) std::memcpy(job.outputBuffer + job.pendingBytes, bytes, static_cast<size_t>(length));
            // A negative length must not lower the count.
            job.pendingBytes += length > 0 ? length : 0;
            return;
        }
        // Collected bytes are older, so they leave first; the count is cleared only once their
        // write succeeded.
        if (job.pendingBytes > 0) {
            RaiseIfError(WriteBytes(job.pendingBytes, job.outputBuffer));
            job.pendingBytes = 0;
        }
        if (length > 0) RaiseIfError(WriteBytes(length, bytes));
    });
}

void ResetOutputBuffer() { gPlotJob.pendingBytes = 0; }

}  // namespace plexant
