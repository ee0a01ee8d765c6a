// Trace samples as numbers: little-endian 32-bit floats in the stream, converted
// explicitly, and the output space of modules that compute new samples.
#pragma once

#include <cstddef>
#include <vector>

namespace sumod {

class TraceWriter;

// n samples from stream bytes into x, and from x into stream bytes.
void loadSamples(const unsigned char* bytes, float* x, std::size_t n);
void storeSamples(const float* x, unsigned char* bytes, std::size_t n);

// Space for the computed samples of the traces queued on a TraceWriter, which
// references them until it flushes. take() hands out room for one trace; when the
// block is used up the writer is flushed first and the room used again.
class SampleBlock {
public:
    SampleBlock(TraceWriter& out, std::size_t sampleBytes, std::size_t traces = 256);
    unsigned char* take();

private:
    TraceWriter& out_;
    std::size_t sampleBytes_, traces_, used_ = 0;
    std::vector<unsigned char> bytes_;
};

}  // namespace sumod
