// Implemented as the due check is built.
