# Readers and painters of tellurix: the project file, the header rewrites of
# SU files, and the record-screen and field-record painters.
suite_fuzz(projectfile tellurix_project)
suite_fuzz(headers tellurix_window)
suite_fuzz(recordpainter tellurix_screens)
suite_fuzz(fieldpainter tellurix_project)
