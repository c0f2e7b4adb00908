// Reads arbitrary bytes as the relay's stored security parameters: the first byte chooses the
// one-line text of the old node (given as its "TOUSPARAMETRES") or a whole settings file, whose
// node of the current version is read; what was read is then written back as the current node.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "fuzz/RacineFuzz.h"
#include "relay/securite/StockageParametresSecurite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const std::filesystem::path fichier = RacineFuzz() / "securite" / "VevezoQov.xcfg";
  std::error_code erreur;
  std::filesystem::remove_all(fichier.parent_path(), erreur);
  try {
    const bool texte = AOctets[0] % 2 == 0;
    if (!texte) EcrireEntree(fichier, AOctets + 1, ATaille - 1);
    std::filesystem::create_directories(fichier.parent_path());
    IPtr<IPersistanceParametresApplicatif> parametres(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(fichier.string()), nullptr,
                                                            u"2026.2.6"));
    if (texte)
      TXMLUtils::AjouterNoeudTexte(
          parametres->AjouterNoeud(u"PARAMETRESSECURITECLIENTSERVEUR", 1, true), u"TOUSPARAMETRES",
          DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1)));
    TBlackListageClientServeur moteur(nullptr, {}, {}, nullptr, u"");
    int32_t niveau = 3;
    TStockageParametresSecurite stockage(parametres, moteur, niveau);
    stockage.Lire();
    if (niveau < 1 || niveau > 4) __builtin_trap();
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
