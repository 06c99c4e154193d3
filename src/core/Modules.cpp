// The shared record: filled in next.
