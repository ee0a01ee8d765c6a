# pressel3: the metafile reader its tests read pages back with, the NMO
# parameter line parser and the VEL table reader of the velocity panel.
suite_fuzz(wmf_reader common)
suite_fuzz(pressel3_nmo pressel3_section)
suite_fuzz(pressel3_vel pressel3_section)
# The section page on any SU file and any box texts (seeds: small SU files
# behind the box bytes, made by fuzz/corpus/make_seeds.py).
suite_fuzz(pressel3_section pressel3_section)
