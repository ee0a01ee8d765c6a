# The stand-in modules: their bodies run in memory on the fuzz input.
#   sumodules        the modules that read SU traces
#   sumodules_segy   segyread and quickflip
#   sumodules_segd   segdread
suite_fuzz(sumodules sumodules_bodies sumodules_lib)
suite_fuzz(sumodules_segy sumodules_bodies sumodules_lib)
suite_fuzz(sumodules_segd sumodules_bodies sumodules_lib)
