# The conversion utility's digitizer: its picture reader for placeable
# metafiles holding one bitmap.
suite_fuzz(digitizer_wmf conversion_digitizer)
