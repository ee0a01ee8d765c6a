# pressel3: the metafile reader its tests read pages back with, the NMO
# parameter line parser and the VEL table reader of the velocity panel.
suite_fuzz(wmf_reader common)
suite_fuzz(pressel3_nmo pressel3_section)
suite_fuzz(pressel3_vel pressel3_section)
