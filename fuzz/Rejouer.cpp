// Replays through a fuzz target's entry point every file of the folders given, in name order,
// so that the tests keep catching what the fuzzer once found. Built in place of libFuzzer's main
// wherever the fuzz targets are not.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* AArgc, char*** AArgv);

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  namespace fs = std::filesystem;
  int rejoues = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> fichiers;
    if (fs::is_directory(argv[i]))
      for (const fs::directory_entry& entree : fs::directory_iterator(argv[i]))
        if (entree.is_regular_file()) fichiers.push_back(entree.path());
    std::sort(fichiers.begin(), fichiers.end());
    for (const fs::path& fichier : fichiers) {
      std::ifstream flux(fichier, std::ios::binary);
      const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(flux)), {});
      std::printf("%s (%zu octets)\n", fichier.c_str(), octets.size());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(octets.data(), octets.size());
      ++rejoues;
    }
  }
  std::printf("%d entrées rejouées\n", rejoues);
  return 0;
}
