// Linked with one layer's library whole: the link fails when the layer uses
// a symbol that only a layer above it defines.
int main() { return 0; }
