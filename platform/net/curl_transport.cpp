// Placeholder until the libcurl transport lands.
