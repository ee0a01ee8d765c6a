# The exchange part of the conversion utility: the KGS integer and floating
# readers and the SU to KGS writer, and the SEG-Y sniffer.
suite_fuzz(conv_kgs conversion_exchange)
suite_fuzz(conv_segy_sniff conversion_exchange)
# The SEG-Y window's test display: wiggle points of any SU file at any scale.
suite_fuzz(conv_wiggle conversion_exchange)
