#pragma once

#include <filesystem>

// The root folder under which this test program's machine and user folders lie
// (VEVEZOQOV_RACINE), one per process, set before any test runs and removed after the last.
const std::filesystem::path& RacineTests();
