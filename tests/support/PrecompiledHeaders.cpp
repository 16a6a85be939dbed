// The donor of the tests' precompiled headers: compiled for the headers alone.
