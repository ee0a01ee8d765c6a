# Readers of the conversion utility's hub and what it added to common/.
suite_fuzz(rtf_text common)
suite_fuzz(conv_text conversion_hub)
