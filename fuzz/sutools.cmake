# Readers of the SU file tools (conversion/sutools) and the RTF document reader.
suite_fuzz(sutools_readers conversion_sutools)
suite_fuzz(rtf_document common)
