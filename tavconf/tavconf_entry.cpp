// The library holds no entry code of its own: the program-wide state is built
// by static initialisation when the host loads libtavconf.so.
