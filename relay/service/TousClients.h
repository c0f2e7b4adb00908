#pragma once

#include <cstdint>

// The client-kind mask of the relay's notices to its clients: every kind.
inline constexpr uint32_t kTousClients = 0xFFFFFFFF;
