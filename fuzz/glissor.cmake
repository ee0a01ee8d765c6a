# The SU reading and drawing of glissor (seeds: small SU files, one of them cut).
suite_fuzz(glissor glissor_viewer)
