# Readers of common/: SU file access, the streaming SU reader and writer, grid
# CSV files, INI files and the number reading rule.
suite_fuzz(sufile common)
suite_fuzz(sustream common)
suite_fuzz(gridcsv common)
suite_fuzz(ini common)
suite_fuzz(numbertext common)
