#pragma once
// The whole content of a file a client is sent.
#include <cstdint>
#include <string>
#include <vector>

// False with the reason in `fehler` when the file cannot be opened or read.
bool DateiGanzLesen(const std::string& pfad, std::vector<uint8_t>& inhalt, std::string& fehler);
