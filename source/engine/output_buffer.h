// SendBytes, the single exit for plotter bytes: to the plot file when the
// plot goes to a file, else to the open port, collected into 10240-byte
// blocks for USB and LAN (never for the Tarn3 models) and sent as they come
// everywhere else. Bytes always leave in call order.
#pragma once
#include <cstdint>

namespace plexant {

// buffered asks for collection; a call with length 0 and buffered 0 flushes
// what was collected. 0 or the code of the port or plot file.
int32_t SendBytes(int length, const void* data, int buffered);

// Forgets what was collected (at every port open).
void ResetOutputBuffer();

}  // namespace plexant
