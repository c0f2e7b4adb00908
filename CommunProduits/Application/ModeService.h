#pragma once

#include <optional>

// Whether the program runs as a service (the relay under its service host): messages then close by
// themselves, since nobody may be there to close them. The service host says so; until it does,
// the switch "svc" decides. Thread: any.
bool EstLanceCommeService();
// nullopt: the switch decides again.
void DefinirLanceCommeService(std::optional<bool> ALance);
