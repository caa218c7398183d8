/* The baseline of the start-up bench: a C program that does nothing, started the same way. */
int main(void) { return 0; }
