# voltrin: the SEG-2 film reader and the pick-file reader.
suite_fuzz(voltrin_seg2 voltrin_film)
suite_fuzz(voltrin_fbp voltrin_film)
