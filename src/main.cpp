// qn-cli: creates the plugin and hands it, with the arguments, to start-up.
int main() { return 0; }
