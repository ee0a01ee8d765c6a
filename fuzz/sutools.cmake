# Readers of the SU file tools (conversion/sutools) and the RTF document reader.
suite_fuzz(sutools_readers conversion_sutools)
