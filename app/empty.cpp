// Placeholder translation unit for an empty game library.
