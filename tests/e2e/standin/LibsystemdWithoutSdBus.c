/* A libsystemd.so.0 without sd-bus, as a system with another or a cut-down library of that name
   would have: the program must go on without screen readers and say so. */
int sd_booted(void) { return 0; }
