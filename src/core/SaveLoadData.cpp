// The enciphered store: filled in next.
