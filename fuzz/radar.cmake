# The ASCII sample-table and radar decoders of the conversion utility (one
# target dispatching on its first byte; seeds: one valid file per decoder).
suite_fuzz(radar conversion_decoders)
