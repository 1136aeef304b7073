// Implemented as the storage is built.
