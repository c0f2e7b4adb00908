#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// The machine and user folders of a fuzz target under a temporary root of its own (the root
// override), set before any folder is asked for and removed when the target ends.
inline const std::filesystem::path& RacineFuzz() {
  static const std::filesystem::path racine = [] {
    const std::filesystem::path chemin = "/tmp/kz-fuzz-" + std::to_string(getpid());
    setenv("VEVEZOQOV_RACINE", chemin.c_str(), 1);
    std::filesystem::create_directories(chemin);
    std::atexit([] {
      std::error_code erreur;
      std::filesystem::remove_all("/tmp/kz-fuzz-" + std::to_string(getpid()), erreur);
    });
    return chemin;
  }();
  return racine;
}

// Replaces the file with the input's bytes.
inline void EcrireEntree(const std::filesystem::path& AChemin, const uint8_t* AOctets,
                         size_t ATaille) {
  std::filesystem::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
}
