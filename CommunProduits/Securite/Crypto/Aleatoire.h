#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"

// Fills AAdresse with ATaille bytes of the system's cryptographic generator (RAND_bytes); any
// thread. A failure raises the base exception naming "RAND_bytes".
void GenererOctetsAleatoires(void* AAdresse, size_t ATaille);
// An empty array for 0.
TBytes OctetsAleatoires(size_t ANombre);

// Where random bytes come from: the system's generator in the program, a fixed sequence in tests.
class ISourceOctetsAleatoires {
 public:
  virtual ~ISourceOctetsAleatoires() = default;
  virtual void Remplir(uint8_t* AAdresse, size_t ATaille) = 0;
};

// GenererOctetsAleatoires as a source; thread-safe, lives as long as the process.
ISourceOctetsAleatoires& SourceOctetsSysteme();

// A uniform integer below ABorne (> 0): bytes are drawn and those past the last whole multiple of
// ABorne are rejected, so that no value is favoured.
uint32_t TirerEntierUniforme(ISourceOctetsAleatoires& ASource, uint32_t ABorne);
