// The donor of precompiled headers (test build): compiled for the headers alone.
