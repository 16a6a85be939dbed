// The donor of the widget layers' precompiled headers (test build): compiled for the headers alone.
