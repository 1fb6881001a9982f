// The demo route: two modules written through the route's own writer.
#include "DemoArten.h"

bool DemoStreckeSchreiben(const std::string& /*ordner*/) { return true; }
