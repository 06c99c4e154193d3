// Filled in by the shared record.
