# pressel3: the metafile reader its tests read pages back with.
suite_fuzz(wmf_reader common)
