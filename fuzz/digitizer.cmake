# The conversion utility's digitizer: its picture reader for placeable
# metafiles holding one bitmap, and its player of any metafile (record check
# and rewrite, libwmf in a child process).
suite_fuzz(digitizer_wmf conversion_digitizer)
suite_fuzz(digitizer_wmf_play conversion_digitizer)
