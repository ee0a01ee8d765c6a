# The Bison-2 decoder of quellmar (seeds: records made by build/tools/make_bison2).
suite_fuzz(quellmar quellmar_lib)
