# The seismograph record decoders of the conversion utility (one target
# dispatching on its first byte; seeds: one valid record per format).
suite_fuzz(recorders conversion_decoders)
