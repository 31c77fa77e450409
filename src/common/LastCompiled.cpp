#include "Version.h"

// The release date and time of this version, "yyyy-mm-dd hh:nn:ss". Set it when a release is
// made; the About box, the update check of beta builds and the days since release read it.
const char LastCompiled[] = "2026-12-13 00:00:00";
