// The baseline of the start-up bench: a program that does nothing, started the same way.
int main() { return 0; }
