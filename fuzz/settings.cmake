# The programs' settings files (digitizer, voltrin, tellurix, pressel3): one
# target dispatching on its first byte (seeds: one file per reader).
suite_fuzz(settings conversion_digitizer voltrin_film tellurix_project pressel3_section)
