# The graphics layer: display list, rasteriser, display backends.
