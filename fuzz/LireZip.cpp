// Opens arbitrary bytes as a zip archive and reads every entry: its content (discarded as it
// comes), its raw export, its Unicode-path blocks and its lookup by name. Refusals are zip
// exceptions; anything else, a crash or an unbounded allocation, is a finding.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Bureautique/Zip/KzZipFile.h"
#include "CommunProduits/Bureautique/Zip/MasquesZip.h"

namespace {

// Counts what an entry inflates to and keeps none of it.
class TFluxPerdu final : public TFlux {
 public:
  size_t Lire(void*, size_t) override { return 0; }
  size_t Ecrire(const void*, size_t ATaille) override {
    FTaille += ATaille;
    return ATaille;
  }
  uint64_t Position() const override { return FTaille; }
  void SetPosition(uint64_t) override {}
  uint64_t Taille() const override { return FTaille; }

 private:
  uint64_t FTaille = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TFluxMemoire archive(TBytes(AOctets, AOctets + ATaille));
  TKzZipFile zip;
  try {
    zip.Open(archive, TZipMode::zmRead);
  } catch (const EZipException&) {
    return 0;
  }
  for (int32_t i = 0; i < zip.FileCount(); ++i) {
    const String nom = zip.FileName(i);
    TKzZipFile::TesterExtraFields(zip.FileInfo(i));
    zip.IndexOf(nom);
    CorrespondAuxMasques(nom, false, u"*a*?*.t?t; sub\\*");
    try {
      TFluxPerdu sortie;
      zip.Read(i, sortie);
    } catch (const EZipException&) {
    }
    try {
      zip.RecupererFluxCompresse(i);
    } catch (const EZipException&) {
    }
  }
  return 0;
}
