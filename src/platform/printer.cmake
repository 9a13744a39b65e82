# The printer through the print spooler, and safe file writing.
