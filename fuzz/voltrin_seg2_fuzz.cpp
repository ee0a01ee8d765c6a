// SEG-2 films: reading, scaling both ways and carrying edits back.
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/Seg2File.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    voltrin::LoadResult r = voltrin::readSeg2Film(bytes, 0.001);
    if (!r.ok)
        return 0;
    voltrin::Seg2Film& f = r.film;
    voltrin::NormaliseFilm(f, true, false);
    for (int t = 1; t <= f.TraceCount; t += 2)
        for (int j = t % 3; j < f.SampleCount; j += 3)
            voltrin::zeroDisplaySample(f, t, j);
    voltrin::NormaliseFilm(f, false, true);
    for (int t = 1; t <= f.TraceCount; ++t)
        voltrin::ApplyTraceEdits(f, t);
    return 0;
}
