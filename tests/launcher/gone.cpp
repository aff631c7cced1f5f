// A dependency that is not there when the stand-in runtime needing it loads.
extern "C" int goneLibraryAnswer() { return 0; }
