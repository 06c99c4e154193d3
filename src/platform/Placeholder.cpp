// Filled in by the platform services.
