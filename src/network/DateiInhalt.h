#pragma once
// The whole content of a file a client is sent.
#include <cstdint>
#include <string>

#include "network/TCPNutzlast.h"

// False with the reason in `fehler` when the file cannot be opened or read.
bool DateiGanzLesen(const std::string& pfad, TTCPNutzlast& inhalt, std::string& fehler);
