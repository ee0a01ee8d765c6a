# The SU file tools built into the conversion utility's main window: SU and
# SU2 files, pick words, station headers and text exports read from any bytes.
suite_fuzz(conv_hubtools conversion_hubtools)
